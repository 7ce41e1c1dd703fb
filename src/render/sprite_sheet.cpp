#include "render/sprite_sheet.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace voq::render {
namespace {

void SpreadMaskPixel(RenderState& r, int32_t pixel) {
  const uint8_t drawn = r.SpriteMask[static_cast<size_t>(pixel)] == kMaskOpaque ? 0xFF : 0x00;
  uint8_t* bytes = r.SpriteOpaqueBytes.data() + static_cast<ptrdiff_t>(pixel) * kPixelBytes;
  bytes[0] = bytes[1] = bytes[2] = drawn;
}

// Sheet row `row` of SpriteMask into SheetRuns.
void FindRowRuns(RenderState& r, int32_t row) {
  const uint8_t* mask = r.SpriteMask.data() + static_cast<ptrdiff_t>(row) * kSheetWidth;
  auto& runs = r.SheetRuns.Runs[static_cast<size_t>(row)];
  auto& firstFrom = r.SheetRuns.FirstFromBlock[static_cast<size_t>(row)];
  int32_t count = 0;
  for (int32_t x = 0; x < kSheetWidth;) {
    if (mask[x] != kMaskOpaque) {
      ++x;
      continue;
    }
    const int32_t first = x;
    while (x < kSheetWidth && mask[x] == kMaskOpaque)
      ++x;
    runs[static_cast<size_t>(count++)] = {static_cast<uint8_t>(first), static_cast<uint8_t>(x - 1)};
  }
  r.SheetRuns.Count[static_cast<size_t>(row)] = static_cast<uint8_t>(count);
  int32_t run = 0;
  for (int32_t block = 0; block < kRunBlocks; ++block) {
    while (run < count && runs[static_cast<size_t>(run)].Last < block * kRunBlockColumns)
      ++run;
    firstFrom[static_cast<size_t>(block)] = static_cast<uint8_t>(run);
  }
}

bool IsBlack(const uint8_t* pixel) {
  return (pixel[0] | pixel[1] | pixel[2]) == 0;
}

}  // namespace

void LoadSpriteSheet(RenderState& r, const uint8_t* pixels) {
  std::memcpy(r.SpriteSheet.data(), pixels, kSheetBytes);
  // Pure black is the transparent colour of masked drawing; every other
  // colour, however dark, is opaque.
  for (int32_t i = 0; i < kSheetPixels; ++i) {
    r.SpriteMask[static_cast<size_t>(i)] =
        IsBlack(pixels + i * kPixelBytes) ? kMaskTransparent : kMaskOpaque;
  }
  IndexSpriteMask(r);
}

void SetSheetMask(RenderState& r, int32_t pixel, bool transparent) {
  r.SpriteMask[static_cast<size_t>(pixel)] = transparent ? kMaskTransparent : kMaskOpaque;
  SpreadMaskPixel(r, pixel);
  FindRowRuns(r, pixel / kSheetWidth);
}

void IndexSpriteMask(RenderState& r) {
  for (int32_t i = 0; i < kSheetPixels; ++i)
    SpreadMaskPixel(r, i);
  for (int32_t row = 0; row < kSheetHeight; ++row)
    FindRowRuns(r, row);
}

void FillClampTable(RenderState& r) {
  for (int32_t i = 0; i < kClampTableSize; ++i) {
    r.ClampTable[static_cast<size_t>(i)] = std::clamp(i - 256, 0, 255);
  }
}

}  // namespace voq::render
