// The game's line stepping, shared by the plain lines and the long gradient
// lines: a walk in 64-bit coordinates that passes over the points before the
// screen and stops at the first point past it, plotting the rest one by one;
// and the rule by which every drawing call takes its colours.
#pragma once

#include <algorithm>
#include <cstdint>

#include "render/blit.h"
#include "render/render_state.h"

namespace voq::render {

// Colours are bytes; a wider value keeps its low 8 bits, as a byte parameter would.
inline uint8_t ColourByte(int32_t value) {
  return static_cast<uint8_t>(value);
}

inline bool OnScreen(int64_t x, int64_t y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// PutPixel for the long walks, whose points may lie far beyond 32 bits' reach.
inline void PlotPixel(RenderState& r, int64_t x, int64_t y, uint8_t red, uint8_t green,
                      uint8_t blue, bool additive) {
  if (OnScreen(x, y))
    PutPixel(r, static_cast<int32_t>(x), static_cast<int32_t>(y), red, green, blue, additive);
}

// How many points of a walk along one axis fall before the screen: the k-th
// point (k = 1, 2, ...) lies at start + k * step, and the screen spans 0 .. limit - 1.
inline int64_t PointsBeforeScreen(int64_t start, int64_t step, int32_t limit) {
  return std::max<int64_t>(0, step > 0 ? -start - 1 : start - limit);
}

// Walks the game's line: an error-accumulating stepper whose first point is
// one step past (x0, y0) along the major axis and whose last is one step past
// (x1, y1). The minor coordinate moves only once the error exceeds the whole
// major length. plot(x, y, i) is called for the points i = 0 .. major length
// in order, leaving out only points that cannot be on screen.
template <typename Plot>
void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Plot plot) {
  const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const int64_t stepX = x1 < x0 ? -1 : 1;
  const int64_t stepY = y1 < y0 ? -1 : 1;
  // Both coordinates only ever move one way, so once either has passed the
  // screen edge it faces, no later point can be visible.
  const auto gone = [&](int64_t x, int64_t y) {
    return (stepX > 0 ? x >= kScreenWidth : x < 0) || (stepY > 0 ? y >= kScreenHeight : y < 0);
  };
  const bool xMajor = dx > dy;
  const int64_t major = xMajor ? dx : dy;
  const int64_t minor = xMajor ? dy : dx;
  int64_t x = x0;
  int64_t y = y0;
  int64_t& majorPos = xMajor ? x : y;
  int64_t& minorPos = xMajor ? y : x;
  const int64_t majorStep = xMajor ? stepX : stepY;
  const int64_t minorStep = xMajor ? stepY : stepX;
  int64_t err = 0;
  int64_t i = 0;

  // Jump over the points before the major coordinate reaches the screen. After
  // k steps the error has taken in k * minor and given back the major length
  // once for every minor move, each time it went above it: the moves are
  // (k * minor - 1) div major. Both factors are below 2^32, so this fits.
  const int64_t skipped = std::min(
      PointsBeforeScreen(majorPos, majorStep, xMajor ? kScreenWidth : kScreenHeight), major);
  if (skipped > 0) {
    const uint64_t taken = static_cast<uint64_t>(skipped) * static_cast<uint64_t>(minor);
    const uint64_t moves = taken == 0 ? 0 : (taken - 1) / static_cast<uint64_t>(major);
    err = static_cast<int64_t>(taken - moves * static_cast<uint64_t>(major));
    majorPos += skipped * majorStep;
    minorPos += static_cast<int64_t>(moves) * minorStep;
    i = skipped;
  }

  for (; i <= major; ++i) {
    majorPos += majorStep;
    err += minor;
    if (err > major) {
      err -= major;
      minorPos += minorStep;
    }
    if (gone(x, y)) return;
    plot(x, y, i);
  }
}
}  // namespace voq::render
