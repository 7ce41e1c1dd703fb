#include "front/ranking.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "front/ranking_fixture.h"
#include "support/display_numbers.h"

namespace voq::front {
namespace {

using namespace voq::testing;  // the ranking fixture
using Rig = testing::RankingRig<>;

bool IsWellFormedFile(const std::string& bytes) {
  if (bytes.size() != static_cast<size_t>(kRankingFileBytes)) return false;
  for (int32_t line = 0; line < kRankingLines; ++line) {
    const std::string_view text(bytes.data() + line * kRankingLineBytes, kRankingLineBytes);
    if (text.substr(kRankingLineDigits) != "\r\n") return false;
    for (const char c : text.substr(0, kRankingLineDigits)) {
      if (c < '0' || c > '9') return false;
    }
  }
  return true;
}

TEST(LoadRanking, WithoutAFileShowsTheMessageOnceAndLeavesAFileTheNextStartAccepts) {
  Rig rig;
  LoadRanking(*rig.run);
  EXPECT_EQ(TableScores(*rig.run), kDefaultScores);
  EXPECT_EQ(rig.run->ranking.RankingTable[kCandidateSlot].Score, 0);
  EXPECT_EQ(rig.platform.log, std::vector<std::string>{kLoadMessage});
  EXPECT_TRUE(IsWellFormedFile(ReadBytes(rig.file)));

  rig.Restart();
  LoadRanking(*rig.run);
  EXPECT_TRUE(rig.platform.log.empty());
  EXPECT_EQ(TableScores(*rig.run), kDefaultScores);
}

TEST(LoadRanking, AcceptsAValidFileAsItStandsAndRewritesItWithFreshDigits) {
  Rig rig;
  const std::string written = EncodeScores(kStoredScores);
  WriteBytes(rig.file, written);
  LoadRanking(*rig.run);
  EXPECT_TRUE(rig.platform.log.empty());
  EXPECT_EQ(TableScores(*rig.run), kStoredScores);
  const std::string rewritten = ReadBytes(rig.file);
  EXPECT_NE(rewritten, written);
  EXPECT_TRUE(IsWellFormedFile(rewritten));
  EXPECT_FALSE(rig.TempFileLeft());
}

// Every digit of a line counts towards its check, so one changed digit
// anywhere (filler, score or check digit) throws the whole file away.
TEST(LoadRanking, AnySingleChangedDigitRejectsTheWholeFile) {
  struct Line {
    const char* what;
    int32_t index;
  };
  const std::string good = EncodeScores(kStoredScores);
  for (const Line line : {Line{"first filler", 0}, Line{"score line of slot 0", 16},
                          Line{"score line of slot 3", 44}, Line{"last filler", 47}}) {
    for (int32_t position = 0; position < kRankingLineDigits; ++position) {
      Rig rig;
      std::string bytes = good;
      char& digit = bytes[line.index * kRankingLineBytes + position];
      digit = static_cast<char>('0' + (digit - '0' + 1) % 10);
      WriteBytes(rig.file, bytes);
      LoadRanking(*rig.run);
      EXPECT_EQ(TableScores(*rig.run), kDefaultScores) << line.what << " position " << position;
      EXPECT_EQ(rig.Count(kLoadMessage), 1) << line.what << " position " << position;
    }
  }
}

std::string Lines(const std::string& file, int32_t first, int32_t count) {
  return file.substr(first * kRankingLineBytes, count * kRankingLineBytes);
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  std::string out;
  size_t at = 0;
  for (size_t next; (next = s.find(from, at)) != std::string::npos; at = next + from.size()) {
    out += s.substr(at, next - at) + to;
  }
  return out + s.substr(at);
}

std::string RandomBytes(size_t size, uint32_t seed) {
  base::Rng rng;
  base::SeedRandom(rng, seed);
  std::string bytes(size, '\0');
  for (char& c : bytes)
    c = static_cast<char>(base::Random(rng, 256));
  return bytes;
}

std::string RandomDigitLines(uint32_t seed) {
  base::Rng rng;
  base::SeedRandom(rng, seed);
  std::string bytes;
  for (int32_t line = 0; line < kRankingLines; ++line) {
    for (int32_t p = 0; p < kRankingLineDigits; ++p)
      bytes += static_cast<char>('0' + base::Random(rng, 10));
    bytes += "\r\n";
  }
  return bytes;
}

struct FileCase {
  const char* name;
  std::string bytes;
  bool accepted;
};

// What the loader meets on disk, and whether it keeps the stored table.
std::vector<FileCase> FileCases() {
  const std::string good = EncodeScores(kStoredScores);
  std::string nonDigit = good;
  nonDigit[5 * kRankingLineBytes + 9] = 'x';
  std::string nul = good;
  nul[16 * kRankingLineBytes + 3] = '\0';
  std::string shortLine = good;
  shortLine.erase(20 * kRankingLineBytes + 31, 1);
  std::string longerLines;
  for (int32_t line = 0; line < kRankingLines; ++line) {
    longerLines += good.substr(line * kRankingLineBytes, kRankingLineDigits) + "0123456789\r\n";
  }
  const std::string hugeLine = good.substr(0, kRankingLineDigits) +
                               std::string(kRankingReadLimit, '5') + "\r\n" +
                               good.substr(kRankingLineBytes);
  return {
      {"a valid file", good, true},
      {"an empty file", "", false},
      {"47 lines", Lines(good, 0, 47), false},
      {"a blank line at the top", "\r\n" + good, false},
      {"trailing lines after the 48th", good + Lines(good, 0, 5) + std::string("junk\0\xff", 6),
       true},
      {"a 48th line without its line end", good.substr(0, good.size() - 2), false},
      {"LF-only line ends", ReplaceAll(good, "\r\n", "\n"), false},
      {"CR-only line ends", ReplaceAll(good, "\r\n", "\r"), false},
      {"LF CR line ends", ReplaceAll(good, "\r\n", "\n\r"), false},
      {"a letter among the digits", nonDigit, false},
      {"a NUL byte among the digits", nul, false},
      {"a line of 31 digits", shortLine, false},
      {"characters past the 32nd of every line", longerLines, true},
      {"a line longer than the read limit", hugeLine, false},
      {"random bytes", RandomBytes(4000, 9), false},
      {"random digits in CR LF lines", RandomDigitLines(3), false},
  };
}

TEST(LoadRanking, KeepsTheTableOnlyFromFilesWrittenExactlyAsTheGameWritesThem) {
  for (const FileCase& c : FileCases()) {
    Rig rig;
    WriteBytes(rig.file, c.bytes);
    LoadRanking(*rig.run);
    EXPECT_EQ(TableScores(*rig.run), c.accepted ? kStoredScores : kDefaultScores) << c.name;
    EXPECT_EQ(rig.Count(kLoadMessage), c.accepted ? 0 : 1) << c.name;
    EXPECT_TRUE(IsWellFormedFile(ReadBytes(rig.file))) << c.name;
  }
}

TEST(LoadRanking, WithoutAStoreKeepsTheDefaultsQuietlyAndDrawsAsIfItSaved) {
  auto run = MakeRun();
  testing::FakePlatform platform;
  loop::AttachPlatform(*run, platform);
  base::SeedRandom(run->rng, 4242);
  LoadRanking(*run);
  EXPECT_EQ(TableScores(*run), kDefaultScores);
  EXPECT_TRUE(platform.log.empty());

  Rig rig;  // the same seed, with a file
  LoadRanking(*rig.run);
  EXPECT_EQ(run->rng.State, rig.run->rng.State);
}

TEST(SaveRanking, TwoSavesOfOneTableDifferButLoadTheSame) {
  Rig rig;
  for (int32_t slot = 0; slot < kRankedSlots; ++slot) {
    rig.run->ranking.RankingTable[slot].Score = kStoredScores[slot];
  }
  SaveRanking(*rig.run);
  const std::string first = ReadBytes(rig.file);
  SaveRanking(*rig.run);
  const std::string second = ReadBytes(rig.file);
  EXPECT_NE(first, second);
  for (const std::string& bytes : {first, second}) {
    RankedScores scores;
    ASSERT_TRUE(DecodeRankingFile(bytes, scores));
    EXPECT_EQ(scores, kStoredScores);
  }
  EXPECT_TRUE(rig.platform.log.empty());
}

struct InsertCase {
  const char* name;
  int32_t candidate;
  int32_t position;
  RankedScores after;
};

TEST(InsertRanking, PlacesTheCandidateBelowEqualScoresAndSavesEveryTime) {
  const InsertCase cases[] = {
      {"above all", 20000, 0, {20000, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000}},
      {"equal to slot 3, below slot 2",
       7000,
       4,
       {10000, 9000, 8000, 7000, 7000, 6000, 5000, 4000, 3000, 2000}},
      {"between slots 8 and 9",
       1500,
       9,
       {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1500}},
      {"equal to slot 9", 1000, kOutOfRank, kDefaultScores},
      {"below slot 9", 999, kOutOfRank, kDefaultScores},
      {"below zero", -5, kOutOfRank, kDefaultScores},
  };
  for (const InsertCase& c : cases) {
    Rig rig;
    LoadRanking(*rig.run);
    const std::string before = ReadBytes(rig.file);
    rig.run->ranking.RankingTable[kCandidateSlot].Score = c.candidate;
    EXPECT_EQ(InsertRanking(*rig.run), c.position) << c.name;
    EXPECT_EQ(TableScores(*rig.run), c.after) << c.name;
    EXPECT_NE(ReadBytes(rig.file), before) << c.name << ": the file is rewritten";
    rig.Restart();
    LoadRanking(*rig.run);
    EXPECT_EQ(TableScores(*rig.run), c.after) << c.name << ": after the next start";
  }
}

TEST(InsertRanking, KeepsOnlyTheLastEightDigitsOfAScoreInTheFile) {
  Rig rig;
  LoadRanking(*rig.run);
  rig.run->ranking.RankingTable[kCandidateSlot].Score = 123456789;
  EXPECT_EQ(InsertRanking(*rig.run), 0);
  EXPECT_EQ(rig.run->ranking.RankingTable[0].Score, 123456789);  // this run keeps it whole
  rig.Restart();
  LoadRanking(*rig.run);
  EXPECT_EQ(rig.run->ranking.RankingTable[0].Score, 23456789);
  EXPECT_TRUE(rig.platform.log.empty());
}

TEST(InitGameTables, TakesTheHighScoreFromSlotZeroOfAnUnsortedFile) {
  Rig rig;
  const RankedScores unsorted = {500, 90000, 3, 70000, 0, 99999999, 12, 8000, 40, 1};
  WriteBytes(rig.file, EncodeScores(unsorted));
  InitGameTables(*rig.run);
  EXPECT_EQ(TableScores(*rig.run), unsorted);
  EXPECT_EQ(rig.run->game.HighScore, 500);
}

TEST(InitGameTables, SeedsTheGeneratorThenDrawsTheStarsInOrderAndSetsTheStartValues) {
  Rig rig;
  rig.run->seed = 31337;
  rig.run->loop.FrameCounter = 999;
  rig.run->report.ReportRank = 3;
  InitGameTables(*rig.run);

  base::Rng expected;
  base::SeedRandom(expected, 31337);
  for (int32_t i = 0; i < effects::kStars; ++i) {
    EXPECT_EQ(rig.run->effects.StarY[i], base::Random(expected, 256)) << i;
    EXPECT_EQ(rig.run->effects.StarX[i], 8 * i) << i;
    EXPECT_EQ(rig.run->effects.StarSpeed[i], base::Random(expected, 4) + 1) << i;
  }
  const auto& clamp = rig.run->render.ClampTable;
  EXPECT_EQ(clamp[0], 0);
  EXPECT_EQ(clamp[255], 0);
  EXPECT_EQ(clamp[256 + 77], 77);
  EXPECT_EQ(clamp[511], 255);
  EXPECT_EQ(clamp[767], 255);
  EXPECT_EQ(rig.run->game.HighScore, 10000);  // no file: the default table
  EXPECT_EQ(rig.run->loop.FrameCounter, 0);
  EXPECT_EQ(rig.run->report.ReportRank, -1);
  EXPECT_EQ(testing::NumbersOf(rig.run->render.Display), (testing::DisplayNumbers{8, 1, 1, 16, 4}));
}

TEST(InitGameTables, SameSeedSameFileDigits) {
  std::string files[2];
  for (std::string& bytes : files) {
    Rig rig;
    rig.run->seed = 5;
    InitGameTables(*rig.run);
    bytes = ReadBytes(rig.file);
  }
  EXPECT_EQ(files[0], files[1]);
}

}  // namespace
}  // namespace voq::front
