/*
 * Checks both text drawers against fonts painted into the sheet by the tests. FontGlyphs turns a
 * character code into one of 64 cells, where 0 means no glyph. DrawText places cells on a grid of
 * 8-pixel columns and rows and copies them, while DrawTextRGB starts at any pixel and adds them to
 * the frame through colour masks. Most placement tests install a marker font first and then use
 * CellAt to read from the frame which cell landed where.
 */
#include "render/text.h"

#include <gtest/gtest.h>

#include <string>

#include "render_fixture.h"

namespace voq::render {
namespace {

using testing::FindDrawn;
using testing::MakeRenderer;
using testing::PaintSheet;
using testing::PixelAt;
using testing::Rgb;

TEST(FontGlyphs, MapsCharactersToTheirCells) {
  struct Case {
    int32_t code, cell;
  };
  const Case cases[] = {
      {'0', 1},  {'9', 10}, {'@', 31}, {'`', 31}, {'A', 32}, {'Z', 57}, {'a', 32}, {'z', 57},
      {':', 58}, {'[', 58}, {'{', 58}, {'.', 59}, {',', 60}, {'?', 61}, {'!', 62}, {' ', 63},
      {'-', 0},  {'\'', 0}, {'/', 0},  {0, 0},    {127, 0},  {128, 0},  {255, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FontGlyphs[static_cast<size_t>(c.code)], c.cell) << c.code;
}

TEST(FontGlyphs, OnlyTheListedCharactersHaveGlyphs) {
  int32_t withGlyph = 0;
  // Cells must stay in 0..63 because the font is two rows of 32 cells, 8 x 8 pixels each, in sheet
  // rows 0..15.
  for (const int32_t cell : FontGlyphs) {
    EXPECT_GE(cell, 0);
    EXPECT_LT(cell, 64);
    if (cell != 0) ++withGlyph;
  }
  EXPECT_EQ(withGlyph,
            10 + 26 + 26 + 2 + 3 + 5);  // digits, letters twice, @ `, : [ {, . , ? ! space
}

// A font whose cell g is black except for its top-left pixel, red = 4g with
// green 1 and blue 2, so a drawn character can be read back from the frame.
void InstallMarkerFont(RenderState& r) {
  // Starts at 1 because cell 0 stands for "no glyph". Cell 33, the "b", gets its marker at sheet
  // (8, 8) with red 132; the largest red, 4 * 63 = 252, still fits a byte.
  for (int32_t g = 1; g < 64; ++g)
    PaintSheet(r, (g % 32) * 8, (g / 32) * 8, {4 * g, 1, 2});
}

// The glyph cell drawn with its top-left corner at pixel (x, y), or 0.
int32_t CellAt(const RenderState& r, int32_t x, int32_t y) {
  // Green 1 and blue 2 tell a marker from the background. This holds only on a black frame and,
  // for DrawTextRGB, with full masks, since adding or masking would change the colour.
  const Rgb p = PixelAt(r, x, y);
  return p.G == 1 && p.B == 2 ? p.R / 4 : 0;
}

TEST(DrawText, PlacesGlyphsOnTheCharacterGrid) {
  auto r = MakeRenderer();
  InstallMarkerFont(*r);
  DrawText(*r, 0, 0, "Ab1");
  EXPECT_EQ(CellAt(*r, 0, 0), 32);
  EXPECT_EQ(CellAt(*r, 8, 0), 33);
  EXPECT_EQ(CellAt(*r, 16, 0), 2);
  // One visible pixel per glyph, so the count also proves that nothing was drawn elsewhere.
  EXPECT_EQ(FindDrawn(*r).Count, 3);

  DrawText(*r, 10, 12, "a[A");
  EXPECT_EQ(CellAt(*r, 80, 96), 32);
  EXPECT_EQ(CellAt(*r, 88, 96), 58);  // "[" draws the colon
  EXPECT_EQ(CellAt(*r, 96, 96), 32);
}

TEST(DrawText, CharactersWithoutGlyphsLeaveAGap) {
  auto r = MakeRenderer();
  InstallMarkerFont(*r);
  // Code 200 is negative where char is signed, so this also covers the lookup of a byte above 127.
  // Like "-", it draws nothing but still takes up a column.
  const std::string text = std::string("a-b") + static_cast<char>(200) + "c";
  DrawText(*r, 1, 1, text);
  EXPECT_EQ(CellAt(*r, 8, 8), 32);
  EXPECT_EQ(CellAt(*r, 16, 8), 0);
  EXPECT_EQ(CellAt(*r, 24, 8), 33);
  EXPECT_EQ(CellAt(*r, 32, 8), 0);
  EXPECT_EQ(CellAt(*r, 40, 8), 34);
  EXPECT_EQ(FindDrawn(*r).Count, 3);
}

// The index is row * 40 + column, and 0 to 1600 pass. Column -3 of row 1 gives 37, so the text is
// accepted although its first three characters lie left of the screen. Column 41 of row -1 gives 1
// and is accepted too, but lands outside the picture.
TEST(DrawText, TestsOnlyTheLinearCellIndex) {
  struct Case {
    const char* name;
    int32_t col, row;
    int32_t drawnX, drawnY;  // where the first visible glyph lands; -1: nothing drawn
  };
  const Case cases[] = {
      {"NegativeColumnOnLowerRowDraws", -3, 1, 0, 8},  // index 37; "abc" is cut, "d" shows
      {"OffScreenCellWithIndexOne", 41, -1, -1, -1},   // passes the test, nothing visible
      {"AboveTheScreen", 0, -1, -1, -1},               // index -40
      {"IndexPastTheLastCell", 1, 40, -1, -1},         // index 1601
      {"RowFortyPassesButIsBelowTheScreen", 0, 40, -1, -1},
      {"LastVisibleRow", 0, 39, 0, 312},
  };
  for (const Case& c : cases) {
    auto r = MakeRenderer();
    InstallMarkerFont(*r);
    DrawText(*r, c.col, c.row, "abcd");
    const auto area = FindDrawn(*r);
    if (c.drawnX < 0) {
      EXPECT_TRUE(area.Empty()) << c.name;
    } else {
      EXPECT_EQ(area.Left, c.drawnX) << c.name;
      EXPECT_EQ(area.Top, c.drawnY) << c.name;
    }
  }
}

TEST(DrawText, CopiesGlyphsWithBlackTransparent) {
  auto r = MakeRenderer();
  PaintSheet(*r, 1, 8, {255, 255, 255});  // one pixel of "a", cell 32 at sheet (0, 8)
  testing::FillScreen(*r, {10, 20, 30});
  DrawText(*r, 2, 2, "a");
  // Column 2 starts at x = 16 and the painted pixel is the second of its cell, hence 17. Its black
  // neighbour at 16 must leave the background as it was.
  EXPECT_EQ(PixelAt(*r, 17, 16), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(*r, 16, 16), (Rgb{10, 20, 30}));
}

TEST(DrawText, EmptyTextDrawsNothing) {
  auto r = MakeRenderer();
  InstallMarkerFont(*r);
  DrawText(*r, 0, 0, "");
  DrawTextRGB(*r, 0, 0, "", 255, 255, 255);
  EXPECT_TRUE(FindDrawn(*r).Empty());
}

TEST(DrawTextRGB, AddsGlyphsThroughTheMasksAtAnyPixel) {
  struct Case {
    const char* name;
    Rgb background;
    uint8_t maskR, maskG, maskB;
    Rgb expected;
  };
  // Each channel is the background plus the glyph, limited to 255 and then ANDed with the mask:
  // 200 + 255 becomes 255, and 255 & 0x80 is 128. The mask cuts bits and does not scale.
  const Case cases[] = {
      {"White", {0, 0, 0}, 0xFF, 0xFF, 0xFF, {255, 255, 255}},
      {"MidGrey", {0, 0, 0}, 0x80, 0x80, 0x80, {128, 128, 128}},
      {"Pink", {0, 0, 0}, 0xFF, 0x80, 0xFF, {255, 128, 255}},
      {"DarkRed", {0, 0, 0}, 0x80, 0x40, 0x40, {128, 64, 64}},
      {"ZeroMaskClearsTheChannel", {90, 90, 90}, 0xFF, 0, 0xFF, {255, 0, 255}},
      {"SumReachingFullKeepsTheMask", {200, 200, 200}, 0x80, 0x80, 0x80, {128, 128, 128}},
  };
  for (const Case& c : cases) {
    auto r = MakeRenderer();
    PaintSheet(*r, 1 * 8, 0, {255, 255, 255});  // top-left pixel of "0" (cell 1)
    testing::FillScreen(*r, c.background);
    DrawTextRGB(*r, 13, 101, "0", c.maskR, c.maskG, c.maskB);
    EXPECT_EQ(PixelAt(*r, 13, 101), c.expected) << c.name;
    // A black glyph pixel is skipped altogether. Were it added and masked, a background of 200
    // would become 200 & 0x80 = 128.
    EXPECT_EQ(PixelAt(*r, 14, 101), c.background) << c.name;  // black glyph pixel adds nothing
  }
}

TEST(DrawTextRGB, BelowHalfMaskTurnsDimGlyphsBlack) {
  auto r = MakeRenderer();
  PaintSheet(*r, 8, 0, {60, 60, 60});
  testing::FillScreen(*r, {50, 50, 50});
  DrawTextRGB(*r, 0, 0, "0", 0x80, 0x80, 0x80);
  EXPECT_EQ(PixelAt(*r, 0, 0), (Rgb{0, 0, 0}));  // 110 & 0x80
}

TEST(DrawTextRGB, StepsEightPixelsAndClipsAtTheEdges) {
  auto r = MakeRenderer();
  InstallMarkerFont(*r);
  // The space advances by 8 pixels like a letter, which puts "b" at 3 + 16 = 19.
  DrawTextRGB(*r, 3, 5, "a b", 255, 255, 255);
  EXPECT_EQ(CellAt(*r, 3, 5), 32);
  EXPECT_EQ(CellAt(*r, 19, 5), 33);

  auto edge = MakeRenderer();
  InstallMarkerFont(*edge);
  DrawTextRGB(*edge, -8, 0, "ab", 255, 255, 255);     // "a" wholly off the left edge
  DrawTextRGB(*edge, 312, 100, "cd", 255, 255, 255);  // "d" wholly off the right edge
  DrawTextRGB(*edge, 100, -8, "e", 255, 255, 255);    // above
  DrawTextRGB(*edge, 100, 320, "e", 255, 255, 255);   // below
  EXPECT_EQ(CellAt(*edge, 0, 0), 33);
  EXPECT_EQ(CellAt(*edge, 312, 100), 34);
  // Only "b" and "c" remain. A glyph that is clipped away must neither stop the rest of its text
  // nor wrap round to the other side of the frame.
  EXPECT_EQ(FindDrawn(*edge).Count, 2);
}

}  // namespace
}  // namespace voq::render
