// Scene 1: the animated band with the credit, skipped with the right button.
#pragma once

#include <string_view>

namespace voq {
struct Run;
}

namespace voq::front {

// The maker's production credit. The ending's staff roll names the same
// studio, so its wording is kept here once.
inline constexpr std::string_view kMakerCredit = "voqworks studio";

// The intro's two credit lines: the credit, three blanks and a year.
inline constexpr std::string_view IntroCredit2001 = "voqworks studio   2001";
inline constexpr std::string_view IntroCredit2002 = "voqworks studio   2002";
static_assert(IntroCredit2001.size() == 22 && IntroCredit2002.size() == 22);
static_assert(IntroCredit2001.substr(0, kMakerCredit.size()) == kMakerCredit);
static_assert(IntroCredit2001.substr(0, 18) == IntroCredit2002.substr(0, 18));

void IntroScene(Run& run);

}  // namespace voq::front
