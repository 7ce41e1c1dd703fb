// Shots against enemies, the HEB burst, scoring with layers and combo.
#pragma once

#include <array>
#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::game {

// A combo lapses this many frames after its last hit, each hit and each kill
// putting its lapse further off (up to the most); an HEB burst does the near
// damage within the near radius (squared, pixels) and the far one beyond.
inline constexpr int32_t kComboTimerMax = 64;
inline constexpr int32_t kComboTimerPerHit = 8;
inline constexpr int32_t kComboTimerPerKill = 50;
inline constexpr int32_t kBurstNearSquared = 4096;  // within 64 pixels
inline constexpr int32_t kBurstNearDamage = 32;
inline constexpr int32_t kBurstFarDamage = 4;

extern const std::array<int32_t, 20> LayerMultiplier;

// Closed-interval overlap on both axes; touching edges overlap.
bool RectsOverlap(int32_t aLeft, int32_t aTop, int32_t aRight, int32_t aBottom, int32_t bLeft,
                  int32_t bTop, int32_t bRight, int32_t bBottom);

void ResolveHits(Run& run);

}  // namespace voq::game
