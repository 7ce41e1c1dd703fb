#include "present/ending.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/effect_tables.h"
#include "frame_fixture.h"
#include "front/intro.h"
#include "front/title.h"
#include "render/text.h"
#include "support/fake_platform.h"
#include "support/print_types.h"

namespace voq::present {
namespace {

using namespace effects;  // the tables these scenes spawn into

using testing::Colour;
using testing::PixelAt;

constexpr Colour kWhite{255, 255, 255};

class EndingTest : public ::testing::Test {
 protected:
  EndingTest() { Reset(); }

  // A fresh run in the ending, with a font of solid white cells so that each
  // character covers its 8x8 box (the blank stays empty).
  void Reset() {
    run = testing::MakeFrameRun();
    loop::AttachPlatform(*run, platform);
    run->loop.SceneId = loop::Scene::Ending;
    for (int32_t g = 1; g < 63; ++g) {
      for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x)
          testing::PaintSheetPixel(*run, (g % 32) * 8 + x, (g / 32) * 8 + y, kWhite);
      }
    }
  }

  void Tick(int32_t t) {
    run->loop.SceneTick = t;
    EndingStep(*run);
  }

  int32_t CountParticles() {
    return static_cast<int32_t>(std::count_if(run->effects.ParticleTable.begin(),
                                              run->effects.ParticleTable.end(),
                                              [](const Particle& p) { return p.Life > 0; }));
  }

  std::unique_ptr<voq::Run> run;  // spelled out: Test has a Run() of its own
  testing::FakePlatform platform;
};

TEST(CreditLinesTest, FixedLinesStandAsTheyAreAndTheRestIsOurs) {
  const std::pair<size_t, std::string_view> fixed[] = {
      {0, "     V   O   Q"},
      {1, "planner"},
      {2, "programer"},
      {4, "test player"},
      {10, "   "},
      {11, "special thanks to"},
      {13, "  "},
      {14, "thank you for your playing"},
  };
  for (const auto& [i, text] : fixed)
    EXPECT_EQ(CreditLines[i], text) << "line " << i;
  for (const size_t i : {3u, 5u, 6u, 7u, 8u, 9u, 12u}) {
    const std::string_view line = CreditLines[i];
    ASSERT_GT(line.size(), 2u) << "line " << i;
    EXPECT_EQ(line.substr(0, 2), "  ") << "line " << i;
    EXPECT_NE(line[2], ' ') << "line " << i;  // two leading blanks, no more
  }
  // The closing credit names the studio of the intro and the title menu.
  const std::string_view closing = CreditLines[15];
  EXPECT_EQ(closing.size(), 21u);
  EXPECT_TRUE(closing.starts_with(front::kMakerCredit));
  EXPECT_TRUE(closing.ends_with("2002"));
  EXPECT_NE(front::TitleCredit.find(front::kMakerCredit), std::string_view::npos);
  for (const std::string_view line : CreditLines) {
    EXPECT_LE(80 + 8 * static_cast<int32_t>(line.size()), 320) << line;  // fits from column 80
    for (const char c : line)
      EXPECT_TRUE(c == ' ' || render::FontGlyphs[static_cast<uint8_t>(c)] != 0) << line;
  }
}

TEST_F(EndingTest, LinesRiseOnePixelATickAndFadeAtBothEnds) {
  struct Case {
    int32_t tick, x, row;
    int32_t brightness;  // -1: nothing there
  };
  const Case cases[] = {
      {367, 120, 64, 255},  // line 0's "v" (five blanks in) in the clear middle
      {368, 120, 63, 252},  // fading out near the top: 4 x row
      {429, 120, 2, 8},     // its last tick, on row 2
      {430, 120, 1, -1},    // gone
      {500, 80, 211, 255},  // lines 1 and 2 entered 32 ticks apart: 32 rows apart
      {500, 80, 243, 255}, {500, 80, 227, -1},
  };
  for (const Case& c : cases) {
    Tick(c.tick);
    const Colour expected =
        c.brightness < 0 ? testing::kBlack : Colour{c.brightness, c.brightness, c.brightness};
    EXPECT_EQ(PixelAt(*run, c.x, c.row), expected) << "tick " << c.tick << " row " << c.row;
  }
}

TEST_F(EndingTest, FirstLineEntersAtTick120AtTheBottom) {
  const auto litRows = [&](int32_t from, int32_t to) {
    int32_t lit = 0;
    for (int32_t y = from; y <= to; ++y) {
      for (int32_t x = 0; x < 320; ++x)
        lit += PixelAt(*run, x, y) != testing::kBlack;
    }
    return lit;
  };
  Tick(119);
  EXPECT_EQ(litRows(0, 319), 0);
  Tick(120);
  EXPECT_GT(litRows(310, 319), 0);
  EXPECT_EQ(litRows(0, 308), 0);
}

TEST_F(EndingTest, ALineThrowsOffSparksOnlyWhileItCrossesRow256) {
  struct Case {
    int32_t row, particleMode;
    bool sparks;
  };
  const Case cases[] = {
      {257, 1, false}, {256, 1, true},  {252, 1, true},
      {249, 1, true},  {248, 1, false}, {256, 0, false},
  };
  for (const Case& c : cases) {
    Reset();
    run->render.Display.ParticleMode = render::ParticleStyle{c.particleMode};
    Tick(400 + 311 - c.row);  // line 1, "planner", at that row
    int32_t white = 0;        // columns where the line left row 256 at full blue
    for (int32_t x = 0; x < 320; ++x)
      white += PixelAt(*run, x, 256).B == 255;
    EXPECT_EQ(CountParticles(), c.sparks ? 3 * white : 0) << "row " << c.row;
    if (c.sparks) {
      EXPECT_EQ(white, 7 * 8) << "row " << c.row;  // under the seven letters
    }
  }
}

TEST_F(EndingTest, MistBelowRow256BlursTheRisingLine) {
  Tick(430);  // line 1 on row 281: the blur lifts some of its light onto row 280
  EXPECT_GT(PixelAt(*run, 84, 280).R, 0);
  Tick(600);  // on row 111 it stands sharp
  EXPECT_EQ(PixelAt(*run, 84, 110), testing::kBlack);
  EXPECT_EQ(PixelAt(*run, 84, 111), kWhite);
}

TEST_F(EndingTest, LeftButtonPaintsGlowsDuringTheRollOnly) {
  struct Case {
    int32_t tick, frameCounter;
    bool held;
    int32_t kind;  // -1: no glow
  };
  const Case cases[] = {
      {100, 4, true, 12},  {100, 5, true, 13},  {100, 4, false, -1},
      {1852, 7, true, 13}, {1853, 4, true, -1}, {2100, 4, true, -1},
  };
  for (const Case& c : cases) {
    ClearEffects(*run);
    run->loop.FrameCounter = c.frameCounter;
    run->loop.Input.MouseLeft = c.held;
    run->loop.Input.MouseX = 100;
    run->loop.Input.MouseY = 50;
    Tick(c.tick);
    const EffectSlot& glow = run->effects.EffectTable[0];
    EXPECT_EQ(glow.Kind, c.kind) << "tick " << c.tick;
    if (c.kind != -1) {
      EXPECT_EQ(glow.X, (100 + 16) * 64 - 1024);  // centred on the pointer
      EXPECT_EQ(glow.Y, (50 + 16) * 64 - 1024);
      EXPECT_EQ(glow.Speed, 0);
    }
  }
}

TEST_F(EndingTest, RightButtonGoesStraightToTheReportAtAnyTick) {
  run->musicFiles[8] = "/game/musivoqE.wav";
  for (const int32_t tick : {1, 700, 2100}) {
    testing::FillFrame(*run, {1, 2, 3});
    run->loop.Input.MouseRight = true;
    run->loop.SceneId = loop::Scene::Ending;
    Tick(tick);
    EXPECT_EQ(run->loop.SceneId, loop::Scene::AllClearReport) << "tick " << tick;
    EXPECT_EQ(run->loop.SceneTick, 0);
    EXPECT_EQ(PixelAt(*run, 80, 160), (Colour{1, 2, 3})) << "tick " << tick;
    EXPECT_TRUE(platform.log.empty()) << "tick " << tick;  // not even the music
  }
}

TEST_F(EndingTest, FirstTickFreesTheFieldKeepsTheSparksAndStartsTheEndingMusic) {
  for (const bool haveFile : {true, false}) {
    run->musicFiles[8] = haveFile ? "/game/musivoqE.wav" : "";
    platform.log.clear();
    for (auto& e : run->game.Enemies)
      e.Kind = 5;
    for (auto& s : run->game.Shots)
      s.Kind = 1;
    for (auto& e : run->effects.EffectTable)
      e = {0, 0, 0, 0, 30, 0, 256, 256};
    run->effects.ParticleTable[500] = {6400, 6400, 0, 0, 0, 0, 50, 0, {}, {}, {200, 0, 0}, 0, 0, 1};
    Tick(1);
    for (const auto& e : run->game.Enemies)
      EXPECT_EQ(e.Kind, -1);
    for (const auto& s : run->game.Shots)
      EXPECT_EQ(s.Kind, -1);
    for (const auto& e : run->effects.EffectTable)
      EXPECT_EQ(e.Kind, -1);
    EXPECT_EQ(run->effects.ParticleTable[500].Life, 49);  // still flying
    const std::vector<std::string> music =
        haveFile ? std::vector<std::string>{"music stop", "file /game/musivoqE.wav loop"}
                 : std::vector<std::string>{};
    EXPECT_EQ(platform.log, music);
  }
}

TEST_F(EndingTest, ClosingLineShakesInFireThenMeltsAway) {
  Tick(1900);  // alone in the middle, white over its reddish shadow
  EXPECT_EQ(PixelAt(*run, 80, 160), kWhite);
  EXPECT_EQ(PixelAt(*run, 80 + 8 * 21, 160), testing::kBlack);  // 21 characters wide
  EXPECT_EQ(PixelAt(*run, 80 + 8 * 21, 162), (Colour{255, 128, 128}));

  testing::FillFrame(*run, {0, 0, 50});  // the picture is kept from here on
  Tick(2005);
  EXPECT_EQ(PixelAt(*run, 5, 100), (Colour{0, 0, 50}));  // outside the fire band
  EXPECT_EQ(PixelAt(*run, 5, 170).B, 48);                // the fire eats the blue
  EXPECT_EQ(PixelAt(*run, 80, 160), kWhite);

  testing::FillFrame(*run, testing::kBlack);
  testing::SetPixel(*run, 100, 170, {200, 200, 200});
  testing::SetPixel(*run, 100, 140, {200, 200, 200});
  Tick(2100);
  EXPECT_GT(PixelAt(*run, 100, 169).R, 0);  // spread by the blur
  EXPECT_EQ(PixelAt(*run, 100, 140), (Colour{200, 200, 200}));
  EXPECT_EQ(PixelAt(*run, 80, 160), testing::kBlack);  // nothing is redrawn
}

TEST_F(EndingTest, WholeSceneEndsAfterTick2200AndLeavesShortTrails) {
  run->render.Display.TrailSetting = 64;
  int32_t t = 0;
  while (run->loop.SceneId == loop::Scene::Ending && t < 3000)
    Tick(++t);
  EXPECT_EQ(t, 2201);
  EXPECT_EQ(run->loop.SceneId, loop::Scene::AllClearReport);
  EXPECT_EQ(run->loop.SceneTick, 0);
  EXPECT_EQ(run->render.Display.TrailSetting, 4);
}

}  // namespace
}  // namespace voq::present
