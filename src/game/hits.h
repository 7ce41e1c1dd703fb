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

// By the 16-pixel band that holds a destroyed enemy's centre: the lowest bands pay most.
inline constexpr std::array<int32_t, 20> LayerMultiplier = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 4, 6, 8, 10, 12, 14, 16,
};
inline constexpr int32_t kTopLayerMultiplier = LayerMultiplier.back();

// The layer bonus of a kill whose hit-box centre is on sub-pixel row y: rows
// above the field count as its top band, rows past its bottom as the lowest.
int32_t LayerMultiplierAt(int32_t y);

// A shot's hit box: its top-left pixel and this many more to the right and below.
inline constexpr int32_t kShotBoxSize = 15;

// Closed-interval overlap on both axes; touching edges overlap.
bool RectsOverlap(int32_t aLeft, int32_t aTop, int32_t aRight, int32_t aBottom, int32_t bLeft,
                  int32_t bTop, int32_t bRight, int32_t bBottom);

void ResolveHits(Run& run);

}  // namespace voq::game
