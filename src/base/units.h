// The game's units and markers: positions in sub-pixels on a square field,
// and the marker of a free slot in every table of live objects.
#pragma once

#include <cstdint>

namespace voq::base {

inline constexpr int32_t kSubPixels = 64;  // to a pixel; pixel = sub-pixel / 64
// A length or position given in pixels, in sub-pixels.
constexpr int32_t SubPixels(int32_t pixels) {
  return pixels * kSubPixels;
}

inline constexpr int32_t kFieldLimit = 20480;  // the field's right and bottom edge, sub-pixels
// Shots and enemies are let go beyond this, left of the field (and shots above it): 64 pixels out.
inline constexpr int32_t kOuterLimit = -4096;

// An object's Kind, a particle's Life, a floating text's Timer: -1 is free.
inline constexpr int32_t kFree = -1;

}  // namespace voq::base
