// Scene 1: the animated band with the credit, skipped with the right button.
#pragma once

namespace voq {
struct Run;
}

namespace voq::front {

void IntroStep(Run& run);

}  // namespace voq::front
