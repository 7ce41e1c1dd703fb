// Scene 6: the staff roll and the closing line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace voq {
struct Run;
}

namespace voq::present {

extern const std::array<std::string_view, 16> CreditLines;
extern const std::array<int, 16> CreditStart;

// The staff roll runs on scene ticks 1 to this; the pointer paints glows along it.
inline constexpr int32_t kStaffRollTicks = 1852;

void EndingStep(Run& run);

}  // namespace voq::present
