// What the window layer lays over the presented frame (a pad's pointer, a
// dimmed picture under a caption, a volume note), kept apart from the game's
// own pictures so that no overlay ever reaches a frame, a screenshot or a dump.
//
// How to use it: every frame, BeginFrame wipes what the last frame's
// overlays covered; draw what should show in this frame, in client pixels
// (480x413, scaled with the frame), and hand the canvas to the presenter with
// the frame. Every drawing call marks the rectangle it touches; the presenter
// brings those, and the rectangles of the frame before, up to date on screen,
// so an overlay that is no longer drawn leaves no trace. A frame that draws
// nothing over itself costs nothing.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "window/client_area.h"
#include "window/pixel_rect.h"

namespace voq::window {

inline constexpr int32_t kOverlayWidth = kClientWidth;
inline constexpr int32_t kOverlayHeight = kClientHeight;

// Client pixels; clipped to the client area when drawn.
using OverlayRect = PixelRect;

// Straight (not premultiplied) alpha: 0 shows the frame, 255 hides it.
struct OverlayPixel {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  uint8_t A = 0;
};

class OverlayCanvas {
 public:
  // More rectangles than this in one frame are merged into their union.
  static constexpr size_t kMaxRects = 8;

  OverlayCanvas();

  // Sets every pixel of rect to colour.
  void Fill(OverlayRect rect, OverlayPixel colour);
  // Darkens what lies under rect: the frame shows at (255 - alpha) / 255.
  void Dim(OverlayRect rect, uint8_t alpha);
  // Lays an R G B A image (rows of width pixels) over the canvas at x, y.
  void Draw(const uint8_t* rgba, int32_t width, int32_t height, int32_t x, int32_t y);

  // For the presenter. Wipes what the last frame drew and starts a new one.
  void BeginFrame();
  std::span<const OverlayRect> Touched() const { return {touched_.data(), touchedCount_}; }
  // What the frame before touched: shown again without its overlays.
  std::span<const OverlayRect> Previous() const { return {previous_.data(), previousCount_}; }
  bool Empty() const { return touchedCount_ == 0; }
  // Rows of kOverlayWidth pixels.
  const OverlayPixel* Pixels() const { return pixels_.get(); }
  const OverlayPixel& At(int32_t x, int32_t y) const {
    return pixels_[static_cast<size_t>(y * kOverlayWidth + x)];
  }

 private:
  using Rects = std::array<OverlayRect, kMaxRects>;
  struct FreePixels {
    void operator()(OverlayPixel* pixels) const { std::free(pixels); }
  };

  bool Clip(OverlayRect& rect) const;
  void Mark(const OverlayRect& rect);
  OverlayPixel& PixelAt(int32_t x, int32_t y) {
    return pixels_[static_cast<size_t>(y * kOverlayWidth + x)];
  }

  // Clear pixels straight from the system (calloc), so the pages an overlay
  // never draws on cost no memory.
  std::unique_ptr<OverlayPixel[], FreePixels> pixels_;
  Rects touched_{};
  Rects previous_{};
  size_t touchedCount_ = 0;
  size_t previousCount_ = 0;
};

// src over dst, channel by channel, rounded: what the presenters show.
constexpr uint8_t BlendChannel(uint8_t dst, uint8_t src, uint8_t alpha) {
  return static_cast<uint8_t>((src * alpha + dst * (255 - alpha) + 127) / 255);
}

}  // namespace voq::window
