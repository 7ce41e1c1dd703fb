// The player's gun: shots, the HEB and its charge.
#pragma once

#include <cstdint>

#include "base/units.h"

namespace voq {
struct Run;
}

namespace voq::game {

// Where the two weapons leave from and how fast they fly, in sub-pixels.
inline constexpr int32_t kGunX = base::SubPixels(160);  // both weapons aim from (160, 320)
inline constexpr int32_t kGunY = base::SubPixels(320);
inline constexpr int32_t kShotSpeed = 320;
inline constexpr int32_t kHebX =
    base::SubPixels(152);  // 8 pixels left: the wider sprite shares the centre
inline constexpr int32_t kHebSpeed = 160;
inline constexpr int32_t kHebHalf = 16;  // pixels from the HEB's top-left to its centre

inline constexpr int32_t kShotInterval = 3;  // frames between shots while the button is held

void UpdatePlayerWeapons(Run& run);

}  // namespace voq::game
