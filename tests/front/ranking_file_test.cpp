#include "front/ranking_file.h"

#include <gtest/gtest.h>

#include <string>

namespace voq::front {
namespace {

std::string_view View(const RankingLine& line) {
  return {line.data(), line.size()};
}

base::Rng Seeded(uint32_t seed) {
  base::Rng rng;
  base::SeedRandom(rng, seed);
  return rng;
}

// Each filler line draws 31 digits, each score line 32: the file's share of
// the one generator is fixed, so a seed gives the same file on every build.
void ExpectDrawsTaken(base::Rng after, uint32_t seed, int32_t draws) {
  base::Rng expected = Seeded(seed);
  for (int32_t i = 0; i < draws; ++i)
    base::Random(expected, 10);
  EXPECT_EQ(after.State, expected.State);
}

TEST(FillerLine, PassesItsOwnCheckAtEveryPositionAndDrawsThirtyOneDigits) {
  for (int32_t k = 0; k < kRankingLineDigits; ++k) {
    base::Rng rng = Seeded(static_cast<uint32_t>(k) + 1);
    RankingLine line;
    MakeFillerLine(rng, k, line);
    EXPECT_TRUE(CheckFillerLine(View(line), k)) << k;
    ExpectDrawsTaken(rng, static_cast<uint32_t>(k) + 1, 31);
  }
}

TEST(FillerLine, CheckDigitIsTheLastDigitOfSumPlusPositionPlusAddend) {
  std::string line(kRankingLineDigits, '1');  // 31 ones besides the check digit
  const int32_t k = 5;
  line[k] = static_cast<char>('0' + (31 + k + CheckAddend) % 10);
  EXPECT_TRUE(CheckFillerLine(line, k));
  line[k] = static_cast<char>('0' + (31 + k + CheckAddend + 1) % 10);
  EXPECT_FALSE(CheckFillerLine(line, k));
}

TEST(FillerLine, FailsOnAShortLineOrANonDigitInTheFirstThirtyTwo) {
  base::Rng rng = Seeded(8);
  RankingLine line;
  MakeFillerLine(rng, 0, line);
  const std::string good(View(line));
  EXPECT_TRUE(CheckFillerLine(good + "xyz", 0));  // past the 32nd nothing counts
  EXPECT_FALSE(CheckFillerLine(good.substr(0, 31), 0));
  EXPECT_FALSE(CheckFillerLine("", 0));
  for (const char bad : {'a', ' ', '\0', '/', ':', '\xff'}) {
    std::string s = good;
    s[17] = bad;
    EXPECT_FALSE(CheckFillerLine(s, 0)) << static_cast<int>(bad);
  }
}

TEST(ScoreLine, CarriesTheLastEightDigitsOfTheScoreForEverySlot) {
  struct Case {
    int32_t stored, read;
  };
  for (int32_t slot = 0; slot < kRankedSlots; ++slot) {
    for (const Case c :
         {Case{0, 0}, Case{10000, 10000}, Case{99999999, 99999999}, Case{100000000, 0},
          Case{123456789, 23456789}, Case{2147483647, 47483647}}) {
      base::Rng rng = Seeded(static_cast<uint32_t>(c.stored) ^ static_cast<uint32_t>(slot));
      RankingLine line;
      MakeScoreLine(rng, slot, c.stored, line);
      int32_t score = -1;
      ASSERT_TRUE(ReadScoreLine(View(line), slot, score)) << slot << " " << c.stored;
      EXPECT_EQ(score, c.read) << slot;
      // The digits sit where the layout says, most significant first.
      int32_t fromLayout = 0;
      for (int32_t j = 0; j < kScoreDigits; ++j) {
        fromLayout = fromLayout * 10 + (line[ScoreDigitLayout[slot][j]] - '0');
      }
      EXPECT_EQ(fromLayout, c.read);
    }
  }
  base::Rng rng = Seeded(3);
  RankingLine line;
  MakeScoreLine(rng, 4, 1234, line);
  ExpectDrawsTaken(rng, 3, 32);
}

TEST(ScoreLine, AFailedReadStoresNothing) {
  base::Rng rng = Seeded(11);
  RankingLine line;
  MakeScoreLine(rng, 2, 4321, line);
  std::string bad(View(line));
  const int32_t check = ScoreDigitLayout[2][kScoreCheckEntry];
  bad[check] = static_cast<char>('0' + (bad[check] - '0' + 5) % 10);
  int32_t score = 77;
  EXPECT_FALSE(ReadScoreLine(bad, 2, score));
  EXPECT_EQ(score, 77);
}

TEST(RankingFile, RoundTripsAndPutsEachScoreOnItsOwnLine) {
  const RankedScores scores = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  base::Rng rng = Seeded(1);
  RankingFileText text;
  EncodeRankingFile(rng, scores, text);
  RankedScores back{};
  ASSERT_TRUE(DecodeRankingFile({text.data(), text.size()}, back));
  EXPECT_EQ(back, scores);
  for (int32_t i = 0; i < kRankingLines; ++i) {
    const std::string_view line(text.data() + i * kRankingLineBytes, kRankingLineDigits);
    const RankingLineKind kind = RankingLineLayout[i];
    int32_t score = -1;
    const bool pass = kind.Kind == LineKind::Filler ? CheckFillerLine(line, kind.Number)
                                                    : ReadScoreLine(line, kind.Number, score);
    EXPECT_TRUE(pass) << "line " << i;
    if (kind.Kind == LineKind::Score) {
      EXPECT_EQ(score, scores[kind.Number]) << "line " << i;
    }
  }
}

// Whatever digit of whatever line is changed, and by however much, the file fails.
TEST(RankingFile, RejectsEveryChangeOfASingleDigit) {
  const RankedScores scores = {98760, 87650, 76540, 65430, 54320, 43210, 32100, 21000, 10000, 5};
  base::Rng rng = Seeded(2);
  RankingFileText text;
  EncodeRankingFile(rng, scores, text);
  for (int32_t i = 0; i < kRankingLines; ++i) {
    for (int32_t p = 0; p < kRankingLineDigits; ++p) {
      for (int32_t change = 1; change <= 9; ++change) {
        RankingFileText edited = text;
        char& digit = edited[i * kRankingLineBytes + p];
        digit = static_cast<char>('0' + (digit - '0' + change) % 10);
        RankedScores back;
        EXPECT_FALSE(DecodeRankingFile({edited.data(), edited.size()}, back))
            << "line " << i << " position " << p << " change " << change;
      }
    }
  }
}

}  // namespace
}  // namespace voq::front
