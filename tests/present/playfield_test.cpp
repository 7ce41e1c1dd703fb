/*
 * Sets up one feature at a time on an otherwise idle run, calls DrawPlayfield once per frame and
 * reads the result back pixel by pixel. The picture is built in layers, some opaque and some
 * additive, so the fixtures use separate colour channels to show which layers reached a pixel. The
 * call also moves state on: the stars fall and draw random numbers while playing, and the blast
 * and warning timers count down, whereas the shield flash is only read. Expected values therefore
 * depend on whether a formula uses the timer before or after its decrement.
 */
#include "present/playfield.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random.h"
#include "effects/effect_tables.h"
#include "present/frame_fixture.h"

namespace voq::present {
namespace {

using namespace effects;  // the tables these scenes spawn into

using testing::Colour;
using testing::kBlack;
using testing::MakeFrameRun;
using testing::PixelAt;

constexpr Colour kGrey{200, 200, 200};

// A run whose game timers are all quiet, so that a test switches on only what it looks at.
std::unique_ptr<Run> MakeQuietRun() {
  // One star in every eighth column, all on row 100, with speeds 1 to 4 in turn. Tests that probe
  // a column such as 13 or a distant row cannot hit a star.
  auto run = MakeFrameRun();
  for (int32_t i = 0; i < kStars; ++i) {
    run->effects.StarX[static_cast<size_t>(i)] = 8 * i;
    run->effects.StarY[static_cast<size_t>(i)] = 100;
    run->effects.StarSpeed[static_cast<size_t>(i)] = 1 + i % 4;
  }
  return run;
}

TEST(DrawPlayfield, NotPlayingLeavesTheBackgroundAndTheStarsAlone) {
  auto run = MakeQuietRun();
  testing::FillFrame(*run, kGrey);
  // Twinkling takes random numbers, so an unchanged generator state shows that the star code did
  // not run at all. Pixel (0, 101) is where star 0, at speed 1, would have landed.
  const base::Rng before = run->rng;
  DrawPlayfield(*run);
  EXPECT_EQ(PixelAt(*run, 0, 101), kGrey);
  EXPECT_EQ(PixelAt(*run, 13, 200), kGrey);
  EXPECT_EQ(run->effects.StarY[0], 100);
  EXPECT_EQ(run->rng.State, before.State);
}

struct BackgroundCase {
  int32_t mode;
  Colour after;
};

class Background : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(Background, IsClearedOrHalvedWhilePlaying) {
  auto run = MakeQuietRun();
  run->loop.Playing = true;
  run->render.Display.BackgroundMode = render::BackgroundStyle{GetParam().mode};
  testing::FillFrame(*run, kGrey);
  DrawPlayfield(*run);
  // Column 13 lies between the star columns and row 200 far below the stars, so only the treatment
  // of the background shows here.
  EXPECT_EQ(PixelAt(*run, 13, 200), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(DrawPlayfield, Background,
                         ::testing::Values(BackgroundCase{0, kBlack},
                                           BackgroundCase{1, {100, 100, 100}},
                                           BackgroundCase{8, kBlack}));

TEST(DrawPlayfield, StarsFallAndTwinkleInTheirColumns) {
  auto run = MakeQuietRun();
  run->loop.Playing = true;
  run->effects.StarY[39] = 318;  // speed 4: wraps to row 2
  // A copy of the generator replays the same sequence. Each star takes three numbers in the order
  // green, blue, red; another order would give other colours, and the final state check catches
  // any additional draw.
  base::Rng expected = run->rng;
  DrawPlayfield(*run);
  for (int32_t i = 0; i < kStars; ++i) {
    const int32_t green = 128 + base::Random(expected, 128);
    const int32_t blue = 128 + base::Random(expected, 128);
    const int32_t red = 128 + base::Random(expected, 128);
    const int32_t row = i == 39 ? 2 : 100 + 1 + i % 4;
    ASSERT_EQ(run->effects.StarY[static_cast<size_t>(i)], row);
    EXPECT_EQ(PixelAt(*run, 8 * i, row), (Colour{red, green, blue})) << "star " << i;
  }
  EXPECT_EQ(run->rng.State, expected.State);
}

// Layers: an enemy (kind 1, entry 5) at pixel (100, 100) over an effect (kind 10, entry 21)
// whose image starts at the same pixel, doubled in size.
struct LayerFixture {
  std::unique_ptr<Run> run = MakeQuietRun();
  static constexpr Colour kEnemy{100, 0, 0};
  static constexpr Colour kFire{0, 50, 0};

  // Enemy and effect use different channels, so a sum of the two can be told from one covering the
  // other. The doubled image grows around its centre, which is why it reaches (90, 90) although
  // its position is (100, 100).
  explicit LayerFixture(int32_t effectSlot) {
    testing::PaintSprite(*run, 5, kEnemy);
    testing::PaintSprite(*run, 21, kFire);
    game::ObjectRecord& enemy = run->game.Enemies[0];
    enemy = {100 * 64, 100 * 64, 0, 0, 1, 0, 1};
    EffectSlot& e = run->effects.EffectTable[static_cast<size_t>(effectSlot)];
    e = EffectSlot{100 * 64, 100 * 64, 0, 0, 10, 0, 512, 512};
  }
};

struct LayerCase {
  const char* name;
  int32_t slot;
  bool bossPhase;
  Colour onEnemy;    // pixel (105, 105)
  Colour scaledRim;  // pixel (90, 90): covered only by the doubled image
};

class EffectLayers : public ::testing::TestWithParam<LayerCase> {};

// In the boss phase an effect in slot 250 must neither add its green to the enemy nor reach the
// rim pixel, so its doubling does not show either. Slot 239 keeps the ordinary treatment, which
// puts the start of the special slots somewhere from 240 to 250.
TEST_P(EffectLayers, EngineFlamesLieBehindEnemiesInTheBossPhase) {
  const LayerCase& c = GetParam();
  LayerFixture f(c.slot);
  f.run->game.BossPhase = c.bossPhase;
  DrawPlayfield(*f.run);
  EXPECT_EQ(PixelAt(*f.run, 105, 105), c.onEnemy);
  EXPECT_EQ(PixelAt(*f.run, 90, 90), c.scaledRim);
}

// The sum of both fixture colours, as an effect added on top of the enemy gives.
constexpr Colour kEnemyAndFire{100, 50, 0};

INSTANTIATE_TEST_SUITE_P(
    DrawPlayfield, EffectLayers,
    ::testing::Values(
        LayerCase{"FlameSlotInBossPhase", 250, true, LayerFixture::kEnemy, kBlack},
        LayerCase{"FlameSlotOutsideBossPhase", 250, false, kEnemyAndFire, LayerFixture::kFire},
        LayerCase{"OrdinarySlotInBossPhase", 239, true, kEnemyAndFire, LayerFixture::kFire},
        LayerCase{"OrdinarySlot", 0, false, kEnemyAndFire, LayerFixture::kFire}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawPlayfield, ShotsLieUnderEnemiesAndTheHebIsAddedOnTop) {
  auto run = MakeQuietRun();
  testing::PaintSprite(*run, 3, {0, 0, 90});    // shot, frame 2
  testing::PaintSprite(*run, 16, {100, 0, 0});  // enemy kind 12
  testing::PaintSprite(*run, 41, {0, 70, 0});   // HEB, frame 1
  // Shot 4 overlaps the enemy, so the missing blue at (10, 10) shows that the enemy covers it;
  // shot 0 stands clear and shows that shots are drawn. The HEB adds its green to the enemy's red
  // at (20, 20).
  run->game.Shots[4] = {8 * 64, 8 * 64, 0, 0, 1, 2, 0};
  run->game.Shots[0] = {0, 200 * 64, 0, 0, 1, 2, 0};
  run->game.Enemies[63] = {0, 0, 0, 0, 12, 0, 100};
  run->game.Shots[game::kHebSlot] = {16 * 64, 16 * 64, 0, 0, 40, 1, 0};
  DrawPlayfield(*run);
  EXPECT_EQ(PixelAt(*run, 2, 202), (Colour{0, 0, 90}));
  EXPECT_EQ(PixelAt(*run, 10, 10), (Colour{100, 0, 0}));
  EXPECT_EQ(PixelAt(*run, 20, 20), (Colour{100, 70, 0}));
}

// A HEB burst at row 10 over 32 frames: a band whose top row would lie above
// the screen is not drawn, so band 1 shows on the first two frames only, band 4
// on the first ten, band 5 once n <= 21, and band 6 on every frame.
TEST(DrawPlayfield, HebBlastBandsNearTheTopEdge) {
  auto run = MakeQuietRun();
  run->game.HebBlastY = 10;
  run->game.HebBlastTimer = 32;
  for (int32_t frame = 1; frame <= 32; ++frame) {
    testing::FillFrame(*run, kBlack);
    DrawPlayfield(*run);
    const int32_t n = 32 - frame;
    // The timer is decremented before drawing, so brightness follows n, the value after the call,
    // while k counts the frames since the start and sets the height of bands 1 to 4.
    const int32_t k = 32 - n;
    ASSERT_EQ(run->game.HebBlastTimer, n);
    // Rows that only one band reaches: band 1's top, band 4's top, band 5's bottom.
    // Later, row 10 is red only from bands 2 and 3 while their tops are on screen.
    if (frame <= 2) {
      EXPECT_EQ(PixelAt(*run, 7, 10 - 4 * k).R, 4 * n) << frame;
    } else {
      // Band 2 starts at row 10 - 3k and band 3 at 10 - 2k, so they last until k = 3 and k = 5. On
      // frame 3 both are there, each adding 4 x 29, which makes red 232.
      const int32_t redBands = (k <= 3 ? 1 : 0) + (k <= 5 ? 1 : 0);
      EXPECT_EQ(PixelAt(*run, 7, 10).R, redBands * 4 * n) << frame;
    }
    if (frame <= 10) {
      EXPECT_EQ(PixelAt(*run, 7, 10 - k).G, 4 * n) << frame;
    }
    // Band 5 is n rows high from row 10 - n / 2, so at n = 21 it covers rows 0 to 20. Band 4
    // cannot disturb the reading: it ends above this row while it is shown, and it is gone by
    // then.
    EXPECT_EQ(PixelAt(*run, 7, 9 + n - n / 2).G, n <= 21 ? 4 * n : 0) << frame;
    EXPECT_EQ(PixelAt(*run, 7, 10).B, 4 * n) << frame;
  }
  // A further call must leave the timer at 0 and draw nothing.
  testing::FillFrame(*run, kBlack);
  DrawPlayfield(*run);
  EXPECT_EQ(run->game.HebBlastTimer, 0);
  EXPECT_EQ(PixelAt(*run, 7, 10), kBlack);
}

TEST(DrawPlayfield, HebBlastBandsInTheMiddleCoverTheirRows) {
  auto run = MakeQuietRun();
  run->game.HebBlastY = 160;
  // Bands 1 to 3 reach 48, 36 and 24 rows either way from row 160, each adding 4 x 20 = 80. At row
  // 156 all three reds, both greens and the blue overlap, giving (240, 160, 80).
  run->game.HebBlastTimer = 21;  // n = 20, k = 12
  DrawPlayfield(*run);
  // Band 1 alone at its top row 112; all three red bands at 136; band 6 starts at 156.
  EXPECT_EQ(PixelAt(*run, 300, 111), kBlack);
  EXPECT_EQ(PixelAt(*run, 300, 112), (Colour{80, 0, 0}));
  EXPECT_EQ(PixelAt(*run, 300, 136), (Colour{240, 0, 0}));
  EXPECT_EQ(PixelAt(*run, 300, 156), (Colour{240, 160, 80}));
  EXPECT_EQ(PixelAt(*run, 300, 207), (Colour{80, 0, 0}));
  EXPECT_EQ(PixelAt(*run, 300, 208), kBlack);
}

struct GuideCase {
  const char* name;
  int32_t timer;
  bool playing;
  Colour lastVisible;  // pixel (168, 319), 310/320 of the way to the gun end
};

class AimingGuide : public ::testing::TestWithParam<GuideCase> {};

// Blue climbs from 64 at the pointer to 255 at the gun end, while red and green climb from 0. At
// step 310 of 320 that gives 64 + 191 x 310 / 320 = 249 and 255 x 310 / 320 = 247. Only the colour
// of the gun end depends on the timer.
TEST_P(AimingGuide, FadesTheGunEndThroughItsPhases) {
  const GuideCase& c = GetParam();
  auto run = MakeQuietRun();
  run->loop.Playing = c.playing;
  run->render.Display.BackgroundMode = render::BackgroundStyle::Clear;
  run->game.CursorGuideTimer = c.timer;
  run->loop.Input.MouseX = 160;  // the pointer's centre is (168, 8): a vertical line
  run->loop.Input.MouseY = 0;
  DrawPlayfield(*run);
  EXPECT_EQ(PixelAt(*run, 168, 319), c.lastVisible);
}

INSTANTIATE_TEST_SUITE_P(DrawPlayfield, AimingGuide,
                         ::testing::Values(GuideCase{"NotYet", 3072, true, kBlack},
                                           GuideCase{"WhiteAtFirst", 3071, true, {247, 247, 249}},
                                           GuideCase{"Cyan", 2048, true, {0, 247, 249}},
                                           GuideCase{"Magenta", 1024, true, {247, 0, 249}},
                                           GuideCase{"BlueAtTheEnd", 4, true, {0, 0, 249}},
                                           GuideCase{"Over", 0, true, kBlack},
                                           GuideCase{"OnlyWhilePlaying", 2048, false, kBlack}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawPlayfield, AimingGuideStartsDarkBlueAtThePointer) {
  auto run = MakeQuietRun();
  run->loop.Playing = true;
  run->game.CursorGuideTimer = 3071;
  run->loop.Input.MouseX = 160;
  run->loop.Input.MouseY = 0;
  DrawPlayfield(*run);
  // The pointer's own pixel is left out; the line begins one row below with step 0 of the
  // gradient, which makes row 319 step 310.
  EXPECT_EQ(PixelAt(*run, 168, 8), kBlack);
  EXPECT_EQ(PixelAt(*run, 168, 9), (Colour{0, 0, 64}));
}

struct WarningCase {
  int32_t timer;
  int32_t firstRow, lastRow;  // the red band; lastRow < firstRow for none
  bool texts;
};

class BossWarning : public ::testing::TestWithParam<WarningCase> {};

// The band opens downwards from row 128 by two rows a frame, 2 x (320 - timer), up to 64 rows:
// timer 300 gives rows 128 to 167. From timer 32 on it closes towards the middle with 2 x timer
// rows, so 10 leaves rows 150 to 169. Here the timer is the value before the call.
TEST_P(BossWarning, OpensShowsTheTextsAndCloses) {
  const WarningCase& c = GetParam();
  auto run = MakeQuietRun();
  testing::InstallMarkerFont(*run);
  run->game.BossWarningTimer = c.timer;
  DrawPlayfield(*run);
  EXPECT_EQ(run->game.BossWarningTimer, c.timer > 0 ? c.timer - 1 : c.timer);
  // Column 1 is left of all the texts, so it shows the plain band.
  for (int32_t y = 100; y < 200; ++y) {
    const bool inBand = y >= c.firstRow && y <= c.lastRow;
    const Colour expected = inBand ? Colour{255, 0, 0} : kBlack;
    ASSERT_EQ(PixelAt(*run, 1, y), expected) << "row " << y;
  }
  if (c.texts) {
    EXPECT_EQ(testing::ReadText(*run, 16, 17, 8), "warning!");
    EXPECT_EQ(testing::ReadText(*run, 9, 19, 22), "voq  is aproching fast");
    EXPECT_EQ(testing::ReadText(*run, 16, 22, 8), "warning!");
  } else {
    // The band is open at some of these timers, but pure red matches no marker, since every marker
    // has green of at least 65. The cells therefore read as undrawn.
    EXPECT_EQ(testing::ReadText(*run, 16, 17, 8), "________");
    EXPECT_EQ(testing::ReadText(*run, 9, 19, 22), std::string(22, '_'));
  }
}

INSTANTIATE_TEST_SUITE_P(
    DrawPlayfield, BossWarning,
    ::testing::Values(WarningCase{320, 128, 127, false}, WarningCase{300, 128, 167, false},
                      WarningCase{289, 128, 189, false}, WarningCase{288, 128, 191, false},
                      WarningCase{280, 128, 191, false}, WarningCase{279, 128, 191, true},
                      WarningCase{41, 128, 191, true}, WarningCase{40, 128, 191, false},
                      WarningCase{32, 128, 191, false}, WarningCase{31, 129, 190, false},
                      WarningCase{10, 150, 169, false}, WarningCase{1, 159, 160, false},
                      WarningCase{0, 0, -1, false}));

struct GlowCase {
  int32_t flash;
  int32_t topRow;  // first lit row at the bottom, or 320 for none
  int32_t red;
};

class ShieldGlow : public ::testing::TestWithParam<GlowCase> {};

// The glow starts at row 256 + 2 x flash with red 4 x flash, so a smaller flash is taller but
// darker: 28 gives row 312 and red 112, while 4 gives row 264 and red 16. From 32 upwards the
// first row would be off the screen.
TEST_P(ShieldGlow, RisesFromTheBottomEdge) {
  const GlowCase& c = GetParam();
  auto run = MakeQuietRun();
  run->game.ShieldFlash = c.flash;
  DrawPlayfield(*run);
  for (int32_t y = 250; y < 320; ++y) {
    const Colour expected = y >= c.topRow ? Colour{c.red, 0, 0} : kBlack;
    ASSERT_EQ(PixelAt(*run, 0, y), expected) << "row " << y;
    ASSERT_EQ(PixelAt(*run, 319, y), expected) << "row " << y;
  }
  EXPECT_EQ(run->game.ShieldFlash, c.flash) << "the playfield only reads the flash";
}

INSTANTIATE_TEST_SUITE_P(DrawPlayfield, ShieldGlow,
                         ::testing::Values(GlowCase{48, 320, 0}, GlowCase{33, 320, 0},
                                           GlowCase{32, 320, 0}, GlowCase{28, 312, 112},
                                           GlowCase{4, 264, 16}, GlowCase{1, 258, 4},
                                           GlowCase{0, 320, 0}));

TEST(DrawPlayfield, DrawsParticlesAndFloatingTexts) {
  auto run = MakeQuietRun();
  testing::PaintSheetPixel(*run, (55 % 32) * 8, (55 / 32) * 8, {255, 255, 255});  // 'x'
  SpawnFloatingText(*run, 40, 50, "x");
  Particle& p = run->effects.ParticleTable[3];
  // The particle is added to a frame that is still black, so its colour must come back unchanged.
  p = Particle{};
  p.X = p.Y = 30 * 64;
  p.Life = 5;
  p.Color = {1, 2, 3};
  DrawPlayfield(*run);
  EXPECT_EQ(PixelAt(*run, 30, 30), (Colour{1, 2, 3}));
  // The font pixel is white in the sheet, so the red of 64 shows that floating texts are tinted
  // when drawn.
  EXPECT_EQ(PixelAt(*run, 40, 50), (Colour{64, 255, 255}));
}

}  // namespace
}  // namespace voq::present
