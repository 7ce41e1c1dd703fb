// Drawing into BackBuffer: rectangle copies from the sprite sheet, sprites by
// table index at sub-pixel positions, fills, pixels and lines. Everything is
// clipped to the 320x320 screen; nothing here allocates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "render/render_state.h"

namespace voq::render {

inline constexpr int32_t kNaturalScale = 256;  // the effect scale of an unscaled picture

void BlitMasked(RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                int32_t dy);
void BlitAdd(RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy);
void BlitAddMaskRGB(RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                    int32_t dy, uint8_t maskR, uint8_t maskG, uint8_t maskB);
void BlitAddScaled(RenderState& r, int32_t sx, int32_t sy, int32_t srcW, int32_t srcH, int32_t x,
                   int32_t y, int32_t dstW, int32_t dstH);

// x, y in sub-pixels (1/64 pixel), divided by 64 toward zero.
void DrawSprite(RenderState& r, int32_t x, int32_t y, int32_t id, bool additive);
void DrawSpriteNext(RenderState& r, int32_t x, int32_t y, int32_t id);
void DrawEffectSprite(RenderState& r, int32_t x, int32_t y, int32_t kind, int32_t frame,
                      int32_t scaleW, int32_t scaleH);

void FillRect(RenderState& r, int32_t x, int32_t y, int32_t w, int32_t h, int32_t red,
              int32_t green, int32_t blue, bool additive);
void ShadeRect(RenderState& r, int32_t x, int32_t y, int32_t w, int32_t h, int32_t red,
               int32_t green, int32_t blue, bool brighten);
// One pixel, drawn only on screen; additive: each byte := min(255, byte +
// colour), the saturating add of ClampTable, done in registers. Inline, for
// the particles call it thousands of times a frame. Colours keep their low 8
// bits.
inline void PutPixel(RenderState& r, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue,
                     bool additive) {
  if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(kScreenWidth) ||
      static_cast<uint32_t>(y) >= static_cast<uint32_t>(kScreenHeight)) {
    return;
  }
  uint8_t* p = r.BackBuffer.data() + static_cast<ptrdiff_t>(y * kScreenWidth + x) * kPixelBytes;
  const auto b = static_cast<uint8_t>(blue), g = static_cast<uint8_t>(green),
             rd = static_cast<uint8_t>(red);
  if (additive) {
    p[0] = static_cast<uint8_t>(std::min(p[0] + b, 255));
    p[1] = static_cast<uint8_t>(std::min(p[1] + g, 255));
    p[2] = static_cast<uint8_t>(std::min(p[2] + rd, 255));
  } else {
    p[0] = b;
    p[1] = g;
    p[2] = rd;
  }
}
void DrawLine(RenderState& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t red,
              int32_t green, int32_t blue, bool additive);
void DrawGradientLine(RenderState& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r0,
                      int32_t g0, int32_t b0, int32_t r1, int32_t g1, int32_t b1, bool additive);

}  // namespace voq::render
