/*
 * Checks the comment lines that carry a score table for one frame of a replay log. Text is written
 * by FormatRankingChange or FormatKeptReplay and read back by ParseRankingChanges, which fills a
 * list ordered by frame or gives an error naming the file and line. The tests cover the round
 * trip, malformed lines and the place of these lines among the inputs.
 */
#include "replay/ranking_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/kept_replays.h"

namespace voq::replay {
namespace {

constexpr front::RankedScores kTable = {98760, 87650, 76540, 65430, 54320,
                                        43210, 32100, 21000, 10000, 5};

TEST(RankingChanges, ReadBackAsWrittenInFrameOrderAmongOtherLines) {
  // Two near misses, the header's "# ranking:" without a frame and "#ranking at 5" without the
  // space, must be skipped, not reported. Frame 300 is written before 200, so finding 200 first
  // shows that the result is sorted by frame.
  const std::string text = "# ranking: 1 1 1 1 1 1 1 1 1 1\n1 0 0 0 0\n" +
                           FormatRankingChange({300, kTable}) + "400 1 1 0 0\n" +
                           FormatRankingChange({200, kTable}) + "#ranking at 5: x\n";
  EXPECT_EQ(FormatRankingChange({300, kTable}),
            "# ranking at 300: 98760 87650 76540 65430 54320 43210 32100 21000 10000 5\n");
  std::vector<RankingChange> changes;
  std::string error;
  ASSERT_TRUE(ParseRankingChanges(text, "x.log", changes, error)) << error;
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].Frame, 200);
  EXPECT_EQ(changes[1].Frame, 300);
  EXPECT_EQ(changes[1].Scores, kTable);
}

TEST(RankingChanges, AMalformedOneIsAnErrorOfItsLine) {
  const std::string expects =
      "is not ten scores from 99999999 down to 0, each no higher than the one before";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"# ranking at 0: 9 8 7 6 5 4 3 2 1 0\n",
       "voq: x.log:1: ranking at '0' is not at a positive frame"},
      {"\n# ranking at \x1b[2J\n",
       "voq: x.log:2: ranking at '\\x1b[2J' is not at a positive frame"},
      {"# ranking at 7: 0 0 0 0 0 0 0 0 0 2147483647\n",
       "voq: x.log:1: ranking at 7 ' 0 0 0 0 0 0 0 0 0 2147483647' " + expects},
      {"# ranking at 7: 1 2\n", "voq: x.log:1: ranking at 7 ' 1 2' " + expects},
  };
  for (const Case& c : cases) {
    std::vector<RankingChange> changes;
    std::string error;
    EXPECT_FALSE(ParseRankingChanges(c.text, "x.log", changes, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(RankingChanges, AKeptReplayHasEachAfterTheInputOfItsFrame) {
  const std::vector<InputLogEntry> entries = {{1, {1, 2, 0, 0}}, {50, {3, 4, 1, 0}}};
  // The length is 80 frames, so a change at 80 stays and one at 81 is dropped: four of the five
  // remain.
  const std::string text =
      FormatKeptReplay(ReplayHeader{}, entries, 80,
                       {{1, kTable}, {20, kTable}, {50, kTable}, {80, kTable}, {81, kTable}});
  const std::string change = "98760 87650 76540 65430 54320 43210 32100 21000 10000 5\n";
  // Frame 20 has no input line of its own, so its change must land before the line of frame 50.
  EXPECT_NE(text.find("1        1    2    0        0\n# ranking at 1: " + change +
                      "# ranking at 20: " + change + "50"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("# ranking at 80: " + change), std::string::npos) << text;
  EXPECT_EQ(text.find("# ranking at 81"), std::string::npos) << text;
  std::vector<RankingChange> changes;
  std::string error;
  ASSERT_TRUE(ParseRankingChanges(text, "kept.log", changes, error)) << error;
  EXPECT_EQ(changes.size(), 4u);
}

}  // namespace
}  // namespace voq::replay
