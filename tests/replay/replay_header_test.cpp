/*
 * Checks the settings kept as "# key: value" comments at the top of an input log.
 * ParseReplayHeader turns the text into a ReplayHeader or an error, FormatReplayHeader writes it
 * back in one fixed form, and MergeReplayHeader combines it with the command line. That last step
 * fills the options and seed in place and returns the notes to show the user. The merge tests
 * start from a parsed or hand-filled header and check both the changed options and the notes.
 */
#include "replay/replay_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voq::replay {
namespace {

// The spacing varies on purpose: none around the seed, a tab between the two game frames. The last
// line is an input line, which ends the header.
constexpr std::string_view kFullHeader =
    "# voq input log\n"
    "# version: 1.0.0\n"
    "#seed:4242\n"  // spacing is free
    "# start: boss\n"
    "# preset: up\n"
    "# ranking: 98760 87650 76540 65430 54320 43210 32100 21000 10000 5\n"
    "# frames: 3076\n"
    "# game: 1517\t3076\n"
    "# frame  x    y    buttons  keys\n"
    "1        248  208  0        0\n";

// Since it returns a value it cannot use ASSERT_TRUE, which needs a void function. A failed parse
// is therefore recorded and the test goes on with whatever the header holds.
ReplayHeader Parse(std::string_view text) {
  ReplayHeader header;
  std::string error;
  EXPECT_TRUE(ParseReplayHeader(text, "t.log", header, error)) << error;
  return header;
}

TEST(ReplayHeader, ReadsEveryKeyOfTheCommentsAboveTheFirstLine) {
  const ReplayHeader h = Parse(kFullHeader);
  EXPECT_EQ(h.Version, "1.0.0");
  EXPECT_TRUE(h.HasSeed);
  EXPECT_EQ(h.Seed, 4242u);
  EXPECT_TRUE(h.HasStart);
  EXPECT_EQ(h.Start, loop::StartPoint::Boss);
  EXPECT_TRUE(h.HasPreset);
  EXPECT_EQ(h.Preset, front::DisplayPreset::Up);
  EXPECT_TRUE(h.HasRanking);
  EXPECT_EQ(h.Ranking, (front::RankedScores{98760, 87650, 76540, 65430, 54320, 43210, 32100, 21000,
                                            10000, 5}));
  EXPECT_EQ(h.Frames, 3076);
  EXPECT_EQ(h.GameFirst, 1517);
  EXPECT_EQ(h.GameLast, 3076);
}

TEST(ReplayHeader, WrittenAndReadBackIsTheSame) {
  const ReplayHeader h = Parse(kFullHeader);
  // Formatting gives only header lines, so an input line is added to make a log of it. The title
  // and column comments of the original are not keys and do not come back.
  const ReplayHeader again = Parse(FormatReplayHeader(h) + "1 0 0 0 0\n");
  EXPECT_EQ(FormatReplayHeader(again), FormatReplayHeader(h));
  EXPECT_EQ(FormatReplayHeader(h),
            "# version: 1.0.0\n# seed: 4242\n# start: boss\n# preset: up\n"
            "# ranking: 98760 87650 76540 65430 54320 43210 32100 21000 10000 5\n"
            "# frames: 3076\n# game: 1517 3076\n");
}

// Having no header is not an error: Parse expects success even for empty text. A key after the
// first input line is ignored, whether on its own line or behind an input, and so is an unknown
// key such as "note".
TEST(ReplayHeader, ALogWithoutOneOrWithKeysOnlyBelowItsFirstLineHasNone) {
  for (const std::string_view text : {
           std::string_view("# The title menu and back.\n# frame x y buttons keys\n1 0 0 0 0\n"),
           std::string_view("1 0 0 0 0\n# seed: 5\n2 0 0 1 0  # seed: 6\n"),
           std::string_view("# note: this is no key of ours\n\n1 0 0 0 0\n"),
           std::string_view(""),
       }) {
    EXPECT_EQ(FormatReplayHeader(Parse(text)), "") << text;
  }
}

TEST(ReplayHeader, AMalformedValueNamesItsLineAndWhatItExpects) {
  struct Case {
    std::string_view text;
    std::string error;
  };
  const std::string kTen = "ten scores from 99999999 down to 0, each no higher than the one before";
  // Several cases sit just past a limit: 4294967296 is one more than a 32-bit seed can hold,
  // 100000000 one more than the highest score, and -1 must be refused, not wrapped round to
  // 4294967295. In "9 8 7 6 5 4 3 2 1 2" only the order is wrong, as the last score rises from 1
  // to 2. Control bytes are shown as escapes and a very long value is cut with dots, so the
  // message stays one readable line.
  const std::vector<Case> cases = {
      {"# seed: -1\n",
       "voq: t.log:1: seed '-1' is not an unsigned 32-bit integer (0 to 4294967295)"},
      {"#\n# seed: 4294967296\n",
       "voq: t.log:2: seed '4294967296' is not an unsigned 32-bit integer (0 to 4294967295)"},
      {"# start: menu\n", "voq: t.log:1: start 'menu' is not intro, title, game, boss or ending"},
      {"# preset: sideways\n",
       "voq: t.log:1: preset 'sideways' is not none, left, right, up or down"},
      {"# ranking: 3 2 1\n", "voq: t.log:1: ranking '3 2 1' is not " + kTen},
      {"# ranking: 11 10 9 8 7 6 5 4 3 2 1\n",
       "voq: t.log:1: ranking '11 10 9 8 7 6 5 4 3 2 1' is not " + kTen},
      {"# ranking: 9 8 7 6 5 4 3 2 1 -10\n",
       "voq: t.log:1: ranking '9 8 7 6 5 4 3 2 1 -10' is not " + kTen},
      // What a file cannot hold, nor a table the game ever keeps.
      {"# ranking: 0 0 0 0 0 0 0 0 0 2147483647\n",
       "voq: t.log:1: ranking '0 0 0 0 0 0 0 0 0 2147483647' is not " + kTen},
      {"# ranking: 100000000 9 8 7 6 5 4 3 2 1\n",
       "voq: t.log:1: ranking '100000000 9 8 7 6 5 4 3 2 1' is not " + kTen},
      {"# ranking: 9 8 7 6 5 4 3 2 1 2\n",
       "voq: t.log:1: ranking '9 8 7 6 5 4 3 2 1 2' is not " + kTen},
      {"# frames: 0\n", "voq: t.log:1: frames '0' is not a positive integer"},
      {"# game: 30 20\n",
       "voq: t.log:1: game '30 20' is not two frames, the game's first and its last, the first "
       "not after the last"},
      {"# game: 30\n",
       "voq: t.log:1: game '30' is not two frames, the game's first and its last, the first not "
       "after the last"},
      {"# version: \x1b[31mred\n",
       "voq: t.log:1: version '\\x1b[31mred' is not a version such as 1.0.0"},
      {"# seed: 1111111111111111111111111111111111111111111111111\n",
       "voq: t.log:1: seed '1111111111111111111111111111111111111111...' is not an unsigned "
       "32-bit integer (0 to 4294967295)"},
  };
  for (const Case& c : cases) {
    ReplayHeader header;
    std::string error;
    EXPECT_FALSE(ParseReplayHeader(c.text, "t.log", header, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(MergeReplayHeader, TheHeaderFillsInWhatTheCommandLineLeavesOpen) {
  ReplayHeader h = Parse(kFullHeader);
  // The sample text says 1.0.0. Taking on the version of this build keeps the version note away,
  // so the result can be empty.
  h.Version = VOQ_VERSION;
  settings::CommandLine options;
  // The command line names no seed here, so this 1 must give way to the recorded 4242.
  uint32_t seed = 1;
  EXPECT_TRUE(MergeReplayHeader(h, "t.log", options, seed).empty());
  EXPECT_EQ(seed, 4242u);
  EXPECT_EQ(options.Start, loop::StartPoint::Boss);
  EXPECT_EQ(options.Preset, front::DisplayPreset::Up);
  EXPECT_EQ(options.Frames, 3076);
}

TEST(MergeReplayHeader, TheCommandLineWinsWithOneLineSayingSo) {
  ReplayHeader h = Parse(kFullHeader);
  h.Version = VOQ_VERSION;
  settings::CommandLine options;
  options.Seed = 5;
  options.Start = loop::StartPoint::Boss;  // the same as recorded: not mentioned
  options.Preset = front::DisplayPreset::None;
  options.Frames = 100;
  // The caller passes the seed already set from the command line, and the merge must leave it at 5
  // although the header says 4242.
  uint32_t seed = 5;
  // All the differences share one line, each listed as the option that would give it, in the same
  // order on both sides. The start point agrees and is left out.
  EXPECT_EQ(MergeReplayHeader(h, "t.log", options, seed),
            std::vector<std::string>{
                "voq: t.log: recorded with --seed 4242 --preset up --frames 3076, played with "
                "--seed 5 --preset none --frames 100 as the command line says"});
  EXPECT_EQ(seed, 5u);
  EXPECT_EQ(options.Preset, front::DisplayPreset::None);
  EXPECT_EQ(options.Frames, 100);
}

TEST(MergeReplayHeader, AnotherVersionGetsANote) {
  ReplayHeader h;
  h.Version = "0.9.0";
  settings::CommandLine options;
  uint32_t seed = 1;
  EXPECT_EQ(MergeReplayHeader(h, "t.log", options, seed),
            std::vector<std::string>{"voq: t.log: recorded by voq 0.9.0, this is voq " VOQ_VERSION
                                     "; it may play differently"});
  // With the version equal and no other key in the header there is nothing to fill in or to
  // report.
  h.Version = VOQ_VERSION;
  EXPECT_TRUE(MergeReplayHeader(h, "t.log", options, seed).empty());
}

}  // namespace
}  // namespace voq::replay
