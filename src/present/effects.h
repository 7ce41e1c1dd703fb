// Drawing the effect, particle and floating-text tables.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::present {

void DrawParticles(Run& run);
void DrawEffects(Run& run, int32_t firstSlot, int32_t lastSlot, bool useScale);
void DrawFloatingTexts(Run& run);

}  // namespace voq::present
