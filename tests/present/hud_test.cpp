#include "present/hud.h"

#include <gtest/gtest.h>

#include <string>

#include "present/frame_fixture.h"

namespace voq::present {
namespace {

using testing::Colour;
using testing::kBlack;
using testing::PixelAt;
using testing::ReadCell;
using testing::ReadText;

constexpr Colour kTrack{0, 32, 64};

// A game in its first frame: fresh counters, the marker font, a black frame.
std::unique_ptr<Run> MakeHudRun() {
  auto run = testing::MakeFrameRun();
  testing::InstallMarkerFont(*run);
  game::GameState& g = run->game;
  g.HebPower = 0;
  g.Shield = 80;
  g.HighScore = 1000;
  return run;
}

struct ScoreCase {
  const char* name;
  int32_t score, high;
  std::string scoreText, highText;
  int32_t highAfter;
};

class ScoreLines : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreLines, ShowTenTimesTheStoredScore) {
  const ScoreCase& c = GetParam();
  auto run = MakeHudRun();
  run->game.GameScore = c.score;
  run->game.HighScore = c.high;
  DrawHud(*run);
  EXPECT_EQ(ReadText(*run, 10, 0, 13), c.scoreText);
  EXPECT_EQ(ReadText(*run, 24, 0, 13), c.highText);
  EXPECT_EQ(run->game.HighScore, c.highAfter);
}

INSTANTIATE_TEST_SUITE_P(
    DrawHud, ScoreLines,
    ::testing::Values(
        ScoreCase{"Padded", 1234, 50000, "sc 0000012340", "hi 0000500000", 50000},
        ScoreCase{"TenDigitsKeepTheLastNine", 1234567890, 2000000000, "sc 2345678900",
                  "hi 0000000000", 2000000000},
        ScoreCase{"HighScoreFollowsTheScore", 7001, 7000, "sc 0000070010", "hi 0000070010", 7001},
        ScoreCase{"EqualLeavesIt", 7000, 7000, "sc 0000070000", "hi 0000070000", 7000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawHud, ComboTextAndTimerBar) {
  auto run = MakeHudRun();
  DrawHud(*run);
  EXPECT_EQ(ReadText(*run, 2, 1, 9), "combo:00_");
  EXPECT_EQ(PixelAt(*run, 1, 9), kBlack) << "no bar with the timer at 0";

  run = MakeHudRun();
  run->game.Combo = 125;
  run->game.ComboTimer = 40;
  DrawHud(*run);
  const Colour bar{152, 120, 168};
  EXPECT_EQ(ReadText(*run, 2, 1, 10, bar, 2, 5), "combo:1250");
  EXPECT_EQ(PixelAt(*run, 0, 8), bar);
  EXPECT_EQ(PixelAt(*run, 39, 15), bar);
  EXPECT_EQ(PixelAt(*run, 40, 15), kBlack);
  EXPECT_EQ(PixelAt(*run, 39, 16), kBlack);
}

struct HebCase {
  const char* name;
  int32_t power;
  std::string label;  // the cells that the bar leaves uncovered read as drawn
  int32_t barWidth;
  Colour bar;
};

class HebGauge : public ::testing::TestWithParam<HebCase> {};

TEST_P(HebGauge, ShowsWaitOrOkWithItsBar) {
  const HebCase& c = GetParam();
  auto run = MakeHudRun();
  run->game.HebPower = c.power;
  DrawHud(*run);
  EXPECT_EQ(ReadText(*run, 0, 2, 8, c.bar, 0, (c.barWidth + 7) / 8), c.label);
  if (c.barWidth > 0) {
    EXPECT_EQ(PixelAt(*run, c.barWidth - 1, 23), c.bar);
    EXPECT_EQ(PixelAt(*run, 1, 17), c.bar);
  }
  EXPECT_EQ(PixelAt(*run, c.barWidth, 23), kBlack);
}

INSTANTIATE_TEST_SUITE_P(DrawHud, HebGauge,
                         ::testing::Values(
                             // The dashes have no glyph and leave gaps.
                             HebCase{"Empty", 0, "  wait  ", 0, kBlack},
                             HebCase{"JustBelowReady", 1535, "  wait  ", 47, {128, 95, 95}},
                             HebCase{"Ready", 1536, " _ ok _ ", 48, {32, 128, 128}},
                             HebCase{"Full", 2048, " _ ok _ ", 64, {32, 128, 192}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
  const char* name;
  int32_t gameTime;
  std::string text;
  int32_t red;  // of the alarm bar at (240..319, 8..15); 0 for none
};

class StageCountdown : public ::testing::TestWithParam<CountCase> {};

TEST_P(StageCountdown, BlinksRedForTheLastFiveHundredFrames) {
  const CountCase& c = GetParam();
  auto run = MakeHudRun();
  run->game.GameTime = c.gameTime;
  DrawHud(*run);
  const Colour bar{c.red, 0, 0};
  EXPECT_EQ(ReadText(*run, 30, 1, 10, bar, 30, 40), c.text);
  EXPECT_EQ(PixelAt(*run, 241, 9), bar);
  EXPECT_EQ(PixelAt(*run, 319, 15), bar);
}

INSTANTIATE_TEST_SUITE_P(DrawHud, StageCountdown,
                         ::testing::Values(CountCase{"Start", 0, "count:6000", 0},
                                           CountCase{"NoAlarmAtFiveHundred", 5500, "count:500_", 0},
                                           CountCase{"AlarmAt499", 5501, "count:499_", 152},
                                           CountCase{"AlarmAt480", 5520, "count:480_", 0},
                                           CountCase{"AlarmBrightestAt31", 5969, "count:31__", 248},
                                           CountCase{"LastFrame", 6000, "count:0___", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BossCase {
  const char* name;
  int32_t hp;
  int32_t barEnd;  // first column past the bar
  Colour bar;
};

class BossStrength : public ::testing::TestWithParam<BossCase> {};

TEST_P(BossStrength, ReplacesTheCountdown) {
  const BossCase& c = GetParam();
  auto run = MakeHudRun();
  run->game.BossPhase = true;
  run->game.GameTime = 5900;  // the stage clock means nothing now
  run->game.Enemies[game::kBossSlot] = {0, 0, 1024, 0, 12, 0, c.hp};
  DrawHud(*run);
  EXPECT_EQ(ReadText(*run, 30, 1, 10, c.bar, 30, (c.barEnd + 7) / 8), "count:boss");
  if (c.barEnd > 240) {
    EXPECT_EQ(PixelAt(*run, c.barEnd - 1, 12), c.bar);
  }
  if (c.barEnd < 320) {
    EXPECT_EQ(PixelAt(*run, c.barEnd, 12), kBlack);
  }
}

INSTANTIATE_TEST_SUITE_P(
    DrawHud, BossStrength,
    ::testing::Values(BossCase{"Weak", 30, 270, {128, 30, 255}},
                      BossCase{"StrongerThanTheSpace", 255, 320, {128, 255, 255}},
                      BossCase{"BetweenStagesGrey", 9999, 320, {128, 128, 128}},
                      BossCase{"Dead", 0, 240, kBlack}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShieldCase {
  const char* name;
  int32_t shield;
  int32_t barStart;  // first column of the shield bar; 312 for none
  Colour bar;        // track and shield bar together
};

class ShieldTrack : public ::testing::TestWithParam<ShieldCase> {};

TEST_P(ShieldTrack, GrowsLeftFromTheEndOfTheTrack) {
  const ShieldCase& c = GetParam();
  auto run = MakeHudRun();
  run->game.Shield = c.shield;
  DrawHud(*run);
  EXPECT_EQ(ReadCell(*run, 28, 2), 'p');
  EXPECT_EQ(ReadCell(*run, 39, 2), 'd');
  EXPECT_EQ(PixelAt(*run, 231, 20), kBlack);
  EXPECT_EQ(PixelAt(*run, 312, 20), kBlack);
  for (int32_t x = 232; x < 312; ++x) {
    ASSERT_EQ(PixelAt(*run, x, 20), x >= c.barStart ? c.bar : kTrack) << "column " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(DrawHud, ShieldTrack,
                         ::testing::Values(ShieldCase{"Full", 80, 232, {95, 192, 144}},
                                           ShieldCase{"Half", 40, 272, {175, 112, 104}},
                                           ShieldCase{"Empty", 0, 312, kTrack},
                                           ShieldCase{"SpentOnTheLastFrame", -6, 312, kTrack}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawHud, IncomingImpactsAreWhiteDotsOnTheTrack) {
  auto run = MakeHudRun();
  run->game.Shield = 10;
  run->game.Impacts[0] = {5000, 640, 64, 5, 1};
  run->game.Impacts[7] = {5000, 5119, 64, 5, 1};
  run->game.Impacts[8] = {5000, 1280, 64, 5, -1};  // free
  DrawHud(*run);
  EXPECT_EQ(PixelAt(*run, 242, 19), (Colour{255, 255, 255}));
  EXPECT_EQ(PixelAt(*run, 311, 19), (Colour{255, 255, 255})) << "written over the shield bar";
  EXPECT_EQ(PixelAt(*run, 252, 19), kTrack);
  EXPECT_EQ(PixelAt(*run, 242, 18), kTrack);
}

}  // namespace
}  // namespace voq::present
