// The one random generator of a run. Seeded once at start-up; every random
// choice in the game draws from it in a fixed order, so a seed and an input
// log reproduce a run exactly.
#pragma once

#include <cstdint>
#include <type_traits>

namespace voq::base {

struct Rng {
  uint32_t State;
};

static_assert(std::is_trivially_copyable_v<Rng>);

inline void SeedRandom(Rng& rng, uint32_t seed) {
  rng.State = seed;
}

// Uniform integer in 0 .. n - 1; 0 when n <= 0. A 32-bit linear congruential
// step (wrapping on purpose in unsigned arithmetic) scaled by n.
inline int32_t Random(Rng& rng, int32_t n) {
  rng.State = rng.State * 1664525u + 1013904223u;
  if (n <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(rng.State) * static_cast<uint32_t>(n)) >> 32);
}

}  // namespace voq::base
