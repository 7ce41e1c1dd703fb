#include "front/ranking_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "front/ranking.h"
#include "loop/main_loop.h"
#include "render/sprite_sheet.h"
#include "render/text.h"
#include "run.h"
#include "support/fake_platform.h"
#include "support/print_types.h"

namespace voq::front {
namespace {

constexpr std::string_view kFontChars = " 0123456789abcdefghijklmnopqrstuvwxyz:.,?!";
constexpr int32_t kFontRows = 16;  // the font's cells fill sheet rows 0..15

// Each font cell painted solid in a colour of its own, red = 4 x cell, so a
// text drawn on the grid reads back from the frame; the rest of the sheet is
// black, so no sprite or effect shows.
struct ViewRig {
  ViewRig() {
    render::FillClampTable(run->render);
    base::SeedRandom(run->rng, 99);
    run->render.SpriteSheet.fill(0);
    run->render.SpriteMask.fill(render::kMaskTransparent);
    render::IndexSpriteMask(run->render);
    for (int32_t y = 0; y < kFontRows; ++y) {
      for (int32_t x = 0; x < render::kSheetWidth; ++x) {
        const int32_t cell = y / 8 * 32 + x / 8;
        const size_t at = static_cast<size_t>(y * render::kSheetWidth + x);
        run->render.SpriteSheet[at * 3] = kCellBlue;
        run->render.SpriteSheet[at * 3 + 1] = kCellGreen;
        run->render.SpriteSheet[at * 3 + 2] = static_cast<uint8_t>(4 * cell);
        render::SetSheetMask(run->render, static_cast<int32_t>(at), false);
      }
    }
    for (const char c : kFontChars)
      charOfCell[render::FontGlyphs[static_cast<uint8_t>(c)]] = c;
    loop::AttachPlatform(*run, platform);
    LoadRanking(*run);  // no store: the default table
    run->loop.SceneId = loop::Scene::RankingView;
  }

  void Frame() { loop::SceneDispatch(*run); }

  // The text in grid cells (col, row) onwards; '_' where no glyph was drawn.
  std::string ReadText(int32_t col, int32_t row, int32_t length) const {
    std::string text;
    for (int32_t i = 0; i < length; ++i) {
      const size_t at =
          static_cast<size_t>((row * 8 + 4) * render::kScreenWidth + (col + i) * 8 + 4);
      const uint8_t* p = &run->render.BackBuffer[at * 3];
      const bool glyph = p[0] == kCellBlue && p[1] == kCellGreen && p[2] % 4 == 0;
      text += glyph ? charOfCell[p[2] / 4] : '_';
    }
    return text;
  }

  int32_t LiveParticles() const {
    return static_cast<int32_t>(
        std::count_if(run->effects.ParticleTable.begin(), run->effects.ParticleTable.end(),
                      [](const effects::Particle& p) { return p.Life > 0; }));
  }

  static constexpr uint8_t kCellBlue = 7;
  static constexpr uint8_t kCellGreen = 101;
  std::array<char, 64> charOfCell{};
  std::unique_ptr<Run> run = MakeRun();
  testing::FakePlatform platform;
};

TEST(RankingView, RevealsThePlacesOneByOneFromTickElevenToTickThirtyOne) {
  struct Place {
    int32_t shownAfter, column, row;
    std::string text;
  };
  const std::vector<Place> places = {
      {10, 12, 5, "1st   0000100000"},  {14, 12, 11, "2nd   0000090000"},
      {16, 12, 13, "3rd   0000080000"}, {18, 12, 15, "4th   0000001230"},
      {20, 12, 17, "5th   0000060000"}, {22, 12, 19, "6th   0000050000"},
      {24, 12, 21, "7th   0000040000"}, {26, 12, 23, "8th   0000030000"},
      {28, 12, 25, "9th   0000020000"}, {30, 11, 27, "10th   0000010000"},
  };
  ViewRig rig;
  rig.run->ranking.RankingTable[3].Score = 123;
  for (int32_t tick = 1; tick <= 31; ++tick) {
    rig.Frame();
    for (const Place& p : places) {
      const int32_t length = static_cast<int32_t>(p.text.size());
      const std::string expected = tick > p.shownAfter ? p.text : std::string(length, '_');
      EXPECT_EQ(rig.ReadText(p.column, p.row, length), expected) << "tick " << tick;
    }
  }
}

TEST(RankingView, ALeftClickOnTheBottomRowGoesBackToTheTitle) {
  struct Case {
    int32_t mouseY;
    bool left;
    bool leaves;
  };
  for (const Case c : {Case{271, true, false}, Case{272, false, false}, Case{272, true, true},
                       Case{319, true, true}, Case{0, true, false}}) {
    ViewRig rig;
    rig.run->loop.Input.MouseY = c.mouseY;
    rig.run->loop.Input.MouseLeft = c.left;
    rig.Frame();  // tick 1: accepted before any place shows
    EXPECT_EQ(rig.run->loop.SceneId, c.leaves ? loop::Scene::Title : loop::Scene::RankingView)
        << c.mouseY;
    EXPECT_EQ(rig.run->loop.SceneTick, c.leaves ? 0 : 1) << c.mouseY;
    EXPECT_EQ(rig.run->loop.SceneStep, 0);
  }
}

// The game reads the pointer as the top-left of the 16x16 cell it centres.
constexpr int32_t kPointerCellCentre = 8;

TEST(RankingView, AClickWithThePointerOnTheMiddleOfExitLeaves) {
  const MenuPoint exit = RankingExitCentre();
  ViewRig rig;
  rig.run->loop.Input.MouseX = exit.X - kPointerCellCentre;
  rig.run->loop.Input.MouseY = exit.Y - kPointerCellCentre;
  rig.run->loop.Input.MouseLeft = true;
  rig.Frame();
  EXPECT_EQ(rig.run->loop.SceneId, loop::Scene::Title) << "pointer at " << exit.X << ", " << exit.Y;
}

TEST(RankingView, FirstFrameClearsTheStageAndStartsTheRankingMusicOnce) {
  ViewRig rig;
  for (auto& shot : rig.run->game.Shots)
    shot.Kind = 2;
  for (auto& enemy : rig.run->game.Enemies)
    enemy.Kind = 3;
  for (auto& effect : rig.run->effects.EffectTable)
    effect.Kind = 5;
  rig.run->render.Display.ParticleMode =
      render::ParticleStyle::Off;  // the preset without particles
  rig.run->render.Display.TrailSetting = 0;
  rig.Frame();
  for (const auto& shot : rig.run->game.Shots)
    EXPECT_EQ(shot.Kind, -1);
  for (const auto& enemy : rig.run->game.Enemies)
    EXPECT_EQ(enemy.Kind, -1);
  for (const auto& effect : rig.run->effects.EffectTable)
    EXPECT_NE(effect.Kind, 5);
  EXPECT_EQ(rig.run->render.Display.ParticleMode, render::ParticleStyle::GlowDots);
  EXPECT_EQ(rig.run->render.Display.TrailSetting, 16);
  for (int32_t i = 0; i < 5; ++i)
    rig.Frame();
  const auto& log = rig.platform.log;
  EXPECT_EQ(std::count(log.begin(), log.end(), "builtin MUSICRANKING loop"), 1);
  EXPECT_EQ(log.back(), "builtin MUSICRANKING loop");
}

TEST(RankingView, FiresABurstEveryHundredAndTwentyEightTicks) {
  ViewRig rig;
  int32_t before = 0;
  for (int32_t tick = 1; tick <= 256; ++tick) {
    rig.Frame();
    const int32_t now = rig.LiveParticles();
    if (tick == 128 || tick == 256) {
      // A burst spawns at least 301; a few older particles die in the same frame.
      EXPECT_GE(now - before, 280) << "tick " << tick;
    } else {
      EXPECT_LE(now - before, 1) << "tick " << tick << ": only the orbit stream";
    }
    before = now;
  }
}

}  // namespace
}  // namespace voq::front
