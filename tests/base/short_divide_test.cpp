#include "base/short_divide.h"

#include <gtest/gtest.h>

namespace voq::base {
namespace {

// Every numerator and divisor the multiplication stands in for, against the
// division it replaces: truncating toward zero on both sides of 0.
TEST(DivideShort, EqualsTheDivisionForEveryNumeratorAndDivisor) {
  for (int32_t d = 1; d < kShortDivisorLimit; ++d) {
    int32_t wrong = 0;
    for (int32_t x = -(kShortNumeratorLimit - 1); x < kShortNumeratorLimit; ++x)
      wrong += DivideShort(x, d) != x / d ? 1 : 0;
    ASSERT_EQ(wrong, 0) << "divisor " << d;
  }
}

// Every factor, divisor and small value a shared scale stands in for,
// against the product divided.
TEST(DivideScaled, EqualsTheProductDividedForEveryFactorDivisorAndValue) {
  for (int32_t d = 1; d < kShortDivisorLimit; ++d) {
    int32_t wrong = 0;
    for (uint32_t m = 0; m < 256; ++m) {
      const uint64_t scale = ShortScale(m, d);
      for (int32_t x = -255; x <= 255; ++x)
        wrong += DivideScaled(x, scale) != x * static_cast<int32_t>(m) / d ? 1 : 0;
    }
    ASSERT_EQ(wrong, 0) << "divisor " << d;
  }
}

// Every divisor, at the numerators on either side of each of its multiples,
// where a reciprocal a little off would first show.
TEST(Divisor, EqualsTheDivisionForEveryDivisorAroundEachMultiple) {
  constexpr int32_t kNumeratorLimit = 1 << 20, kDivisorLimit = 1 << 16;
  for (int32_t d = 1; d <= kDivisorLimit; ++d) {
    const Divisor divisor(d);
    int32_t wrong = divisor.Divide(0) != 0 ? 1 : 0;
    for (int32_t multiple = d; multiple < kNumeratorLimit; multiple += d) {
      wrong += divisor.Divide(multiple - 1) != (multiple - 1) / d ? 1 : 0;
      wrong += divisor.Divide(multiple) != multiple / d ? 1 : 0;
    }
    wrong += divisor.Divide(kNumeratorLimit - 1) != (kNumeratorLimit - 1) / d ? 1 : 0;
    ASSERT_EQ(wrong, 0) << "divisor " << d;
  }
}

TEST(DivideShort, TruncatesNegativeQuotientsTowardZero) {
  EXPECT_EQ(DivideShort(-1, 2), 0);
  EXPECT_EQ(DivideShort(-7, 2), -3);
  EXPECT_EQ(DivideShort(-65025, 255), -255);
  EXPECT_EQ(DivideShort(65535, 1), 65535);
  EXPECT_EQ(DivideShortUnsigned(255, 4), 63u);
}

}  // namespace
}  // namespace voq::base
