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

}  // namespace

void LoadSpriteSheet(RenderState& r, const uint8_t* pixels) {
  std::memcpy(r.SpriteSheet.data(), pixels, kSheetBytes);
  // Pure black is the transparent colour of masked drawing; every other
  // colour, however dark, is opaque.
  for (int32_t i = 0; i < kSheetPixels; ++i) {
    const uint8_t* p = pixels + i * kPixelBytes;
    SetSheetMask(r, i, (p[0] | p[1] | p[2]) == 0);
  }
}

void SetSheetMask(RenderState& r, int32_t pixel, bool transparent) {
  r.SpriteMask[static_cast<size_t>(pixel)] = transparent ? kMaskTransparent : kMaskOpaque;
  SpreadMaskPixel(r, pixel);
}

void SpreadSpriteMask(RenderState& r) {
  for (int32_t i = 0; i < kSheetPixels; ++i)
    SpreadMaskPixel(r, i);
}

void FillClampTable(RenderState& r) {
  for (int32_t i = 0; i < kClampTableSize; ++i) {
    r.ClampTable[static_cast<size_t>(i)] = std::clamp(i - 256, 0, 255);
  }
}

}  // namespace voq::render
