// Where the 480x413 client area lands in the window's pixels, and how a
// window position maps back to a client pixel.
#pragma once

#include <cstdint>

namespace voq::window {

// How the client area fills a window or screen larger than it: at the
// largest whole scale that fits, or as large as fits with its shape kept.
enum class Scaling { Integer, Fill };

// The largest whole scale that fits the output, centred; bars around it.
struct WindowLayout {
  int32_t Scale = 1;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
};

WindowLayout ComputeWindowLayout(int32_t outputW, int32_t outputH);

// One axis of a window position (in window points) to a logical client pixel.
// Points in the letterbox bars, or outside the window while the pointer is
// captured, are held to the client area's edge.
int32_t MapWindowAxis(int32_t point, int32_t windowSize, int32_t outputSize, int32_t offset,
                      int32_t scale, int32_t clientSize);

}  // namespace voq::window
