#include "base/angle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace voq::base {
namespace {

constexpr int32_t kQuarterTurn = 1024;
constexpr int32_t kHalfTurn = 2048;
constexpr int32_t kSineOne = 65536;  // SineTable's 1.0

int32_t SineAt(int32_t angle) {
  return SineTable[static_cast<uint32_t>(angle) & static_cast<uint32_t>(kAngleMask)];
}

// sine * length / 65536 with the product wrapping in 32 bits like the game's
// integer arithmetic (callers keep |length| below 32768, where it never does)
// and the division truncating toward zero.
int32_t ScaleBySine(int32_t sine, int32_t length) {
  const auto product =
      static_cast<int32_t>(static_cast<uint32_t>(sine) * static_cast<uint32_t>(length));
  return product / kSineOne;
}

// A negative angle gets 4095 added (one short of a turn), then the low 12 bits count.
int32_t WrapAngle(int64_t angle) {
  if (angle < 0) angle += kAngleMask;
  return static_cast<int32_t>(angle & kAngleMask);
}

}  // namespace

Step AngleStep(int32_t angle, int32_t length) {
  const int32_t cosine = SineAt(static_cast<int32_t>(static_cast<uint32_t>(angle) + kQuarterTurn));
  return {ScaleBySine(cosine, length), ScaleBySine(SineAt(angle), length)};
}

int32_t DirectionTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t dx = int64_t{x1} - x2;
  const int64_t dy = int64_t{y1} - y2;
  // Each step is held in single precision, which decides the rounding of
  // every aimed shot. The squared length is summed in double precision, exact
  // for any two points of the playfield (so the same number as a 32-bit sum)
  // and without overflow for points however far apart.
  const auto fx = static_cast<double>(dx);
  const auto fy = static_cast<double>(dy);
  const auto q = static_cast<float>(fx * fx + fy * fy);
  const float c = q == 0.0f ? 0.0f : static_cast<float>(fx / std::sqrt(static_cast<double>(q)));
  // Rounding q can leave |c| a hair above 1 for long horizontal vectors; the
  // clamp keeps arccos defined there.
  const auto a = static_cast<float>(std::acos(std::clamp(static_cast<double>(c), -1.0, 1.0)));
  // Nearest integer, ties to even (the default rounding mode).
  auto angle =
      static_cast<int32_t>(std::nearbyint(kHalfTurn * static_cast<double>(a) / std::numbers::pi));
  if (dy < 0) angle = kAngleSteps - angle;
  return angle & kAngleMask;
}

int32_t JitterAngle(Rng& rng, int32_t angle, int32_t spread) {
  return WrapAngle(int64_t{angle} + Random(rng, spread) - spread / 2);
}

int32_t AddAngle(int32_t a, int32_t b) {
  return WrapAngle(int64_t{a} + b);
}

int32_t RandomAngle(Rng& rng) {
  return Random(rng, kAngleSteps);
}

}  // namespace voq::base
