// Where the 480x413 client area lands in the window's pixels, and how a
// window position maps back to a client pixel.
#pragma once

#include <cstdint>

namespace voq::window {

// How the client area fills a window or screen larger than it: at the
// largest whole scale that fits, or as large as fits with its shape kept.
enum class Scaling { Integer, Fill };

// The client area's place in the window, bars around it. Client pixel x
// covers the window's columns [ClientToWindowX(x), ClientToWindowX(x + 1)):
// Scale columns each at a whole scale, and in fill either the floor or the
// ceiling of the fill's ratio, nearest-neighbour.
struct WindowLayout {
  int32_t Scale = 1;  // the whole part of the scale, at least 1
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  int32_t Width = 480;   // the client area's size in window pixels
  int32_t Height = 413;  // (Scale times the client area's at a whole scale)
  constexpr bool IsWhole() const { return Width == 480 * Scale && Height == 413 * Scale; }
};

WindowLayout ComputeWindowLayout(int32_t outputW, int32_t outputH,
                                 Scaling scaling = Scaling::Integer);

// The window column or row where a client column or row begins (x up to the
// client area's width, y up to its height).
int32_t ClientToWindowX(const WindowLayout& layout, int32_t x);
int32_t ClientToWindowY(const WindowLayout& layout, int32_t y);

// One axis of a window position (in window points) to a logical client pixel.
// Points in the letterbox bars, or outside the window while the pointer is
// captured, are held to the client area's edge. offset and scaledSize are
// the client area's place on that axis in window pixels.
int32_t MapWindowAxis(int32_t point, int32_t windowSize, int32_t outputSize, int32_t offset,
                      int32_t scaledSize, int32_t clientSize);

}  // namespace voq::window
