#include "render/sprite_sheet.h"

#include <algorithm>
#include <cstring>

namespace voq::render {

void LoadSpriteSheet(RenderState& r, const uint8_t* pixels) {
  std::memcpy(r.SpriteSheet.data(), pixels, kSheetBytes);
  // Pure black is the transparent colour of masked drawing; every other
  // colour, however dark, is opaque.
  for (int32_t i = 0; i < kSheetPixels; ++i) {
    const uint8_t* p = pixels + i * 3;
    const bool black = (p[0] | p[1] | p[2]) == 0;
    r.SpriteMask[static_cast<size_t>(i)] = black ? kMaskTransparent : kMaskOpaque;
  }
}

void FillClampTable(RenderState& r) {
  for (int32_t i = 0; i < kClampTableSize; ++i) {
    r.ClampTable[static_cast<size_t>(i)] = std::clamp(i - 256, 0, 255);
  }
}

}  // namespace voq::render
