// The title menu's animated state.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "render/render_state.h"

namespace voq::front {

inline constexpr int32_t kGlowColumns = 81;  // column 80 is a sink for out-of-range pointers
inline constexpr int32_t kGlowRows =
    61;  // row 22 is a sink; rows 22..39 take unseen pattern pixels

struct GlowCell {
  int32_t R, G, B;
};

// The title menu's rows by the value MenuSelection keeps for them: the
// highlighted row's band top + 8, or 0 for none.
enum class MenuChoice : int32_t { None = 0, ScoreAttack = 168, Ranking = 216, ExitGame = 240 };

struct TitleState {
  MenuChoice MenuSelection;
  std::array<std::array<GlowCell, kGlowRows>, kGlowColumns> TitleGlowGrid;  // [column][row]
  render::ScreenFilter TitleFilterMode;
  int32_t TitleFilterTimer;
  int32_t TitlePattern;
  int32_t TitlePatternTimer;
  bool TitlePatternOn;
};

struct FrontState {
  TitleState Title;
};

static_assert(std::is_trivially_copyable_v<FrontState>);

}  // namespace voq::front
