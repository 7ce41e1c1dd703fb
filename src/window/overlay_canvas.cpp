#include "window/overlay_canvas.h"

#include <algorithm>

namespace voq::window {

OverlayCanvas::OverlayCanvas()
    : pixels_(static_cast<OverlayPixel*>(std::calloc(
          static_cast<size_t>(kOverlayWidth) * kOverlayHeight, sizeof(OverlayPixel)))) {}

// Without its pixels (no memory for them) the canvas takes no drawing.
bool OverlayCanvas::Clip(OverlayRect& rect) const {
  if (!pixels_) return false;
  const int32_t left = std::max(rect.X, 0);
  const int32_t top = std::max(rect.Y, 0);
  const int32_t right = std::min(rect.X + std::max(rect.W, 0), kOverlayWidth);
  const int32_t bottom = std::min(rect.Y + std::max(rect.H, 0), kOverlayHeight);
  if (right <= left || bottom <= top) return false;
  rect = {left, top, right - left, bottom - top};
  return true;
}

void OverlayCanvas::Mark(const OverlayRect& rect) {
  if (touchedCount_ < kMaxRects) {
    touched_[touchedCount_++] = rect;
  } else {
    touched_[kMaxRects - 1] = UniteRects(touched_[kMaxRects - 1], rect);
  }
}

void OverlayCanvas::Fill(OverlayRect rect, OverlayPixel colour) {
  if (!Clip(rect)) return;
  for (int32_t y = rect.Y; y < rect.Y + rect.H; ++y) {
    std::fill_n(&PixelAt(rect.X, y), rect.W, colour);
  }
  Mark(rect);
}

void OverlayCanvas::Dim(OverlayRect rect, uint8_t alpha) {
  Fill(rect, {0, 0, 0, alpha});
}

void OverlayCanvas::Draw(const uint8_t* rgba, int32_t width, int32_t height, int32_t x, int32_t y) {
  OverlayRect rect{x, y, width, height};
  if (rgba == nullptr || !Clip(rect)) return;
  for (int32_t row = rect.Y; row < rect.Y + rect.H; ++row) {
    const uint8_t* src = rgba + ((row - y) * width + (rect.X - x)) * 4;
    for (int32_t col = rect.X; col < rect.X + rect.W; ++col, src += 4) {
      const uint8_t alpha = src[3];
      if (alpha == 0) continue;
      OverlayPixel& dst = PixelAt(col, row);
      // Source over what the canvas holds already, both with straight alpha.
      const int32_t under = dst.A * (255 - alpha) / 255;
      const int32_t total = alpha + under;
      dst.R = static_cast<uint8_t>((src[0] * alpha + dst.R * under) / total);
      dst.G = static_cast<uint8_t>((src[1] * alpha + dst.G * under) / total);
      dst.B = static_cast<uint8_t>((src[2] * alpha + dst.B * under) / total);
      dst.A = static_cast<uint8_t>(total);
    }
  }
  Mark(rect);
}

void OverlayCanvas::BeginFrame() {
  for (size_t i = 0; i < touchedCount_; ++i) {
    const OverlayRect& rect = touched_[i];
    for (int32_t y = rect.Y; y < rect.Y + rect.H; ++y) {
      std::fill_n(&PixelAt(rect.X, y), rect.W, OverlayPixel{});
    }
  }
  previous_ = touched_;
  previousCount_ = touchedCount_;
  touchedCount_ = 0;
}

}  // namespace voq::window
