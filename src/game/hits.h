// Shots against enemies, the HEB burst, scoring with layers and combo.
#pragma once

#include <array>
#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::game {

extern const std::array<int32_t, 20> LayerMultiplier;

// Closed-interval overlap on both axes; touching edges overlap.
bool RectsOverlap(int32_t aLeft, int32_t aTop, int32_t aRight, int32_t aBottom, int32_t bLeft,
                  int32_t bTop, int32_t bRight, int32_t bBottom);

void ResolveHits(Run& run);

}  // namespace voq::game
