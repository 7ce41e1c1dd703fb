// The game's 12-bit angles (4096 to a turn, 0 right, 1024 down) and the
// table sine that all movement goes through.
#pragma once

#include <array>
#include <cstdint>

#include "base/random.h"

namespace voq::base {

inline constexpr int32_t kAngleSteps = 4096;
inline constexpr int32_t kAngleMask = 4095;
inline constexpr int32_t kAngleRight = 0, kAngleDown = 1024, kAngleLeft = 2048, kAngleUp = 3072;

// Entry i is the integer nearest to 65536 * sin(2 pi i / 4096).
extern const std::array<int32_t, kAngleSteps> SineTable;

struct Step {
  int32_t Dx, Dy;
};

// (SineTable[(angle + 1024) & 4095] * length / 65536, SineTable[angle & 4095] * length / 65536),
// both truncating toward zero.
Step AngleStep(int32_t angle, int32_t length);

// Direction of the vector from (x2, y2) to (x1, y1), 0..4095; equal points give 1024.
int32_t DirectionTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Wrap rule shared by the two below: a negative result gets 4095 added, then & 4095.
int32_t JitterAngle(Rng& rng, int32_t angle, int32_t spread);
int32_t AddAngle(int32_t a, int32_t b);
int32_t RandomAngle(Rng& rng);

}  // namespace voq::base
