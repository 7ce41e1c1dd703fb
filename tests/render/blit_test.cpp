#include "render/blit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/random.h"
#include "render/sprite_rects.h"
#include "render/sprite_sheet.h"
#include "render_fixture.h"

namespace voq::render {
namespace {

using base::Random;
using base::Rng;
using base::SeedRandom;

using testing::DrawnArea;
using testing::FindDrawn;
using testing::kBlack;
using testing::MakeRenderer;
using testing::PaintCoordinateSheet;
using testing::PaintSheet;
using testing::PaintSheetRect;
using testing::PixelAt;
using testing::Rgb;
using testing::ScreenIndex;
using testing::SetPixel;

// --- The sheet copies' clipping, identical for the three of them ---

using SheetCopy =
    std::function<void(RenderState&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>;

struct NamedCopy {
  const char* name;
  SheetCopy copy;
};

const NamedCopy kSheetCopies[] = {
    {"BlitMasked", BlitMasked},
    {"BlitAdd", BlitAdd},
    {"BlitAddMaskRGB",
     [](RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy) {
       BlitAddMaskRGB(r, sx, sy, w, h, dx, dy, 0xFF, 0xFF, 0xFF);
     }},
};

struct ClipCase {
  const char* name;
  int32_t dx, dy;
  int32_t left, top, right, bottom;  // expected drawn pixels; right < left for none
};

const ClipCase kClipCases[] = {
    {"Inside", 100, 50, 100, 50, 115, 65},        {"LeftEdgeCut", -8, 50, 0, 50, 7, 65},
    {"LeftEdgeOneColumn", -15, 50, 0, 50, 0, 65}, {"LeftEdgeGone", -16, 50, 0, 0, -1, -1},
    {"RightEdgeCut", 312, 50, 312, 50, 319, 65},  {"RightEdgeOneColumn", 319, 50, 319, 50, 319, 65},
    {"RightEdgeGone", 320, 50, 0, 0, -1, -1},     {"TopEdgeCut", 100, -8, 100, 0, 115, 7},
    {"TopEdgeGone", 100, -16, 0, 0, -1, -1},      {"BottomEdgeCut", 100, 312, 100, 312, 115, 319},
    {"BottomEdgeGone", 100, 320, 0, 0, -1, -1},   {"CornerCut", -4, 316, 0, 316, 11, 319},
    {"FarAway", INT_MIN, INT_MAX, 0, 0, -1, -1},
};

// Checks that exactly the solid rectangle from (left, top) to (right, bottom)
// was drawn; right < left asks for nothing at all.
void ExpectSolidArea(const DrawnArea& area, int32_t left, int32_t top, int32_t right,
                     int32_t bottom) {
  if (right < left) {
    EXPECT_TRUE(area.Empty());
    return;
  }
  EXPECT_EQ(area.Left, left);
  EXPECT_EQ(area.Top, top);
  EXPECT_EQ(area.Right, right);
  EXPECT_EQ(area.Bottom, bottom);
  EXPECT_EQ(area.Count, area.Width() * area.Height());
}

class SheetCopyClipping : public ::testing::TestWithParam<std::tuple<NamedCopy, ClipCase>> {};

TEST_P(SheetCopyClipping, DrawsOnlyTheVisiblePartFromTheMatchingSource) {
  const auto& [copy, c] = GetParam();
  auto r = MakeRenderer();
  PaintCoordinateSheet(*r);
  constexpr int32_t kSx = 16, kSy = 32, kSize = 16;
  copy.copy(*r, kSx, kSy, kSize, kSize, c.dx, c.dy);

  const DrawnArea area = FindDrawn(*r);
  ExpectSolidArea(area, c.left, c.top, c.right, c.bottom);
  for (int32_t y = area.Top; y <= area.Bottom; ++y) {
    for (int32_t x = area.Left; x <= area.Right; ++x) {
      ASSERT_EQ(PixelAt(*r, x, y), (Rgb{kSx + x - c.dx, kSy + y - c.dy, 1})) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllEdges, SheetCopyClipping,
                         ::testing::Combine(::testing::ValuesIn(kSheetCopies),
                                            ::testing::ValuesIn(kClipCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

TEST(SheetCopies, ZeroSizedRectanglesDrawNothing) {
  for (const NamedCopy& copy : kSheetCopies) {
    auto r = MakeRenderer();
    PaintCoordinateSheet(*r);
    copy.copy(*r, 0, 0, 0, 16, 10, 10);
    copy.copy(*r, 0, 0, 16, 0, 10, 10);
    copy.copy(*r, 0, 0, -5, 16, 10, 10);
    EXPECT_TRUE(FindDrawn(*r).Empty()) << copy.name;
  }
}

// --- The copies' rules ---

struct PixelRuleCase {
  const char* name;
  Rgb sheet, screen, expected;
};

void ExpectCopyRule(const SheetCopy& copy, const PixelRuleCase& c) {
  auto r = MakeRenderer();
  PaintSheet(*r, 3, 4, c.sheet);
  SetPixel(*r, 20, 30, c.screen);
  copy(*r, 3, 4, 1, 1, 20, 30);
  EXPECT_EQ(PixelAt(*r, 20, 30), c.expected) << c.name;
}

TEST(BlitMasked, CopiesEveryColourButPureBlack) {
  const PixelRuleCase cases[] = {
      {"OpaqueReplaces", {10, 20, 30}, {200, 200, 200}, {10, 20, 30}},
      {"NearBlackIsOpaque", {1, 1, 1}, {200, 200, 200}, {1, 1, 1}},
      {"OneChannelIsEnough", {0, 0, 1}, {200, 200, 200}, {0, 0, 1}},
      {"PureBlackIsTransparent", {0, 0, 0}, {200, 100, 50}, {200, 100, 50}},
  };
  for (const auto& c : cases)
    ExpectCopyRule(BlitMasked, c);
}

// A renderer whose frame is noise, to draw over.
std::unique_ptr<RenderState> MakeNoisyPicture(Rng& rng) {
  auto picture = MakeRenderer();
  for (uint8_t& v : picture->BackBuffer)
    v = static_cast<uint8_t>(Random(rng, 256));
  return picture;
}

// A sheet copy as written in the design: clip, then pixel by pixel and byte
// by byte, rule(screen byte, sheet byte, channel, SpriteMask entry).
template <typename ByteRule>
void ReferenceSheetCopy(RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                        int32_t dy, ByteRule rule) {
  if (dx > 319 || dy > 319) return;
  int32_t columns = std::min(w, 320 - dx), rows = std::min(h, 320 - dy), skipX = 0, skipY = 0;
  if (dx < 0) {
    if (w + dx <= 0) return;
    columns = w + dx;
    skipX = -dx;
  }
  if (dy < 0) {
    if (h + dy <= 0) return;
    rows = h + dy;
    skipY = -dy;
  }
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t c = 0; c < columns; ++c) {
      const auto at = static_cast<size_t>((sy + skipY + row) * kSheetWidth + sx + skipX + c);
      uint8_t* screen = &r.BackBuffer[ScreenIndex(dx + skipX + c, dy + skipY + row)];
      for (int32_t channel = 0; channel < 3; ++channel) {
        uint8_t& b = screen[channel];
        b = rule(b, r.SpriteSheet[at * 3 + static_cast<size_t>(channel)], channel,
                 r.SpriteMask[at]);
      }
    }
  }
}

uint8_t AddClamped(uint8_t screen, uint8_t sheet) {
  return static_cast<uint8_t>(std::min(255, screen + sheet));
}

// A sheet of patches: solid colour, pure black, and noise with black holes of
// every length, so rows hold long runs, short runs and lone pixels.
void PaintPatchworkSheet(RenderState& r, Rng& rng) {
  for (int32_t y = 0; y < kSheetHeight; ++y) {
    for (int32_t x = 0; x < kSheetWidth; ++x) {
      const int32_t patch = (x / 24 + y / 20 * 3) % 4;
      const bool black =
          patch == 0 || (patch == 1 && Random(rng, 3) == 0) || (patch == 2 && Random(rng, 9) == 0);
      const Rgb solid{x, y, 1 + patch};
      const Rgb noise{Random(rng, 256), Random(rng, 256), 1 + Random(rng, 255)};
      PaintSheet(r, x, y, black ? kBlack : patch == 3 ? solid : noise);
    }
  }
}

struct SheetCopyRule {
  const char* name;
  SheetCopy copy;
  std::function<uint8_t(uint8_t, uint8_t, int32_t, uint8_t)> rule;
};

// The three copies with their rules, the masks of BlitAddMaskRGB in storage
// order (blue, green, red).
const SheetCopyRule kSheetCopyRules[] = {
    {"BlitMasked", BlitMasked,
     [](uint8_t screen, uint8_t sheet, int32_t, uint8_t mask) {
       return mask == kMaskOpaque ? sheet : screen;
     }},
    {"BlitAdd", BlitAdd,
     [](uint8_t screen, uint8_t sheet, int32_t, uint8_t) { return AddClamped(screen, sheet); }},
    {"BlitAddMaskRGB",
     [](RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy) {
       BlitAddMaskRGB(r, sx, sy, w, h, dx, dy, 0xFF, 0x80, 0x3C);
     },
     [](uint8_t screen, uint8_t sheet, int32_t channel, uint8_t) {
       constexpr uint8_t kMasks[3] = {0x3C, 0x80, 0xFF};
       return sheet == 0 ? screen
                         : static_cast<uint8_t>(AddClamped(screen, sheet) & kMasks[channel]);
     }},
};

// Rectangles of every width from one pixel to the boss's and wider, anywhere
// on and off screen and cut at each edge, over a noisy picture, for each copy.
TEST(SheetCopies, MatchTheirPlainRulesAtAnySizeAndPosition) {
  Rng rng;
  SeedRandom(rng, 606);
  auto picture = MakeNoisyPicture(rng);
  PaintPatchworkSheet(*picture, rng);
  auto drawn = MakeRenderer(), expected = MakeRenderer();
  drawn->SpriteSheet = expected->SpriteSheet = picture->SpriteSheet;
  drawn->SpriteMask = expected->SpriteMask = picture->SpriteMask;
  drawn->SheetRuns = picture->SheetRuns;
  drawn->SpriteOpaqueBytes = picture->SpriteOpaqueBytes;
  for (const SheetCopyRule& c : kSheetCopyRules) {
    for (int32_t n = 0; n < 1500; ++n) {
      const int32_t w = 1 + Random(rng, n % 4 == 0 ? 160 : 40), h = 1 + Random(rng, 100);
      const int32_t sx = Random(rng, kSheetWidth - w + 1), sy = Random(rng, kSheetHeight - h + 1);
      // Half the copies start within a rectangle of an edge, so every cut is met.
      const auto near = [&](int32_t size) {
        return n % 2 == 0 ? Random(rng, 320 + 2 * size) - size
                          : (Random(rng, 2) == 0 ? -size : 320 - size) + Random(rng, 2 * size);
      };
      const int32_t x = near(w), y = near(h);
      drawn->BackBuffer = expected->BackBuffer = picture->BackBuffer;
      c.copy(*drawn, sx, sy, w, h, x, y);
      ReferenceSheetCopy(*expected, sx, sy, w, h, x, y, c.rule);
      ASSERT_EQ(drawn->BackBuffer, expected->BackBuffer)
          << c.name << " " << w << "x" << h << " from " << sx << "," << sy << " at " << x << ","
          << y;
    }
  }
}

// The fills as written in the design: no cut at the left and top edges, so a
// rectangle starting off screen draws nothing; rule(screen byte, colour byte).
template <typename ByteRule>
void ReferenceFill(RenderState& r, int32_t x, int32_t y, int32_t w, int32_t h, const Rgb& colour,
                   ByteRule rule) {
  if (x < 0 || y < 0 || x > 319 || y > 319) return;
  const uint8_t bytes[3] = {static_cast<uint8_t>(colour.B), static_cast<uint8_t>(colour.G),
                            static_cast<uint8_t>(colour.R)};
  for (int32_t row = y; row < std::min(y + h, 320); ++row) {
    for (int32_t column = x; column < std::min(x + w, 320); ++column) {
      uint8_t* screen = &r.BackBuffer[ScreenIndex(column, row)];
      for (int32_t channel = 0; channel < 3; ++channel)
        screen[channel] = rule(screen[channel], bytes[channel]);
    }
  }
}

// Fills and shades of every size and colour, on and off screen, over noise.
TEST(Fills, MatchTheirPlainRulesAtAnySizeAndPosition) {
  struct FillRule {
    const char* name;
    std::function<void(RenderState&, int32_t, int32_t, int32_t, int32_t, const Rgb&)> fill;
    std::function<uint8_t(uint8_t, uint8_t)> rule;
  };
  const FillRule rules[] = {
      {"FillRect",
       [](RenderState& r, int32_t x, int32_t y, int32_t w, int32_t h, const Rgb& c) {
         FillRect(r, x, y, w, h, c.R, c.G, c.B, false);
       },
       [](uint8_t, uint8_t colour) { return colour; }},
      {"FillRectAdditive",
       [](RenderState& r, int32_t x, int32_t y, int32_t w, int32_t h, const Rgb& c) {
         FillRect(r, x, y, w, h, c.R, c.G, c.B, true);
       },
       AddClamped},
      {"ShadeRectDarker",
       [](RenderState& r, int32_t x, int32_t y, int32_t w, int32_t h, const Rgb& c) {
         ShadeRect(r, x, y, w, h, c.R, c.G, c.B, false);
       },
       [](uint8_t screen, uint8_t colour) {
         return static_cast<uint8_t>(std::max(0, screen - colour));
       }},
  };
  Rng rng;
  SeedRandom(rng, 707);
  auto picture = MakeNoisyPicture(rng);
  auto drawn = MakeRenderer(), expected = MakeRenderer();
  for (const FillRule& f : rules) {
    for (int32_t n = 0; n < 400; ++n) {
      const int32_t w = 1 + Random(rng, 340), h = 1 + Random(rng, 60);
      const int32_t x = Random(rng, 360) - 20, y = Random(rng, 360) - 20;
      const Rgb colour{Random(rng, 256), Random(rng, 256), Random(rng, 256)};
      drawn->BackBuffer = expected->BackBuffer = picture->BackBuffer;
      f.fill(*drawn, x, y, w, h, colour);
      ReferenceFill(*expected, x, y, w, h, colour, f.rule);
      ASSERT_EQ(drawn->BackBuffer, expected->BackBuffer)
          << f.name << " " << w << "x" << h << " at " << x << "," << y << " in " << colour;
    }
  }
}

TEST(BlitAdd, AddsEachChannelWithSaturation) {
  const PixelRuleCase cases[] = {
      {"Saturates", {200, 200, 200}, {100, 0, 255}, {255, 200, 255}},
      {"BlackAddsNothing", {0, 0, 0}, {7, 8, 9}, {7, 8, 9}},
      {"ExactlyFull", {128, 1, 0}, {127, 254, 0}, {255, 255, 0}},
  };
  for (const auto& c : cases)
    ExpectCopyRule(BlitAdd, c);
}

TEST(BlitAddMaskRGB, AddsThenMasksEachNonZeroChannel) {
  struct Case {
    const char* name;
    Rgb sheet, screen;
    uint8_t maskR, maskG, maskB;
    Rgb expected;
  };
  const Case cases[] = {
      {"WhiteThroughMasks", {255, 255, 255}, {0, 0, 0}, 0xFF, 0x80, 0x40, {255, 128, 64}},
      {"BlackLeavesScreenEvenUnderZeroMask", {0, 0, 0}, {90, 90, 90}, 0, 0, 0, {90, 90, 90}},
      {"ZeroChannelLeftAlone", {0, 50, 0}, {10, 10, 10}, 0, 0, 0, {10, 0, 10}},
      {"SaturatedThenHalfMask",
       {200, 200, 200},
       {100, 100, 100},
       0x80,
       0x80,
       0x80,
       {128, 128, 128}},
      {"BelowHalfMaskGoesDark", {40, 40, 40}, {60, 60, 60}, 0x80, 0x80, 0x80, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto r = MakeRenderer();
    PaintSheet(*r, 3, 4, c.sheet);
    SetPixel(*r, 20, 30, c.screen);
    BlitAddMaskRGB(*r, 3, 4, 1, 1, 20, 30, c.maskR, c.maskG, c.maskB);
    EXPECT_EQ(PixelAt(*r, 20, 30), c.expected) << c.name;
  }
}

// --- The scaled copy ---

TEST(BlitAddScaled, DoubleScaleMakesTwoByTwoBlocksCentredOnTheUnscaledPicture) {
  auto r = MakeRenderer();
  PaintCoordinateSheet(*r);
  BlitAddScaled(*r, 64, 112, 32, 32, 100, 100, 64, 64);
  const DrawnArea area = FindDrawn(*r);
  EXPECT_EQ(area.Left, 84);
  EXPECT_EQ(area.Top, 84);
  EXPECT_EQ(area.Width(), 64);
  EXPECT_EQ(area.Height(), 64);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      ASSERT_EQ(PixelAt(*r, 84 + x, 84 + y), (Rgb{64 + x / 2, 112 + y / 2, 1}));
    }
  }
}

TEST(BlitAddScaled, LargestScaleCoversThreeHundredAndFourPixels) {
  auto r = MakeRenderer();
  PaintCoordinateSheet(*r);
  const int32_t size = 32 * 2436 / 256;  // 304
  BlitAddScaled(*r, 64, 112, 32, 32, 144, 144, size, size);
  const DrawnArea area = FindDrawn(*r);
  EXPECT_EQ(area.Left, 144 - (304 - 32) / 2);
  EXPECT_EQ(area.Width(), 304);
  EXPECT_EQ(area.Height(), 304);
  EXPECT_EQ(PixelAt(*r, area.Right, area.Bottom), (Rgb{64 + 31, 112 + 31, 1}));
}

TEST(BlitAddScaled, CutEdgesSkipTheirShareOfTheSource) {
  auto r = MakeRenderer();
  PaintCoordinateSheet(*r);
  // 32 wide at double size placed at x = 0: centred 16 pixels off the left
  // edge, so the first visible column shows source column 16 * 128 div 256 = 8.
  BlitAddScaled(*r, 64, 112, 32, 32, 0, 0, 64, 64);
  const DrawnArea area = FindDrawn(*r);
  EXPECT_EQ(area.Left, 0);
  EXPECT_EQ(area.Top, 0);
  EXPECT_EQ(area.Width(), 48);
  EXPECT_EQ(area.Height(), 48);
  EXPECT_EQ(PixelAt(*r, 0, 0), (Rgb{64 + 8, 112 + 8, 1}));
  EXPECT_EQ(PixelAt(*r, 1, 1), (Rgb{64 + 8, 112 + 8, 1}));
  EXPECT_EQ(PixelAt(*r, 2, 0), (Rgb{64 + 9, 112 + 8, 1}));
}

TEST(BlitAddScaled, EarlyTestsUseTheUnscaledPosition) {
  struct Case {
    const char* name;
    int32_t srcW, x, y, dstW, dstH;
  };
  // Each of these would cover visible pixels once centred, but the position
  // test before centring rejects it.
  const Case cases[] = {
      {"RightOfScreen", 32, 320, 100, 64, 64},
      {"BelowScreen", 32, 100, 320, 64, 64},
      {"ShrunkLeftOfScreen", 32, -16, 100, 16, 16},
      {"ShrunkAboveScreen", 32, 100, -16, 16, 16},
  };
  for (const Case& c : cases) {
    auto r = MakeRenderer();
    PaintCoordinateSheet(*r);
    BlitAddScaled(*r, 64, 112, c.srcW, 32, c.x, c.y, c.dstW, c.dstH);
    EXPECT_TRUE(FindDrawn(*r).Empty()) << c.name;
  }
}

TEST(BlitAddScaled, StepRoundsHalfwayToEven) {
  auto r = MakeRenderer();
  PaintCoordinateSheet(*r);
  // 5 source columns over 512: 2.5 steps of 1/256, rounded to 2 (not 3).
  // Centred at x = 253 the picture starts at column 0.
  BlitAddScaled(*r, 10, 20, 5, 1, 253, 40, 512, 1);
  EXPECT_EQ(PixelAt(*r, 0, 40).R, 10);
  EXPECT_EQ(PixelAt(*r, 86, 40).R, 10);  // a step of 3 would show column 11 here
  EXPECT_EQ(PixelAt(*r, 127, 40).R, 10);
  EXPECT_EQ(PixelAt(*r, 128, 40).R, 11);
  EXPECT_EQ(PixelAt(*r, 319, 40).R, 12);
}

TEST(BlitAddScaled, AddsWithSaturation) {
  auto r = MakeRenderer();
  PaintSheetRect(*r, 0, 16, 4, 4, {200, 0, 10});
  testing::FillScreen(*r, {100, 5, 0});
  BlitAddScaled(*r, 0, 16, 4, 4, 50, 50, 8, 8);
  EXPECT_EQ(PixelAt(*r, 48, 48), (Rgb{255, 5, 10}));
  EXPECT_EQ(PixelAt(*r, 47, 48), (Rgb{100, 5, 0}));
}

// The stretched copy as written in the design, pixel by pixel with no shortcuts.
void ReferenceBlitAddScaled(RenderState& r, int32_t sx, int32_t sy, int32_t srcW, int32_t srcH,
                            int32_t x, int32_t y, int32_t dstW, int32_t dstH) {
  if (x > 319 || y > 319 || dstW + x <= 0 || dstH + y <= 0) return;
  if (dstW <= 0 || dstH <= 0) return;  // shrunk to nothing
  const auto step = [](int32_t from, int32_t to) {
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(from) / to * 256));
  };
  const int32_t stepX = step(srcW, dstW), stepY = step(srcH, dstH);
  const int32_t left = x - (dstW - srcW) / 2, top = y - (dstH - srcH) / 2;
  const int32_t skipX = std::max(0, -left), skipY = std::max(0, -top);
  for (int32_t row = 0; top + skipY + row < std::min(top + dstH, 320); ++row) {
    for (int32_t c = 0; left + skipX + c < std::min(left + dstW, 320); ++c) {
      const int32_t u = sx + skipX * stepX / 256 + c * stepX / 256;
      const int32_t v = sy + skipY * stepY / 256 + row * stepY / 256;
      if (u >= kSheetWidth || v >= kSheetHeight) continue;  // past the sheet: nothing to add
      const size_t at = static_cast<size_t>(v * kSheetWidth + u) * 3;
      const Rgb add{r.SpriteSheet[at + 2], r.SpriteSheet[at + 1], r.SpriteSheet[at]};
      const int32_t px = left + skipX + c, py = top + skipY + row;
      const Rgb under = PixelAt(r, px, py);
      SetPixel(r, px, py,
               {std::min(255, under.R + add.R), std::min(255, under.G + add.G),
                std::min(255, under.B + add.B)});
    }
  }
}

// Paints the whole sheet: black where black(x, y) says, else a random colour
// whose channels are each 0 one time in zeroOneIn.
template <typename Black>
void PaintNoisySheet(RenderState& r, Rng& rng, int32_t zeroOneIn, Black black) {
  const auto channel = [&] { return Random(rng, zeroOneIn) == 0 ? 0 : Random(rng, 256); };
  for (int32_t y = 0; y < kSheetHeight; ++y) {
    for (int32_t x = 0; x < kSheetWidth; ++x)
      PaintSheet(r, x, y, black(x, y) ? kBlack : Rgb{channel(), channel(), channel()});
  }
}

// Effects of every size, shrunk and stretched, anywhere on and off screen, over
// a noisy picture from a noisy sheet: black rows, black stretches at the ends
// and in the middle of rows, and pixels with some channels 0.
TEST(BlitAddScaled, MatchesThePlainRuleAtAnyScaleAndPosition) {
  Rng rng;
  SeedRandom(rng, 505);
  auto picture = MakeNoisyPicture(rng);
  PaintNoisySheet(*picture, rng, 3,
                  [](int32_t x, int32_t y) { return y % 7 == 3 || (x + 3 * y) % 23 < 9; });
  auto drawn = MakeRenderer(), expected = MakeRenderer();
  drawn->SpriteSheet = expected->SpriteSheet = picture->SpriteSheet;
  for (int32_t n = 0; n < 400; ++n) {
    const int32_t srcW = 1 + Random(rng, 64), srcH = 1 + Random(rng, 64);
    const int32_t sx = Random(rng, kSheetWidth - srcW + 1),
                  sy = Random(rng, kSheetHeight - srcH + 1);
    const int32_t scaleW = 1 + Random(rng, 2436),
                  scaleH = n % 2 == 0 ? scaleW : 1 + Random(rng, 2436);
    const int32_t dstW = srcW * scaleW / 256, dstH = srcH * scaleH / 256;
    const int32_t x = Random(rng, 400) - 40, y = Random(rng, 400) - 40;
    drawn->BackBuffer = expected->BackBuffer = picture->BackBuffer;
    BlitAddScaled(*drawn, sx, sy, srcW, srcH, x, y, dstW, dstH);
    ReferenceBlitAddScaled(*expected, sx, sy, srcW, srcH, x, y, dstW, dstH);
    ASSERT_EQ(drawn->BackBuffer, expected->BackBuffer)
        << srcW << "x" << srcH << " from " << sx << "," << sy << " to " << dstW << "x" << dstH
        << " at " << x << "," << y;
  }
}

// The stretches the blitter takes in 16-byte blocks and those it cannot:
// wide sources, steps a little either side of 1:1 (where a block's pixels
// reach furthest apart), sources against the sheet's right edge and last row,
// and rows of fewer than 16 bytes, each at random places over a noisy sheet.
TEST(BlitAddScaled, MatchesThePlainRuleForWideNearlyUnscaledAndEdgeSources) {
  Rng rng;
  SeedRandom(rng, 707);
  auto picture = MakeNoisyPicture(rng);
  PaintNoisySheet(*picture, rng, 4, [&rng](int32_t x, int32_t y) {
    return Random(rng, 5) == 0 || (x / 8 + y / 5) % 6 == 0;
  });
  auto drawn = MakeRenderer(), expected = MakeRenderer();
  drawn->SpriteSheet = expected->SpriteSheet = picture->SpriteSheet;
  struct Case {
    const char* name;
    int32_t minW, maxW;          // source widths
    int32_t minScale, maxScale;  // of 256
    bool rightEdge, lastRow;     // the source ends there
  };
  const Case cases[] = {
      {"Wide", 64, 256, 256, 700, false, false},
      {"NearlyUnscaled", 1, 256, 250, 262, false, false},
      {"RightEdge", 1, 128, 256, 1200, true, false},
      {"LastRow", 1, 96, 200, 2436, false, true},
      {"UnderOneBlock", 1, 8, 256, 1400, false, false},
  };
  for (const Case& c : cases) {
    for (int32_t n = 0; n < 150; ++n) {
      const int32_t srcW = c.minW + Random(rng, c.maxW - c.minW + 1);
      const int32_t srcH = 1 + Random(rng, 40);
      const int32_t sx = c.rightEdge ? kSheetWidth - srcW : Random(rng, kSheetWidth - srcW + 1);
      const int32_t sy = c.lastRow ? kSheetHeight - srcH : Random(rng, kSheetHeight - srcH + 1);
      const int32_t scaleW = c.minScale + Random(rng, c.maxScale - c.minScale + 1);
      const int32_t scaleH = c.minScale + Random(rng, c.maxScale - c.minScale + 1);
      const int32_t dstW = srcW * scaleW / 256, dstH = srcH * scaleH / 256;
      const int32_t x = Random(rng, 480) - 80, y = Random(rng, 400) - 40;
      drawn->BackBuffer = expected->BackBuffer = picture->BackBuffer;
      BlitAddScaled(*drawn, sx, sy, srcW, srcH, x, y, dstW, dstH);
      ReferenceBlitAddScaled(*expected, sx, sy, srcW, srcH, x, y, dstW, dstH);
      ASSERT_EQ(drawn->BackBuffer, expected->BackBuffer)
          << c.name << ": " << srcW << "x" << srcH << " from " << sx << "," << sy << " to " << dstW
          << "x" << dstH << " at " << x << "," << y;
    }
  }
}

// --- Sprites by table index ---

TEST(DrawSprite, SubPixelPositionsTruncateTowardZero) {
  struct Case {
    int32_t subX;
    int32_t left, width, firstSourceColumn;
  };
  const SpriteRect& s = SpriteRects[1];
  const Case cases[] = {
      {-32, 0, 16, 0},                                    // -0.5 pixel is pixel 0
      {63, 0, 16, 0},   {64, 1, 16, 0}, {-64, 0, 15, 1},  // pixel -1: the first column is cut
      {-127, 0, 15, 1},
  };
  for (const Case& c : cases) {
    auto r = MakeRenderer();
    PaintCoordinateSheet(*r);
    DrawSprite(*r, c.subX, 640, 1, false);
    const DrawnArea area = FindDrawn(*r);
    EXPECT_EQ(area.Left, c.left) << c.subX;
    EXPECT_EQ(area.Width(), c.width) << c.subX;
    EXPECT_EQ(area.Top, 10) << c.subX;
    EXPECT_EQ(PixelAt(*r, area.Left, 10).R, s.X + c.firstSourceColumn) << c.subX;
  }
}

TEST(DrawSprite, AdditiveAddsAndMaskedReplaces) {
  for (const bool additive : {true, false}) {
    auto r = MakeRenderer();
    const SpriteRect& s = SpriteRects[5];
    PaintSheetRect(*r, s.X, s.Y, s.W, s.H, {100, 0, 0});
    testing::FillScreen(*r, {100, 50, 0});
    DrawSprite(*r, 64 * 20, 64 * 20, 5, additive);
    EXPECT_EQ(PixelAt(*r, 20, 20), additive ? (Rgb{200, 50, 0}) : (Rgb{100, 0, 0}));
    EXPECT_EQ(PixelAt(*r, 20 + s.W, 20), (Rgb{100, 50, 0}));
  }
}

TEST(DrawSpriteNext, DrawsTheFollowingEntryMasked) {
  auto r = MakeRenderer();
  PaintCoordinateSheet(*r);
  testing::FillScreen(*r, {1, 1, 1});
  DrawSpriteNext(*r, 64 * 30, 64 * 40, 7);
  const SpriteRect& next = SpriteRects[8];
  const DrawnArea area = FindDrawn(*r, {1, 1, 1});
  EXPECT_EQ(area.Left, 30);
  EXPECT_EQ(area.Width(), next.W);
  EXPECT_EQ(area.Height(), next.H);
  EXPECT_EQ(PixelAt(*r, 30, 40), (Rgb{next.X, next.Y, 1}));
}

// Masked entries drawn by the runs listed for them once the sheet is indexed,
// whole on screen and cut at each edge, on a sheet where some entries hold
// long runs (listed) and some many short ones (left to the sheet's rows).
TEST(DrawSprite, MaskedEntriesMatchThePlainRuleOnAnIndexedSheet) {
  Rng rng;
  SeedRandom(rng, 707);
  auto picture = MakeNoisyPicture(rng);
  PaintPatchworkSheet(*picture, rng);
  IndexSpriteMask(*picture);
  int32_t listed = 0;
  for (const bool l : picture->EntryRuns.Listed)
    listed += l ? 1 : 0;
  ASSERT_GT(listed, 0);
  ASSERT_LT(listed, kSpriteEntries);
  auto drawn = MakeRenderer(), expected = MakeRenderer();
  drawn->SpriteSheet = expected->SpriteSheet = picture->SpriteSheet;
  drawn->SpriteMask = expected->SpriteMask = picture->SpriteMask;
  drawn->SheetRuns = picture->SheetRuns;
  drawn->SpriteOpaqueBytes = picture->SpriteOpaqueBytes;
  drawn->EntryRuns = picture->EntryRuns;
  const auto masked = [](uint8_t screen, uint8_t sheet, int32_t, uint8_t mask) {
    return mask == kMaskOpaque ? sheet : screen;
  };
  for (int32_t n = 0; n < 40 * kSpriteEntries; ++n) {
    const int32_t id = n % kSpriteEntries;
    const SpriteRect& s = SpriteRects[static_cast<size_t>(id)];
    // Half lie wholly on screen, up to its very edges; a quarter across its
    // width but cut at the top or bottom, or off it; the rest anywhere near.
    const bool acrossWidth = n % 4 != 0, whole = n % 4 >= 2;
    const int32_t x = acrossWidth ? Random(rng, 321 - s.W) : Random(rng, 320 + 2 * s.W) - s.W;
    const int32_t y = whole ? Random(rng, 321 - s.H) : Random(rng, 320 + 2 * s.H) - s.H;
    drawn->BackBuffer = expected->BackBuffer = picture->BackBuffer;
    DrawSprite(*drawn, x * 64, y * 64, id, false);
    ReferenceSheetCopy(*expected, s.X, s.Y, s.W, s.H, x, y, masked);
    ASSERT_EQ(drawn->BackBuffer, expected->BackBuffer)
        << "entry " << id << " at " << x << "," << y
        << (picture->EntryRuns.Listed[static_cast<size_t>(id)] ? " (listed)" : "");
    ASSERT_EQ(drawn->SpriteSheet, picture->SpriteSheet) << "written past the picture";
  }
}

// A sheet pixel changed after indexing is drawn as it now is: the entries'
// lists wait for the next index, and the entries draw by the sheet's rows.
TEST(DrawSprite, AMaskChangedAfterIndexingIsDrawnAsItNowIs) {
  auto r = MakeRenderer();
  const SpriteRect& s = SpriteRects[5];
  PaintSheetRect(*r, s.X, s.Y, s.W, s.H, {100, 0, 0});
  IndexSpriteMask(*r);
  ASSERT_TRUE(r->EntryRuns.Listed[5]);
  PaintSheet(*r, s.X + 3, s.Y, kBlack);
  testing::FillScreen(*r, {1, 1, 1});
  DrawSprite(*r, 64 * 20, 64 * 20, 5, false);
  EXPECT_EQ(PixelAt(*r, 22, 20), (Rgb{100, 0, 0}));
  EXPECT_EQ(PixelAt(*r, 23, 20), (Rgb{1, 1, 1}));
  IndexSpriteMask(*r);
  testing::FillScreen(*r, {1, 1, 1});
  DrawSprite(*r, 64 * 20, 64 * 20, 5, false);
  EXPECT_EQ(PixelAt(*r, 23, 20), (Rgb{1, 1, 1}));
  EXPECT_EQ(PixelAt(*r, 24, 20), (Rgb{100, 0, 0}));
}

TEST(DrawSprite, IndicesOutsideTheTableDrawNothing) {
  auto r = MakeRenderer();
  PaintCoordinateSheet(*r);
  DrawSprite(*r, 640, 640, -1, true);
  DrawSprite(*r, 640, 640, kSpriteEntries, false);
  DrawSpriteNext(*r, 640, 640, kSpriteEntries - 1);
  DrawEffectSprite(*r, 640, 640, 13, 6, 256, 256);
  EXPECT_TRUE(FindDrawn(*r).Empty());
}

// --- Effect frames ---

TEST(DrawEffectSprite, KindsStartTheirAnimationAtTheirTableRow) {
  struct Case {
    int32_t kind, frame, entry;
  };
  const Case cases[] = {{9, 0, 17},   {9, 3, 20},  {10, 0, 21}, {10, 5, 26}, {11, 0, 27},
                        {11, 11, 38}, {12, 0, 45}, {12, 5, 50}, {13, 0, 51}, {13, 5, 56},
                        {5, 0, 5},    {16, 0, 16}, {1, 3, 4}};
  for (const Case& c : cases) {
    auto r = MakeRenderer();
    PaintCoordinateSheet(*r);
    DrawEffectSprite(*r, 64 * 64, 64 * 64, c.kind, c.frame, 256, 256);
    const SpriteRect& s = SpriteRects[static_cast<size_t>(c.entry)];
    const DrawnArea area = FindDrawn(*r);
    EXPECT_EQ(PixelAt(*r, 64, 64), (Rgb{s.X, s.Y, 1})) << c.kind << "/" << c.frame;
    EXPECT_EQ(area.Width(), s.W) << c.kind << "/" << c.frame;
    EXPECT_EQ(area.Height(), s.H) << c.kind << "/" << c.frame;
  }
}

TEST(DrawEffectSprite, SpriteModeChoosesAdditiveScaledOrMaskedNaturalSize) {
  struct Case {
    const char* name;
    int32_t spriteMode, scaleW, scaleH;
    int32_t left, top, width, height;
    bool added;  // over a grey screen: added, or copied over it
  };
  const Case cases[] = {
      {"AdditiveNatural", 1, 256, 256, 64, 64, 32, 32, true},
      {"AdditiveDouble", 1, 512, 512, 48, 48, 64, 64, true},
      {"AdditiveWideOnly", 1, 512, 256, 48, 64, 64, 32, true},
      {"MaskedIgnoresScale", 0, 512, 512, 64, 64, 32, 32, false},
      {"AnyOtherModeIsMasked", 2, 512, 512, 64, 64, 32, 32, false},
  };
  for (const Case& c : cases) {
    auto r = MakeRenderer();
    r->Display.SpriteMode = render::SpriteStyle{c.spriteMode};
    PaintSheetRect(*r, 64, 112, 32, 32, {100, 100, 100});  // entry 21, kind 10 frame 0
    testing::FillScreen(*r, {10, 10, 10});
    DrawEffectSprite(*r, 64 * 64, 64 * 64, 10, 0, c.scaleW, c.scaleH);
    const DrawnArea area = FindDrawn(*r, {10, 10, 10});
    EXPECT_EQ(area.Left, c.left) << c.name;
    EXPECT_EQ(area.Top, c.top) << c.name;
    EXPECT_EQ(area.Width(), c.width) << c.name;
    EXPECT_EQ(area.Height(), c.height) << c.name;
    EXPECT_EQ(PixelAt(*r, c.left, c.top), c.added ? (Rgb{110, 110, 110}) : (Rgb{100, 100, 100}))
        << c.name;
  }
}

TEST(DrawEffectSprite, NegativeFrameIsNotYetVisible) {
  auto r = MakeRenderer();
  PaintCoordinateSheet(*r);
  DrawEffectSprite(*r, 4096, 4096, 10, -1, 256, 256);
  DrawEffectSprite(*r, 4096, 4096, 10, -2, 512, 512);
  EXPECT_TRUE(FindDrawn(*r).Empty());
}

// --- Fills ---

using RectOp = std::function<void(RenderState&, int32_t, int32_t, int32_t, int32_t)>;

struct NamedRectOp {
  const char* name;
  RectOp op;
};

const NamedRectOp kRectOps[] = {
    {"FillRectPlain", [](RenderState& r, int32_t x, int32_t y, int32_t w,
                         int32_t h) { FillRect(r, x, y, w, h, 9, 9, 9, false); }},
    {"FillRectAdditive", [](RenderState& r, int32_t x, int32_t y, int32_t w,
                            int32_t h) { FillRect(r, x, y, w, h, 9, 9, 9, true); }},
    {"ShadeRectBrighten", [](RenderState& r, int32_t x, int32_t y, int32_t w,
                             int32_t h) { ShadeRect(r, x, y, w, h, 9, 9, 9, true); }},
};

struct RectCase {
  const char* name;
  int32_t x, y, w, h;
  int32_t left, top, right, bottom;  // right < left: nothing drawn
};

const RectCase kRectCases[] = {
    {"Inside", 10, 20, 5, 3, 10, 20, 14, 22},
    {"CutAtRight", 310, 20, 20, 3, 310, 20, 319, 22},
    {"CutAtBottom", 10, 315, 5, 10, 10, 315, 14, 319},
    {"StartLeftOfScreen", -1, 20, 50, 3, 0, 0, -1, -1},
    {"StartAboveScreen", 10, -1, 5, 50, 0, 0, -1, -1},
    {"StartRightOfScreen", 320, 20, 5, 3, 0, 0, -1, -1},
    {"StartBelowScreen", 10, 320, 5, 3, 0, 0, -1, -1},
    {"ZeroWidth", 10, 20, 0, 3, 0, 0, -1, -1},
    {"NegativeHeight", 10, 20, 5, -3, 0, 0, -1, -1},
    {"WholeScreen", 0, 0, 320, 320, 0, 0, 319, 319},
};

class RectArea : public ::testing::TestWithParam<std::tuple<NamedRectOp, RectCase>> {};

TEST_P(RectArea, IsNotClippedAtTheLeftAndTop) {
  const auto& [op, c] = GetParam();
  auto r = MakeRenderer();
  op.op(*r, c.x, c.y, c.w, c.h);
  const DrawnArea area = FindDrawn(*r);
  ExpectSolidArea(area, c.left, c.top, c.right, c.bottom);
}

INSTANTIATE_TEST_SUITE_P(FillsAndShades, RectArea,
                         ::testing::Combine(::testing::ValuesIn(kRectOps),
                                            ::testing::ValuesIn(kRectCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

TEST(Fills, ColourRules) {
  struct Case {
    const char* name;
    std::function<void(RenderState&)> draw;
    Rgb before, after;
  };
  const Case cases[] = {
      {"FillPlainSets",
       [](RenderState& r) { FillRect(r, 5, 5, 1, 1, 1, 2, 3, false); },
       {200, 200, 200},
       {1, 2, 3}},
      {"FillAdditiveSaturates",
       [](RenderState& r) { FillRect(r, 5, 5, 1, 1, 100, 100, 10, true); },
       {100, 200, 250},
       {200, 255, 255}},
      {"ShadeDarkenStopsAtZero",
       [](RenderState& r) { ShadeRect(r, 5, 5, 1, 1, 40, 40, 40, false); },
       {30, 200, 40},
       {0, 160, 0}},
      {"ShadeBrightenSaturates",
       [](RenderState& r) { ShadeRect(r, 5, 5, 1, 1, 100, 0, 1, true); },
       {200, 7, 254},
       {255, 7, 255}},
  };
  for (const Case& c : cases) {
    auto r = MakeRenderer();
    SetPixel(*r, 5, 5, c.before);
    c.draw(*r);
    EXPECT_EQ(PixelAt(*r, 5, 5), c.after) << c.name;
  }
}

// --- Pixels ---

TEST(PutPixel, DrawsOnlyOnScreenAndAddsWithSaturation) {
  const std::pair<int32_t, int32_t> offScreen[] = {
      {-1, 0}, {320, 0}, {0, -1}, {0, 320}, {INT_MIN, INT_MAX}};
  auto r = MakeRenderer();
  for (const auto& [x, y] : offScreen)
    PutPixel(*r, x, y, 255, 255, 255, false);
  EXPECT_TRUE(FindDrawn(*r).Empty());

  PutPixel(*r, 0, 0, 1, 2, 3, false);
  PutPixel(*r, 319, 319, 4, 5, 6, false);
  EXPECT_EQ(PixelAt(*r, 0, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(PixelAt(*r, 319, 319), (Rgb{4, 5, 6}));

  SetPixel(*r, 7, 7, {200, 100, 0});
  PutPixel(*r, 7, 7, 100, 100, 255, true);
  EXPECT_EQ(PixelAt(*r, 7, 7), (Rgb{255, 200, 255}));
}

// --- Lines ---

using Points = std::set<std::pair<int32_t, int32_t>>;

Points LitPixels(const RenderState& r) {
  Points lit;
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      if (PixelAt(r, x, y) != kBlack) lit.insert({x, y});
    }
  }
  return lit;
}

TEST(DrawLine, StartsOneStepPastTheFirstPoint) {
  struct Case {
    const char* name;
    int32_t x0, y0, x1, y1;
    Points expected;
  };
  const Case cases[] = {
      {"Horizontal", 10, 10, 13, 10, {{11, 10}, {12, 10}, {13, 10}, {14, 10}}},
      {"Leftward", 10, 10, 7, 10, {{9, 10}, {8, 10}, {7, 10}, {6, 10}}},
      {"Vertical", 3, 3, 3, 6, {{3, 4}, {3, 5}, {3, 6}, {3, 7}}},
      {"Upward", 3, 6, 3, 3, {{3, 5}, {3, 4}, {3, 3}, {3, 2}}},
      {"SinglePoint", 5, 5, 5, 5, {{5, 6}}},
      {"MinorMovesLate", 0, 0, 4, 2, {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}}},
      {"Diagonal", 0, 0, 2, 2, {{0, 1}, {1, 2}, {2, 3}}},
      {"SteepBackward",
       20,
       20,
       18,
       15,
       {{20, 19}, {20, 18}, {19, 17}, {19, 16}, {19, 15}, {18, 14}}},
      {"CutAtTheEdge", 317, 0, 320, 0, {{318, 0}, {319, 0}}},
  };
  for (const Case& c : cases) {
    auto r = MakeRenderer();
    DrawLine(*r, c.x0, c.y0, c.x1, c.y1, 255, 255, 255, false);
    EXPECT_EQ(LitPixels(*r), c.expected) << c.name;
  }
}

// The stepping as written in the design, point by point with no shortcuts,
// plotting through a callback.
void ReferenceWalk(int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                   const std::function<void(int64_t, int64_t, int64_t)>& plot) {
  const int64_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int64_t sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
  int64_t x = x0, y = y0, err = 0;
  if (dx > dy) {
    for (int64_t i = 0; i <= dx; ++i) {
      x += sx;
      err += dy;
      if (err > dx) {
        err -= dx;
        y += sy;
      }
      plot(x, y, i);
    }
  } else {
    for (int64_t i = 0; i <= dy; ++i) {
      y += sy;
      err += dx;
      if (err > dy) {
        err -= dy;
        x += sx;
      }
      plot(x, y, i);
    }
  }
}

void ReferencePixel(RenderState& r, int64_t x, int64_t y, Rgb c) {
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) {
    SetPixel(r, static_cast<int32_t>(x), static_cast<int32_t>(y), c);
  }
}

// Lines between random points well off every edge: whatever the walk leaves
// out must be exactly the invisible part.
TEST(Lines, MatchThePlainSteppingAnywhereOnAndOffScreen) {
  Rng rng;
  SeedRandom(rng, 2024);
  for (int32_t n = 0; n < 400; ++n) {
    const int32_t x0 = Random(rng, 1600) - 640, y0 = Random(rng, 1600) - 640;
    const int32_t x1 = Random(rng, 1600) - 640, y1 = Random(rng, 1600) - 640;
    const Rgb start{Random(rng, 256), Random(rng, 256), Random(rng, 256)};
    const Rgb end{Random(rng, 256), Random(rng, 256), Random(rng, 256)};
    auto plain = MakeRenderer(), gradient = MakeRenderer();
    auto plainRef = MakeRenderer(), gradientRef = MakeRenderer();
    DrawLine(*plain, x0, y0, x1, y1, start.R, start.G, start.B, false);
    DrawGradientLine(*gradient, x0, y0, x1, y1, start.R, start.G, start.B, end.R, end.G, end.B,
                     false);
    const int64_t len = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    ReferenceWalk(x0, y0, x1, y1, [&](int64_t x, int64_t y, int64_t i) {
      ReferencePixel(*plainRef, x, y, start);
      if (len == 0) return;
      const auto mix = [&](int32_t a, int32_t b) {
        return static_cast<int32_t>((a * (len - i) + b * i) / len);
      };
      ReferencePixel(*gradientRef, x, y,
                     {mix(start.R, end.R), mix(start.G, end.G), mix(start.B, end.B)});
    });
    ASSERT_EQ(plain->BackBuffer, plainRef->BackBuffer)
        << "DrawLine " << x0 << "," << y0 << " -> " << x1 << "," << y1;
    ASSERT_EQ(gradient->BackBuffer, gradientRef->BackBuffer)
        << "DrawGradientLine " << x0 << "," << y0 << " -> " << x1 << "," << y1;
  }
}

void FillNoise(RenderState& r, Rng& rng) {
  for (uint8_t& v : r.BackBuffer)
    v = static_cast<uint8_t>(Random(rng, 256));
}

// The design's rule for one gradient line, point by point over what the
// picture already holds: each channel (a * (len - i) + b * i) div len at
// point i, written or added with saturation.
void ReferenceGradientLine(RenderState& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                           Rgb start, Rgb end, bool additive) {
  const int64_t len = std::max(std::abs(int64_t{x1} - x0), std::abs(int64_t{y1} - y0));
  if (len == 0) return;
  ReferenceWalk(x0, y0, x1, y1, [&](int64_t x, int64_t y, int64_t i) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    const auto mix = [&](int32_t a, int32_t b) {
      return static_cast<int32_t>((a * (len - i) + b * i) / len);
    };
    const auto px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
    Rgb c{mix(start.R, end.R), mix(start.G, end.G), mix(start.B, end.B)};
    if (additive) {
      const Rgb under = PixelAt(r, px, py);
      c = {std::min(255, under.R + c.R), std::min(255, under.G + c.G),
           std::min(255, under.B + c.B)};
    }
    SetPixel(r, px, py, c);
  });
}

// A noisy picture to draw gradient lines over, both ways, comparing each.
class GradientLineCheck {
 public:
  explicit GradientLineCheck(uint32_t seed) {
    Rng rng;
    SeedRandom(rng, seed);
    FillNoise(*picture_, rng);
  }

  void Expect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb start, Rgb end, bool additive) {
    drawn_->BackBuffer = picture_->BackBuffer;
    expected_->BackBuffer = picture_->BackBuffer;
    DrawGradientLine(*drawn_, x0, y0, x1, y1, start.R, start.G, start.B, end.R, end.G, end.B,
                     additive);
    ReferenceGradientLine(*expected_, x0, y0, x1, y1, start, end, additive);
    ASSERT_EQ(drawn_->BackBuffer, expected_->BackBuffer)
        << x0 << "," << y0 << " -> " << x1 << "," << y1 << (additive ? " added" : " written");
  }

 private:
  std::unique_ptr<RenderState> picture_ = MakeRenderer(), drawn_ = MakeRenderer(),
                               expected_ = MakeRenderer();
};

// The particle streaks: many short lines in every direction, some crossing an
// edge, added (or written) over a noisy picture so saturation and every
// channel show, against the design's per-point rule.
TEST(Lines, ShortStreaksMatchThePlainRuleOverAPicture) {
  GradientLineCheck check(77);
  Rng rng;
  SeedRandom(rng, 77);
  for (int32_t n = 0; n < 3000; ++n) {
    const int32_t length = 1 + Random(rng, n % 3 == 0 ? 300 : 24);
    const int32_t x0 = Random(rng, 360) - 20, y0 = Random(rng, 360) - 20;
    const int32_t x1 = x0 + Random(rng, 2 * length + 1) - length;
    const int32_t y1 = y0 + Random(rng, 2 * length + 1) - length;
    const Rgb start{Random(rng, 256), Random(rng, 256), Random(rng, 256)};
    const Rgb end = n % 2 == 0 ? kBlack : Rgb{Random(rng, 256), Random(rng, 256), Random(rng, 256)};
    check.Expect(x0, y0, x1, y1, start, end, n % 4 != 3);
  }
}

// Streaks that run over an edge or a corner, in and out again, at the lengths
// around the point where the walk changes how it keeps its colours, and
// steep and flat ones that start or end on the picture's last pixel (319,
// 280 down by 38), added and written.
TEST(Lines, StreaksAcrossEveryEdgeMatchThePlainRule) {
  const int32_t nearEdge[] = {-300, -40, -1, 0, 1, 160, 280, 318, 319, 320, 360, 620};
  const int32_t lengths[] = {1, 2, 38, 255, 256, 257, 300};
  GradientLineCheck check(5);
  for (const int32_t x0 : nearEdge) {
    for (const int32_t y0 : nearEdge) {
      for (const int32_t length : lengths) {
        for (int32_t direction = 0; direction < 8; ++direction) {
          const int32_t x1 = x0 + (direction % 3 - 1) * length + (direction == 4 ? length / 3 : 0);
          const int32_t y1 = y0 + (direction / 3 - 1) * length + (direction == 7 ? -1 : 0);
          const bool additive = (x0 + y0 + length + direction) % 5 != 0;
          check.Expect(x0, y0, x1, y1, {250, 130, 9}, kBlack, additive);
        }
      }
    }
  }
}

// Lines whose ends lie as far off screen as the short walk takes them, and
// just past that, crossing the screen at every slant: only the stretch on
// screen may be drawn, with the colours of its place along the whole line.
TEST(Lines, FarEndsOfShortWalksMatchThePlainRule) {
  const int32_t ends[] = {-4097, -4096, -4095, -1200, -1, 0, 160, 319, 320, 1500, 4095, 4096, 4097};
  GradientLineCheck check(11);
  Rng rng;
  SeedRandom(rng, 11);
  for (size_t n = 0; n < std::size(ends) * std::size(ends); ++n) {
    const int32_t a = ends[n % std::size(ends)], b = ends[n / std::size(ends)];
    const int32_t across = 160 + Random(rng, 41) - 20;
    const Rgb start{Random(rng, 256), Random(rng, 256), Random(rng, 256)};
    const Rgb end{Random(rng, 256), Random(rng, 256), Random(rng, 256)};
    check.Expect(a, across, b, 319 - across, start, end, n % 2 == 0);
    check.Expect(across, a, 319 - across, b, start, end, n % 2 == 1);
    check.Expect(a, b, b, a, start, end, true);
  }
}

TEST(Lines, ExtremeEndsDrawOnlyTheVisibleStretch) {
  auto r = MakeRenderer();
  DrawLine(*r, INT_MIN, 5, INT_MAX, 5, 255, 255, 255, false);
  DrawLine(*r, 7, INT_MAX, 7, INT_MIN, 255, 255, 255, false);
  Points expected;
  for (int32_t x = 0; x < kScreenWidth; ++x)
    expected.insert({x, 5});
  for (int32_t y = 0; y < kScreenHeight; ++y)
    expected.insert({7, y});
  EXPECT_EQ(LitPixels(*r), expected);

  auto g = MakeRenderer();
  DrawGradientLine(*g, INT_MIN, 5, INT_MAX, 5, 0, 0, 0, 255, 255, 255, false);
  // x = 0 is point 2^31 - 1 of 2^32 - 1: 255 * that div the length is 127.
  EXPECT_EQ(PixelAt(*g, 0, 5), (Rgb{127, 127, 127}));
  EXPECT_EQ(PixelAt(*g, 319, 5), (Rgb{127, 127, 127}));
}

TEST(DrawGradientLine, EndsOnExactlyTheEndColour) {
  auto r = MakeRenderer();
  DrawGradientLine(*r, 0, 0, 4, 0, 0, 0, 0, 200, 100, 0, false);
  const int32_t red[] = {0, 50, 100, 150, 200};
  const int32_t green[] = {0, 25, 50, 75, 100};
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_EQ(PixelAt(*r, i + 1, 0), (Rgb{red[i], green[i], 0}));
  EXPECT_EQ(LitPixels(*r).size(), 4u);  // point 1 is black
}

TEST(DrawGradientLine, CoincidingEndsDrawNothing) {
  auto r = MakeRenderer();
  DrawGradientLine(*r, 9, 9, 9, 9, 255, 255, 255, 255, 255, 255, false);
  EXPECT_TRUE(FindDrawn(*r).Empty());
}

TEST(DrawGradientLine, AdditiveAddsToThePicture) {
  auto r = MakeRenderer();
  testing::FillScreen(*r, {100, 0, 0});
  DrawGradientLine(*r, 10, 10, 12, 10, 200, 10, 0, 200, 10, 0, true);
  EXPECT_EQ(PixelAt(*r, 11, 10), (Rgb{255, 10, 0}));
  EXPECT_EQ(PixelAt(*r, 10, 10), (Rgb{100, 0, 0}));
}

}  // namespace
}  // namespace voq::render
