// A zeroed renderer with a filled clamp table, plus helpers that paint small
// sheet fixtures and read the frame back. Nothing here depends on the art.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>

#include "render/render_state.h"
#include "render/sprite_sheet.h"
#include "support/display_numbers.h"

namespace voq::render::testing {

struct Rgb {
  int32_t R, G, B;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.R << ", " << c.G << ", " << c.B << ")";
}

inline constexpr Rgb kBlack{0, 0, 0};

// Black frame, black (fully transparent) sheet, sprites drawn additively.
inline std::unique_ptr<RenderState> MakeRenderer() {
  auto r = std::make_unique<RenderState>();
  FillClampTable(*r);
  r->SpriteMask.fill(kMaskTransparent);
  IndexSpriteMask(*r);
  r->Display = voq::testing::DisplayOf({0, 1, 1, 8, 2});
  return r;
}

inline size_t ScreenIndex(int32_t x, int32_t y) {
  return static_cast<size_t>(y * kScreenWidth + x) * 3;
}

inline Rgb PixelAt(const RenderState& r, int32_t x, int32_t y) {
  const size_t at = ScreenIndex(x, y);
  return {r.BackBuffer[at + 2], r.BackBuffer[at + 1], r.BackBuffer[at]};
}

inline void SetPixel(RenderState& r, int32_t x, int32_t y, Rgb c) {
  const size_t at = ScreenIndex(x, y);
  r.BackBuffer[at] = static_cast<uint8_t>(c.B);
  r.BackBuffer[at + 1] = static_cast<uint8_t>(c.G);
  r.BackBuffer[at + 2] = static_cast<uint8_t>(c.R);
}

inline void FillScreen(RenderState& r, Rgb c) {
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x)
      SetPixel(r, x, y, c);
  }
}

// Paints one sheet pixel and keeps the mask true to the black rule.
inline void PaintSheet(RenderState& r, int32_t x, int32_t y, Rgb c) {
  const size_t at = static_cast<size_t>(y * kSheetWidth + x);
  r.SpriteSheet[at * 3] = static_cast<uint8_t>(c.B);
  r.SpriteSheet[at * 3 + 1] = static_cast<uint8_t>(c.G);
  r.SpriteSheet[at * 3 + 2] = static_cast<uint8_t>(c.R);
  const bool black = c.R == 0 && c.G == 0 && c.B == 0;
  SetSheetMask(r, static_cast<int32_t>(at), black);
}

inline void PaintSheetRect(RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, Rgb c) {
  for (int32_t y = sy; y < sy + h; ++y) {
    for (int32_t x = sx; x < sx + w; ++x)
      PaintSheet(r, x, y, c);
  }
}

// Every sheet pixel tells where it came from: red = sheet x, green = sheet y,
// blue 1 (so none is black). A drawn pixel then names its source.
inline void PaintCoordinateSheet(RenderState& r) {
  for (int32_t y = 0; y < kSheetHeight; ++y) {
    for (int32_t x = 0; x < kSheetWidth; ++x)
      PaintSheet(r, x, y, {x, y, 1});
  }
}

// The smallest box holding every pixel that is not `background`.
struct DrawnArea {
  int32_t Left = kScreenWidth, Top = kScreenHeight, Right = -1, Bottom = -1, Count = 0;
  bool Empty() const { return Count == 0; }
  int32_t Width() const { return Right - Left + 1; }
  int32_t Height() const { return Bottom - Top + 1; }
};

inline DrawnArea FindDrawn(const RenderState& r, Rgb background = kBlack) {
  DrawnArea a;
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      if (PixelAt(r, x, y) == background) continue;
      a.Left = std::min(a.Left, x);
      a.Right = std::max(a.Right, x);
      a.Top = std::min(a.Top, y);
      a.Bottom = std::max(a.Bottom, y);
      ++a.Count;
    }
  }
  return a;
}

}  // namespace voq::render::testing
