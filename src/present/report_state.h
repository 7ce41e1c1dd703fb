// What the result reports keep between their frames.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

namespace voq::present {

inline constexpr int32_t kLightBars = 32;

struct LightBar {
  int32_t Position;    // 0..320
  int32_t Velocity;    // +-1..6 pixels a frame
  int32_t Horizontal;  // 1 horizontal, 0 vertical
};

struct ReportState {
  int32_t ReportRank;  // 0..9 a place in the ranking, 10 none, -1 before any report
  std::array<LightBar, kLightBars> LightBars;
};

static_assert(std::is_trivially_copyable_v<ReportState>);

}  // namespace voq::present
