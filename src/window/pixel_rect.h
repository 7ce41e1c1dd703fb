// A rectangle of pixels, and the two things done with rectangles: joining
// them and cutting one to another. Frame, client and window pixels all use it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace voq::window {

struct PixelRect {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t W = 0;
  int32_t H = 0;
};

// The box around both (an empty one adds nothing).
constexpr PixelRect UniteRects(const PixelRect& a, const PixelRect& b) {
  if (a.W <= 0 || a.H <= 0) return b;
  if (b.W <= 0 || b.H <= 0) return a;
  const int32_t left = std::min(a.X, b.X);
  const int32_t top = std::min(a.Y, b.Y);
  const int32_t right = std::max(a.X + a.W, b.X + b.W);
  const int32_t bottom = std::max(a.Y + a.H, b.Y + b.H);
  return {left, top, right - left, bottom - top};
}

// What both cover; empty when they do not meet.
constexpr PixelRect IntersectRects(const PixelRect& a, const PixelRect& b) {
  const int32_t left = std::max(a.X, b.X);
  const int32_t top = std::max(a.Y, b.Y);
  const int32_t right = std::min(a.X + a.W, b.X + b.W);
  const int32_t bottom = std::min(a.Y + a.H, b.Y + b.H);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

}  // namespace voq::window
