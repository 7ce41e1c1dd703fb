// Scene 6: the staff roll and the closing line.
#pragma once

#include <array>
#include <string_view>

namespace voq {
struct Run;
}

namespace voq::present {

extern const std::array<std::string_view, 16> CreditLines;
extern const std::array<int, 16> CreditStart;

void EndingStep(Run& run);

}  // namespace voq::present
