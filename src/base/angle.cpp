#include "base/angle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace voq::base {
namespace {

constexpr int32_t kHalfTurn = 2048;

}  // namespace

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

}  // namespace voq::base
