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
// both truncating toward zero. Every moving thing steps through this each
// frame, so it lives here to be inlined where it is called.
inline Step AngleStep(int32_t angle, int32_t length) {
  constexpr uint32_t kQuarterTurn = 1024;
  constexpr int32_t kSineOne = 65536;  // SineTable's 1.0
  const auto sineAt = [](uint32_t a) { return SineTable[a & static_cast<uint32_t>(kAngleMask)]; };
  // sine * length / 65536 with the product wrapping in 32 bits like the game's
  // integer arithmetic (callers keep |length| below 32768, where it never does)
  // and the division truncating toward zero.
  const auto scale = [length](int32_t sine) {
    return static_cast<int32_t>(static_cast<uint32_t>(sine) * static_cast<uint32_t>(length)) /
           kSineOne;
  };
  const auto a = static_cast<uint32_t>(angle);
  return {scale(sineAt(a + kQuarterTurn)), scale(sineAt(a))};
}

// Direction of the vector from (x2, y2) to (x1, y1), 0..4095; equal points give 1024.
int32_t DirectionTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// A negative angle gets 4095 added (one short of a turn), then the low 12 bits count.
inline int32_t WrapAngle(int64_t angle) {
  if (angle < 0) angle += kAngleMask;
  return static_cast<int32_t>(angle & kAngleMask);
}

// Draws from an Rng or a batch of its RandomDraws alike.
template <typename Draws>
inline int32_t JitterAngle(Draws& rng, int32_t angle, int32_t spread) {
  return WrapAngle(int64_t{angle} + Random(rng, spread) - spread / 2);
}

inline int32_t AddAngle(int32_t a, int32_t b) {
  return WrapAngle(int64_t{a} + b);
}

template <typename Draws>
inline int32_t RandomAngle(Draws& rng) {
  return Random(rng, kAngleSteps);
}

}  // namespace voq::base
