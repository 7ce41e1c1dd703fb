#include "window/window_scaler.h"

#include <algorithm>
#include <cstring>

#include "render/render_state.h"
#include "window/client_area.h"
#include "window/window_background.h"

namespace voq::window {

namespace {

uint32_t* RowAt(const WindowPixels& window, int32_t x, int32_t y) {
  return window.Pixels + static_cast<ptrdiff_t>(y) * window.Stride + x;
}

void FillRect(const WindowPixels& window, const WindowRect& rect, uint32_t pixel) {
  const WindowRect clipped = IntersectRects(rect, {0, 0, window.Width, window.Height});
  for (int32_t y = clipped.Y; y < clipped.Y + clipped.H; ++y) {
    std::fill_n(RowAt(window, clipped.X, y), clipped.W, pixel);
  }
}

// One frame row widened: each pixel converted once and written Scale times.
// A fixed scale lets the compiler unroll the stores.
template <int32_t Scale>
void WidenRow(const uint8_t* src, uint32_t* dst, int32_t count, PixelFormat32 format) {
  for (int32_t i = 0; i < count; ++i, src += 3, dst += Scale) {
    const uint32_t pixel = format.Pack(src[2], src[1], src[0]);
    for (int32_t k = 0; k < Scale; ++k)
      dst[k] = pixel;
  }
}

// The usual desktop format stores blue, green, red in the frame's own byte
// order, so four frame pixels are three 32-bit words, taken apart with
// shifts instead of twelve byte loads.
constexpr bool IsFrameByteOrder(PixelFormat32 format) {
  return format.BShift == 0 && format.GShift == 8 && format.RShift == 16;
}

template <int32_t Scale>
void WidenRowInFrameOrder(const uint8_t* src, uint32_t* dst, int32_t count, uint32_t fill) {
  constexpr uint32_t kColour = 0x00FFFFFFu;
  int32_t i = 0;
  for (; i + 4 <= count; i += 4, src += 12, dst += 4 * Scale) {
    uint32_t w[3];
    std::memcpy(w, src, sizeof w);
    const uint32_t pixels[4] = {
        (w[0] & kColour) | fill,
        (((w[0] >> 24) | (w[1] << 8)) & kColour) | fill,
        (((w[1] >> 16) | (w[2] << 16)) & kColour) | fill,
        (w[2] >> 8) | fill,
    };
    for (int32_t p = 0; p < 4; ++p) {
      for (int32_t k = 0; k < Scale; ++k)
        dst[p * Scale + k] = pixels[p];
    }
  }
  const PixelFormat32 format{16, 8, 0, fill};
  WidenRow<Scale>(src, dst, count - i, format);
}

void WidenRowAnyScale(const uint8_t* src, uint32_t* dst, int32_t count, int32_t scale,
                      PixelFormat32 format) {
  for (int32_t i = 0; i < count; ++i, src += 3, dst += scale) {
    std::fill_n(dst, scale, format.Pack(src[2], src[1], src[0]));
  }
}

void WidenRowScaled(const uint8_t* src, uint32_t* dst, int32_t count, int32_t scale,
                    PixelFormat32 format) {
  if (IsFrameByteOrder(format)) {
    switch (scale) {
      case 1:
        return WidenRowInFrameOrder<1>(src, dst, count, format.Fill);
      case 2:
        return WidenRowInFrameOrder<2>(src, dst, count, format.Fill);
      case 3:
        return WidenRowInFrameOrder<3>(src, dst, count, format.Fill);
      case 4:
        return WidenRowInFrameOrder<4>(src, dst, count, format.Fill);
      case 5:  // full screen on a 3840x2160 display
        return WidenRowInFrameOrder<5>(src, dst, count, format.Fill);
      default:
        break;
    }
  }
  switch (scale) {
    case 1:
      return WidenRow<1>(src, dst, count, format);
    case 2:
      return WidenRow<2>(src, dst, count, format);
    case 3:
      return WidenRow<3>(src, dst, count, format);
    case 4:
      return WidenRow<4>(src, dst, count, format);
    default:
      return WidenRowAnyScale(src, dst, count, scale, format);
  }
}

// A frame row at a scale that is not whole: each pixel converted once and
// written over the window columns its client column covers.
void WidenRowMapped(const uint8_t* src, uint32_t* dst, const WindowLayout& layout, int32_t clientX,
                    int32_t count, PixelFormat32 format) {
  int32_t from = ClientToWindowX(layout, clientX);
  const int32_t first = from;
  for (int32_t i = 0; i < count; ++i, src += 3) {
    const int32_t to = ClientToWindowX(layout, clientX + i + 1);
    std::fill(dst + (from - first), dst + (to - first), format.Pack(src[2], src[1], src[0]));
    from = to;
  }
}

// The same at a fill scale: the rows and columns of a frame pixel's block
// are those its client pixel covers.
void ScaleFrameRegionMapped(const WindowPixels& window, const WindowLayout& layout,
                            const uint8_t* backBuffer, const FrameRect& region) {
  const int32_t clientX = kPlayfieldLeft + region.X;
  const int32_t left = ClientToWindowX(layout, clientX);
  const int32_t right = ClientToWindowX(layout, clientX + region.W);
  const size_t rowBytes = static_cast<size_t>(right - left) * sizeof(uint32_t);
  for (int32_t y = 0; y < region.H; ++y) {
    const int32_t clientY = kPlayfieldTop + region.Y + y;
    const int32_t top = ClientToWindowY(layout, clientY);
    const int32_t bottom = ClientToWindowY(layout, clientY + 1);
    if (bottom == top) continue;
    const uint8_t* src = backBuffer + (region.Y + y) * render::kScreenRowBytes + region.X * 3;
    uint32_t* first = RowAt(window, left, top);
    WidenRowMapped(src, first, layout, clientX, region.W, window.Format);
    for (int32_t row = top + 1; row < bottom; ++row)
      std::memcpy(RowAt(window, left, row), first, rowBytes);
  }
}

// Frame pixels [x, x + w) x [y, y + h) into the window, each a Scale x Scale
// block: the first window row of a frame row is widened from the frame, the
// others copy it.
void ScaleFrameRegion(const WindowPixels& window, const WindowLayout& layout,
                      const uint8_t* backBuffer, const FrameRect& region) {
  if (!layout.IsWhole()) return ScaleFrameRegionMapped(window, layout, backBuffer, region);
  const int32_t scale = layout.Scale;
  const int32_t left = layout.OffsetX + (kPlayfieldLeft + region.X) * scale;
  const int32_t top = layout.OffsetY + (kPlayfieldTop + region.Y) * scale;
  const size_t rowBytes = static_cast<size_t>(region.W) * scale * sizeof(uint32_t);
  for (int32_t y = 0; y < region.H; ++y) {
    const uint8_t* src = backBuffer + (region.Y + y) * render::kScreenRowBytes + region.X * 3;
    uint32_t* first = RowAt(window, left, top + y * scale);
    WidenRowScaled(src, first, region.W, scale, window.Format);
    for (int32_t k = 1; k < scale; ++k) {
      std::memcpy(RowAt(window, left, top + y * scale + k), first, rowBytes);
    }
  }
}

void BlendClientRect(const WindowPixels& window, const WindowLayout& layout,
                     const OverlayCanvas& overlays, const OverlayRect& rect) {
  const PixelFormat32 format = window.Format;
  for (int32_t y = rect.Y; y < rect.Y + rect.H; ++y) {
    const int32_t top = ClientToWindowY(layout, y);
    const int32_t rows = ClientToWindowY(layout, y + 1) - top;
    for (int32_t x = rect.X; x < rect.X + rect.W; ++x) {
      const OverlayPixel& over = overlays.At(x, y);
      if (over.A == 0) continue;
      const int32_t left = ClientToWindowX(layout, x);
      const int32_t columns = ClientToWindowX(layout, x + 1) - left;
      for (int32_t dy = 0; dy < rows; ++dy) {
        uint32_t* dst = RowAt(window, left, top + dy);
        for (int32_t dx = 0; dx < columns; ++dx) {
          const uint32_t under = dst[dx];
          dst[dx] = format.Pack(BlendChannel(format.Red(under), over.R, over.A),
                                BlendChannel(format.Green(under), over.G, over.A),
                                BlendChannel(format.Blue(under), over.B, over.A));
        }
      }
    }
  }
}

// Client rectangles come from the canvas and so lie inside the client area,
// which lies inside the window.
bool FitsWindow(const WindowPixels& window, const WindowRect& rect) {
  return rect.X >= 0 && rect.Y >= 0 && rect.X + rect.W <= window.Width &&
         rect.Y + rect.H <= window.Height;
}

}  // namespace

WindowRect PlayfieldRect(const WindowLayout& layout) {
  return ScaleClientRect(
      layout, {kPlayfieldLeft, kPlayfieldTop, render::kScreenWidth, render::kScreenHeight});
}

WindowRect ScaleClientRect(const WindowLayout& layout, const OverlayRect& rect) {
  const int32_t left = ClientToWindowX(layout, rect.X);
  const int32_t top = ClientToWindowY(layout, rect.Y);
  return {left, top, ClientToWindowX(layout, rect.X + rect.W) - left,
          ClientToWindowY(layout, rect.Y + rect.H) - top};
}

WindowRect ScaleFrameRect(const WindowLayout& layout, const FrameRect& rect) {
  return ScaleClientRect(layout, {kPlayfieldLeft + rect.X, kPlayfieldTop + rect.Y, rect.W, rect.H});
}

void DrawWholeWindow(const WindowPixels& window, const WindowLayout& layout,
                     const uint8_t* backBuffer) {
  const PixelFormat32 format = window.Format;
  const WindowRect client = ScaleClientRect(layout, {0, 0, kClientWidth, kClientHeight});
  const uint32_t black = format.Pack(0, 0, 0);
  const uint32_t navy = format.Pack(kNavyR, kNavyG, kNavyB);
  // The bars: above, below, left and right of the client area.
  FillRect(window, {0, 0, window.Width, client.Y}, black);
  FillRect(window, {0, client.Y + client.H, window.Width, window.Height - client.Y - client.H},
           black);
  FillRect(window, {0, client.Y, client.X, client.H}, black);
  FillRect(window, {client.X + client.W, client.Y, window.Width - client.X - client.W, client.H},
           black);
  // The navy frame around the playfield, then the playfield.
  const WindowRect field = PlayfieldRect(layout);
  FillRect(window, {client.X, client.Y, client.W, field.Y - client.Y}, navy);
  FillRect(window, {client.X, field.Y + field.H, client.W, client.Y + client.H - field.Y - field.H},
           navy);
  FillRect(window, {client.X, field.Y, field.X - client.X, field.H}, navy);
  FillRect(window, {field.X + field.W, field.Y, client.X + client.W - field.X - field.W, field.H},
           navy);
  if (!FitsWindow(window, field)) return;
  ScaleFrameRegion(window, layout, backBuffer, {0, 0, render::kScreenWidth, render::kScreenHeight});
}

void DrawFrameChanges(const WindowPixels& window, const WindowLayout& layout,
                      const uint8_t* backBuffer, const FrameChanges& changes) {
  if (!FitsWindow(window, PlayfieldRect(layout))) return;
  for (int32_t y = 0; y < render::kScreenHeight; ++y) {
    ForEachChunkRun(changes.RowChunks[static_cast<size_t>(y)], [&](int start, int length) {
      ScaleFrameRegion(window, layout, backBuffer,
                       {start * kChangeChunkPixels, y, length * kChangeChunkPixels, 1});
    });
  }
}

void RedrawClientRect(const WindowPixels& window, const WindowLayout& layout,
                      const uint8_t* backBuffer, const OverlayRect& rect) {
  if (!FitsWindow(window, ScaleClientRect(layout, rect))) return;
  FillRect(window, ScaleClientRect(layout, rect), window.Format.Pack(kNavyR, kNavyG, kNavyB));
  const WindowRect inField = IntersectRects(
      rect, {kPlayfieldLeft, kPlayfieldTop, render::kScreenWidth, render::kScreenHeight});
  if (inField.W == 0) return;
  ScaleFrameRegion(window, layout, backBuffer,
                   {inField.X - kPlayfieldLeft, inField.Y - kPlayfieldTop, inField.W, inField.H});
}

void DrawOverlays(const WindowPixels& window, const WindowLayout& layout, const uint8_t* backBuffer,
                  const OverlayCanvas& overlays) {
  for (const OverlayRect& rect : overlays.Previous()) {
    RedrawClientRect(window, layout, backBuffer, rect);
  }
  // Rectangles may overlap: each is drawn afresh before the canvas is laid
  // over it, so no pixel is blended twice.
  for (const OverlayRect& rect : overlays.Touched()) {
    if (!FitsWindow(window, ScaleClientRect(layout, rect))) continue;
    RedrawClientRect(window, layout, backBuffer, rect);
    BlendClientRect(window, layout, overlays, rect);
  }
}

}  // namespace voq::window
