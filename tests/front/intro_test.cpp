#include "front/intro.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "loop/main_loop.h"
#include "render/sprite_sheet.h"
#include "render/text.h"
#include "run.h"
#include "support/fake_platform.h"
#include "support/print_types.h"

namespace voq::front {
namespace {

constexpr int32_t kBandTop = 138;
constexpr int32_t kBandBottom = 182;
constexpr uint8_t kOutside = 33;  // what the frame holds before the intro draws

// The clean credit sits in text cells (9, 20) onwards: pixels 72.., rows 160..167.
constexpr int32_t kCreditX = 72;
constexpr int32_t kCreditY = 160;
constexpr int32_t kCreditWidth = 8 * 22;

// An intro about to run, over a frame of one grey and a sheet that is white
// everywhere, so each character of a text is a solid white 8x8 block.
struct IntroRig {
  IntroRig() {
    render::FillClampTable(run->render);
    base::SeedRandom(run->rng, 2024);
    run->render.SpriteSheet.fill(255);
    run->render.SpriteMask.fill(render::kMaskOpaque);
    render::IndexSpriteMask(run->render);
    run->render.BackBuffer.fill(kOutside);
    loop::AttachPlatform(*run, platform);
    run->loop.SceneId = loop::Scene::Intro;
  }

  void Frame() { loop::SceneDispatch(*run); }

  uint8_t Byte(int32_t x, int32_t y, int32_t channel) const {
    return run->render.BackBuffer[static_cast<size_t>(y * render::kScreenWidth + x) * 3 + channel];
  }

  // Whether every pixel of the clean credit's cells holds value in all channels.
  bool CreditIs(uint8_t value) const {
    for (int32_t y = kCreditY; y < kCreditY + 8; ++y) {
      for (int32_t x = kCreditX; x < kCreditX + kCreditWidth; ++x) {
        for (int32_t c = 0; c < 3; ++c) {
          if (Byte(x, y, c) != value) return false;
        }
      }
    }
    return true;
  }

  std::unique_ptr<Run> run = MakeRun();
  testing::FakePlatform platform;
};

TEST(Intro, TheRightButtonSkipsItBeforeAnythingIsDrawn) {
  for (const int32_t framesBefore : {0, 1, 250}) {
    IntroRig rig;
    for (int32_t i = 0; i < framesBefore; ++i)
      rig.Frame();
    const auto picture = rig.run->render.BackBuffer;
    rig.run->loop.Input.MouseRight = true;
    rig.Frame();
    EXPECT_EQ(rig.run->loop.SceneId, loop::Scene::Title) << framesBefore;
    EXPECT_EQ(rig.run->loop.SceneTick, 0) << framesBefore;
    EXPECT_EQ(rig.run->loop.SceneStep, 0) << framesBefore;
    EXPECT_TRUE(rig.run->render.BackBuffer == picture) << framesBefore;
  }
}

TEST(Intro, RunsFourHundredTicksInTheBandAloneAndHandsOverOnTheNext) {
  IntroRig rig;
  for (int32_t tick = 1; tick <= 400; ++tick) {
    rig.Frame();
    ASSERT_EQ(rig.run->loop.SceneId, loop::Scene::Intro) << tick;
    ASSERT_EQ(rig.run->loop.SceneTick, tick);
  }
  // The band ends black from tick 364 on; the rest keeps what it held, but for
  // the first pixel after the band, which the band blur reaches by its rule.
  auto frame = rig.run->render.BackBuffer;
  const size_t pastBand = static_cast<size_t>((kBandBottom + 1) * render::kScreenWidth) * 3;
  EXPECT_NE(frame[pastBand], kOutside);
  std::fill_n(frame.begin() + pastBand, 3, kOutside);
  for (int32_t y = 0; y < render::kScreenHeight; ++y) {
    const bool inBand = y >= kBandTop && y <= kBandBottom;
    const auto row = frame.begin() + y * render::kScreenWidth * 3;
    const uint8_t expected = inBand ? 0 : kOutside;
    EXPECT_TRUE(
        std::all_of(row, row + render::kScreenWidth * 3, [=](uint8_t b) { return b == expected; }))
        << "row " << y;
  }
  rig.Frame();
  EXPECT_EQ(rig.run->loop.SceneId, loop::Scene::Title);
  EXPECT_EQ(rig.run->loop.SceneTick, 0);
  EXPECT_EQ(rig.run->loop.SceneStep, 0);
  EXPECT_TRUE(rig.platform.log.empty()) << "the intro is silent";
}

// The clean credit is drawn last but for the fades, always in the same place,
// so its white cells show exactly how dark the band is at each tick.
TEST(Intro, FadesTheBandInOverSixtyFourTicksAndOutBefore364) {
  struct Case {
    int32_t tick;
    uint8_t credit;  // 255 less the darkening
  };
  const Case cases[] = {{1, 4},     {2, 8},     {63, 252},  {64, 255}, {200, 255},
                        {300, 255}, {301, 251}, {330, 135}, {363, 3}};
  IntroRig rig;
  size_t next = 0;
  for (int32_t tick = 1; tick <= 363 && next < std::size(cases); ++tick) {
    rig.Frame();
    if (tick != cases[next].tick) continue;
    EXPECT_TRUE(rig.CreditIs(cases[next].credit)) << "tick " << tick;
    ++next;
  }
  EXPECT_EQ(next, std::size(cases));
}

TEST(Intro, CreditLinesShareTheStudioAndDifferOnlyInTheYear) {
  EXPECT_EQ(IntroCredit2001.size(), 22u);
  EXPECT_EQ(IntroCredit2001.substr(0, 18), IntroCredit2002.substr(0, 18));
  EXPECT_EQ(IntroCredit2001.substr(15, 7), "   2001");
  EXPECT_EQ(IntroCredit2002.substr(15, 7), "   2002");
  for (const char c : IntroCredit2001) {
    EXPECT_NE(render::FontGlyphs[static_cast<uint8_t>(c)], 0) << "the font lacks '" << c << "'";
  }
}

}  // namespace
}  // namespace voq::front
