#include "base/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "base/angle.h"

namespace voq::base {
namespace {

// A batch hands out exactly what the same calls of Random would, in order,
// and leaves the generator where they would: from any state, for ranges
// small, large, one and none.
template <int32_t kCount>
void ExpectBatchMatchesCalls(uint32_t seed) {
  constexpr std::array<int32_t, 8> kRanges = {256, 8, 1, 0, -5, 4096, 2147483647, 3};
  Rng called{seed}, batched{seed};
  RandomDraws<kCount> draws(batched);
  for (int32_t k = 0; k < kCount; ++k) {
    const int32_t n = kRanges[static_cast<size_t>(k) % kRanges.size()];
    ASSERT_EQ(Random(draws, n), Random(called, n)) << "draw " << k << " of " << kCount;
  }
  EXPECT_EQ(batched.State, called.State);
}

TEST(RandomDraws, GiveTheSameValuesAndEndStateAsOneCallAfterAnother) {
  Rng seeds{99};
  for (int32_t i = 0; i < 200; ++i) {
    const auto seed = static_cast<uint32_t>(Random(seeds, 65536)) << 16 |
                      static_cast<uint32_t>(Random(seeds, 65536));
    ExpectBatchMatchesCalls<1>(seed);
    ExpectBatchMatchesCalls<4>(seed);
    ExpectBatchMatchesCalls<7>(seed);
    ExpectBatchMatchesCalls<16>(seed);
  }
  ExpectBatchMatchesCalls<5>(0);
  ExpectBatchMatchesCalls<5>(0xFFFFFFFFu);
}

TEST(RandomDraws, ServeTheAngleDrawsAsTheGeneratorDoes) {
  Rng called{1234}, batched{1234};
  RandomDraws<2> draws(batched);
  EXPECT_EQ(JitterAngle(draws, 4000, 300), JitterAngle(called, 4000, 300));
  EXPECT_EQ(RandomAngle(draws), RandomAngle(called));
  EXPECT_EQ(batched.State, called.State);
}

TEST(SkipRandom, LeavesTheGeneratorWhereThatManyDrawsWould) {
  for (const uint32_t steps : {0u, 1u, 2u, 3u, 4u, 7u, 8u, 692u, 1000u, 65537u}) {
    for (const uint32_t seed : {0u, 1u, 20240601u, 0xFFFFFFFFu}) {
      Rng drawn{seed}, skipped{seed};
      for (uint32_t k = 0; k < steps; ++k)
        Random(drawn, 2);
      SkipRandom(skipped, steps);
      ASSERT_EQ(skipped.State, drawn.State) << steps << " from " << seed;
    }
  }
}

}  // namespace
}  // namespace voq::base
