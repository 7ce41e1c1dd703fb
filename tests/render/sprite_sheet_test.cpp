/*
 * Checks the data behind sprite drawing. LoadSpriteSheet copies the sheet's bytes into a
 * RenderState and derives from them a mask and, for each row, the runs of opaque pixels.
 * FillClampTable builds a lookup that saturates sums, and SpriteRects places the sprites on the
 * sheet.
 */
#include "render/sprite_sheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/sprite_rects.h"

namespace voq::render {
namespace {

TEST(LoadSpriteSheet, CopiesThePixelsAndMasksOnlyPureBlack) {
  std::vector<uint8_t> pixels(kSheetBytes, 0);
  // Bytes are stored blue, green, red. Pixels 1 to 3 each get a single channel of 1, so a mask
  // that looked at one channel only, or used a brightness threshold, would fail.
  const auto set = [&](int32_t i, uint8_t b, uint8_t g, uint8_t r) {
    pixels[static_cast<size_t>(i) * 3] = b;
    pixels[static_cast<size_t>(i) * 3 + 1] = g;
    pixels[static_cast<size_t>(i) * 3 + 2] = r;
  };
  set(1, 1, 0, 0);
  set(2, 0, 1, 0);
  set(3, 0, 0, 1);
  set(kSheetPixels - 1, 12, 12, 20);
  auto r = std::make_unique<RenderState>();
  LoadSpriteSheet(*r, pixels.data());
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), r->SpriteSheet.begin()));
  EXPECT_EQ(r->SpriteMask[0], kMaskTransparent);
  EXPECT_EQ(r->SpriteMask[1], kMaskOpaque);
  EXPECT_EQ(r->SpriteMask[2], kMaskOpaque);
  EXPECT_EQ(r->SpriteMask[3], kMaskOpaque);
  EXPECT_EQ(r->SpriteMask[4], kMaskTransparent);
  EXPECT_EQ(r->SpriteMask[kSheetPixels - 1], kMaskOpaque);
  // The masked copy's runs: pixels 1..3 of the first row, the last of the last.
  const OpaqueRuns& runs = r->SheetRuns;
  ASSERT_EQ(runs.Count[0], 1);
  EXPECT_EQ(runs.Runs[0][0].First, 1);
  EXPECT_EQ(runs.Runs[0][0].Last, 3);
  EXPECT_EQ(runs.Count[1], 0);
  ASSERT_EQ(runs.Count[kSheetHeight - 1], 1);
  EXPECT_EQ(runs.Runs[kSheetHeight - 1][0].First, kSheetWidth - 1);
  EXPECT_EQ(runs.Runs[kSheetHeight - 1][0].Last, kSheetWidth - 1);
  // The row's only run has index 0 and lies in the last block.
  EXPECT_EQ(runs.FirstFromBlock[kSheetHeight - 1][kRunBlocks - 1], 0);
}

TEST(FillClampTable, ClampsEveryOffsetValue) {
  auto r = std::make_unique<RenderState>();
  FillClampTable(*r);
  // Index i holds i - 256 clamped to 0..255: 257 gives 1, while 512 stands for 256 and gives 255.
  const std::pair<int32_t, int32_t> entries[] = {{0, 0},     {255, 0},   {256, 0},  {257, 1},
                                                 {511, 255}, {512, 255}, {767, 255}};
  for (const auto& [index, value] : entries)
    EXPECT_EQ(r->ClampTable[index], value) << index;
}

TEST(SpriteRects, EveryEntryLiesOnTheSheet) {
  for (const SpriteRect& s : SpriteRects) {
    EXPECT_GE(s.X, 0);
    EXPECT_GE(s.Y, 16);  // rows 0..15 hold the font
    // X + W is one past the last column, so equality means a sprite that touches the edge.
    EXPECT_LE(s.X + s.W, kSheetWidth);
    EXPECT_LE(s.Y + s.H, kSheetHeight);
  }
}

}  // namespace
}  // namespace voq::render
