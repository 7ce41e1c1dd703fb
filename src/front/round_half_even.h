// Rounding of the front end's few real-number figures: to the nearest
// integer, halves to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>

namespace voq::front {

inline int32_t RoundHalfToEven(double v) {
  const double down = std::floor(v);
  const double fraction = v - down;
  const auto whole = static_cast<int32_t>(down);
  if (fraction > 0.5) return whole + 1;
  if (fraction < 0.5) return whole;
  return std::fmod(down, 2.0) == 0.0 ? whole : whole + 1;
}

}  // namespace voq::front
