// The one random generator of a run. Seeded once at start-up; every random
// choice in the game draws from it in a fixed order, so a seed and an input
// log reproduce a run exactly.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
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

inline constexpr uint32_t kRandomMultiplier = 1664525u;
inline constexpr uint32_t kRandomIncrement = 1013904223u;

// A state drawn from, scaled to 0 .. n - 1; 0 when n <= 0.
inline int32_t ScaleDraw(uint32_t state, int32_t n) {
  if (n <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(state) * static_cast<uint32_t>(n)) >> 32);
}

// Uniform integer in 0 .. n - 1; 0 when n <= 0. A 32-bit linear congruential
// step (wrapping on purpose in unsigned arithmetic) scaled by n.
inline int32_t Random(Rng& rng, int32_t n) {
  rng.State = rng.State * kRandomMultiplier + kRandomIncrement;
  return ScaleDraw(rng.State, n);
}

// The step taken k times over is itself one step, s -> s * Multiplier + Increment.
struct RandomLeap {
  uint32_t Multiplier, Increment;
};

inline constexpr uint32_t ApplyRandomLeap(uint32_t state, RandomLeap leap) {
  return state * leap.Multiplier + leap.Increment;
}

// `first`, then `second`, as one leap.
inline constexpr RandomLeap ChainRandomLeaps(RandomLeap first, RandomLeap second) {
  return {first.Multiplier * second.Multiplier, ApplyRandomLeap(first.Increment, second)};
}

inline constexpr RandomLeap kRandomStep = {kRandomMultiplier, kRandomIncrement};

template <int32_t kSteps>
constexpr std::array<RandomLeap, kSteps + 1> MakeRandomLeaps() {
  std::array<RandomLeap, kSteps + 1> leaps{};
  leaps[0] = {1u, 0u};
  for (size_t k = 1; k < leaps.size(); ++k)
    leaps[k] = ChainRandomLeaps(leaps[k - 1], kRandomStep);
  return leaps;
}

// Moves the generator on by `steps` draws whose values nobody needs, in as
// many leaps as `steps` has bits: the leap by 2^i is the one by 2^(i-1) taken twice.
inline void SkipRandom(Rng& rng, uint32_t steps) {
  RandomLeap leap = kRandomStep;
  for (; steps != 0; steps >>= 1) {
    if ((steps & 1u) != 0) rng.State = ApplyRandomLeap(rng.State, leap);
    leap = ChainRandomLeaps(leap, leap);
  }
}

// The next kCount draws of a generator, made at once. Every state is one
// leap from the present one, so the draws do not wait on each other as a run
// of Random calls does, each on the step before. They are handed out in
// order by Random(draws, n) and are exactly the values those calls would
// give; the generator stands past all of them from the start, so a batch is
// for a run of draws with nothing else drawing in between, all taken.
template <int32_t kCount>
class RandomDraws {
 public:
  explicit RandomDraws(Rng& rng) {
    static constexpr std::array<RandomLeap, kCount + 1> kLeaps = MakeRandomLeaps<kCount>();
    for (size_t k = 0; k < states_.size(); ++k)
      states_[k] = ApplyRandomLeap(rng.State, kLeaps[k + 1]);
    rng.State = states_.back();
  }
  RandomDraws(const RandomDraws&) = delete;
  RandomDraws& operator=(const RandomDraws&) = delete;
  ~RandomDraws() { assert(taken_ == kCount && "a batch of draws was not all taken"); }

  int32_t Take(int32_t n) {
    assert(taken_ < kCount && "more draws taken than the batch holds");
    return ScaleDraw(states_[static_cast<size_t>(taken_++)], n);
  }

 private:
  std::array<uint32_t, kCount> states_;
  int32_t taken_ = 0;
};

template <int32_t kCount>
inline int32_t Random(RandomDraws<kCount>& draws, int32_t n) {
  return draws.Take(n);
}

}  // namespace voq::base
