#include "base/angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace voq::base {
namespace {

TEST(SineTable, HoldsTheNearestIntegerToTheScaledSine) {
  for (int32_t i = 0; i < kAngleSteps; ++i) {
    const double exact = 65536.0 * std::sin(2.0 * std::numbers::pi * i / kAngleSteps);
    ASSERT_EQ(SineTable[static_cast<size_t>(i)], static_cast<int32_t>(std::lround(exact))) << i;
  }
  EXPECT_EQ(SineTable[0], 0);
  EXPECT_EQ(SineTable[1024], 65536);
  EXPECT_EQ(SineTable[2048], 0);
  EXPECT_EQ(SineTable[3072], -65536);
  EXPECT_EQ(SineTable[512], 46341);
}

TEST(AngleStep, MultipliesThenTruncatesTowardZero) {
  struct Case {
    int32_t angle, length, dx, dy;
  };
  const Case cases[] = {
      {1024, 320, 0, 320},
      {0, 320, 320, 0},
      {2048, 5, -5, 0},
      {3072, 7, 0, -7},
      {512, 1, 0, 0},                 // 0.707 truncates to 0
      {-1, 64, 64, 0},                // reads entries 1023 and 4095: (63.99.., -0.098..)
      {1536, 3, -2, 2},               // -2.12 truncates to -2, not -3
      {4096 + 1024, 10, 0, 10},       // only the low 12 bits count
      {512, -100, -70, -70},          // negative lengths step backwards
      {2560, 32767, -23169, -23169},  // -46341 * 32767 / 65536 = -23169.8
  };
  for (const Case& c : cases) {
    const Step s = AngleStep(c.angle, c.length);
    EXPECT_EQ(s.Dx, c.dx) << c.angle << " " << c.length;
    EXPECT_EQ(s.Dy, c.dy) << c.angle << " " << c.length;
  }
}

TEST(AngleStep, ProductsWrapInThirtyTwoBitsBeyondTheCallersRange) {
  // 65536 * 32768 is 2^31: it wraps to the most negative value, as the
  // game's 32-bit arithmetic would, instead of being undefined.
  EXPECT_EQ(AngleStep(1024, 32768).Dy, -32768);
  EXPECT_EQ(AngleStep(INT32_MAX, 1).Dx, 1);  // the angle wraps too: entry 1023 is 65536
}

TEST(DirectionTo, PointsFromTheSecondPointToTheFirst) {
  struct Case {
    const char* name;
    int32_t x1, y1, x2, y2, angle;
  };
  const Case cases[] = {
      {"Down", 0, 100, 0, 0, 1024},
      {"Up", 0, -100, 0, 0, 3072},
      {"Left", -100, 0, 0, 0, 2048},
      {"Right", 100, 0, 0, 0, 0},
      {"SamePointIsDown", 5, 5, 5, 5, 1024},
      {"DownRight", 100, 100, 0, 0, 512},
      {"UpRight", 100, -100, 0, 0, 3584},
      {"UpLeft", -100, -100, 0, 0, 2560},
      {"DownLeft", -100, 100, 0, 0, 1536},
      {"FromTheGunTowardThePointer", 9728, 5120, 10240, 20480, 3050},
      {"ThreeFourFive", 3, 4, 0, 0, 605},
      {"Shallow", 1000, 1, 0, 0, 1},
      {"JustBelowRight", 20000, 1, 0, 0, 0},
      {"JustAboveRight", 20000, -1, 0, 0, 0},  // 4096 - 0, kept to 12 bits
      {"FarApartStaysDefined", INT32_MAX, 0, INT32_MIN, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DirectionTo(c.x1, c.y1, c.x2, c.y2), c.angle) << c.name;
}

TEST(DirectionTo, AgreesWithAngleStepAllRoundTheCircle) {
  for (int32_t a = 0; a < kAngleSteps; a += 7) {
    const Step s = AngleStep(a, 16000);
    const int32_t back = DirectionTo(s.Dx, s.Dy, 0, 0);
    const int32_t diff = std::abs(back - a);
    EXPECT_LE(std::min(diff, kAngleSteps - diff), 1) << a;
  }
}

TEST(AddAngle, WrapsNegativesByAddingOneShortOfATurn) {
  struct Case {
    int32_t a, b, sum;
  };
  const Case cases[] = {
      {4000, 200, 104}, {10, -20, 4085},  // not 4086
      {0, -1, 4094},    {0, -4095, 0},   {0, -4096, 4095},
      {4095, 1, 0},     {100, 50, 150},  {0, 8192 + 3, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddAngle(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(JitterAngle, SpreadsAroundTheAngleWithTheSameWrap) {
  Rng rng;
  SeedRandom(rng, 7);
  std::set<int32_t> seen;
  for (int32_t i = 0; i < 2000; ++i) {
    const int32_t a = JitterAngle(rng, 0, 64);
    EXPECT_TRUE((a >= 4063 && a <= 4095) || (a >= 0 && a <= 31)) << a;
    seen.insert(a);
  }
  // Random(64) - 32 = -32 .. 31; the negatives are shifted by 4095, so -1
  // becomes 4094 and 4095 is never produced.
  EXPECT_EQ(seen.size(), 64u);
  EXPECT_EQ(seen.count(4063), 1u);
  EXPECT_EQ(seen.count(4094), 1u);
  EXPECT_EQ(seen.count(4095), 0u);
}

TEST(JitterAngle, DrawsOnceFromTheGenerator) {
  Rng a, b;
  SeedRandom(a, 99);
  SeedRandom(b, 99);
  const int32_t jittered = JitterAngle(a, 1000, 100);
  EXPECT_EQ(jittered, 1000 + Random(b, 100) - 50);
  EXPECT_EQ(a.State, b.State);
  EXPECT_EQ(JitterAngle(a, 300, 0), 300);  // no spread: the angle itself
}

TEST(RandomAngle, CoversTheWholeCircle) {
  Rng rng;
  SeedRandom(rng, 3);
  int32_t low = kAngleSteps, high = -1;
  for (int32_t i = 0; i < 20000; ++i) {
    const int32_t a = RandomAngle(rng);
    low = std::min(low, a);
    high = std::max(high, a);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 4095);
}

}  // namespace
}  // namespace voq::base
