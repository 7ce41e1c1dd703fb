#include "window/window_layout.h"

#include <algorithm>

#include "window/client_area.h"

namespace voq::window {

namespace {

// Nearest-neighbour as a renderer samples it: window pixel p (measured from
// the client area's edge) shows the client pixel under its centre,
// (2p + 1) * clientSize / (2 * scaledSize) rounded down. Client pixel c so
// begins at the first p whose centre lies past c's edge.
int64_t ClientPixelUnder(int64_t p, int32_t scaledSize, int32_t clientSize) {
  return (2 * p + 1) * clientSize / (2 * int64_t{scaledSize});
}

int32_t ClientToWindow(int32_t offset, int32_t scaledSize, int32_t clientSize, int32_t c) {
  const int64_t twice = 2 * int64_t{c} * scaledSize - clientSize;  // 2 * c's edge - 1, in p's terms
  const int64_t first = twice <= 0 ? 0 : (twice + 2 * clientSize - 1) / (2 * clientSize);
  return offset + static_cast<int32_t>(first);
}

}  // namespace

WindowLayout ComputeWindowLayout(int32_t outputW, int32_t outputH, Scaling scaling) {
  WindowLayout layout;
  layout.Scale = std::max(1, std::min(outputW / kClientWidth, outputH / kClientHeight));
  layout.Width = kClientWidth * layout.Scale;
  layout.Height = kClientHeight * layout.Scale;
  const bool larger = outputW >= kClientWidth && outputH >= kClientHeight;
  if (scaling == Scaling::Fill && larger) {
    // The side that runs out first sets the size; the other keeps the shape.
    if (int64_t{outputW} * kClientHeight <= int64_t{outputH} * kClientWidth) {
      layout.Width = outputW;
      layout.Height = static_cast<int32_t>(int64_t{outputW} * kClientHeight / kClientWidth);
    } else {
      layout.Height = outputH;
      layout.Width = static_cast<int32_t>(int64_t{outputH} * kClientWidth / kClientHeight);
    }
  }
  layout.OffsetX = (outputW - layout.Width) / 2;
  layout.OffsetY = (outputH - layout.Height) / 2;
  return layout;
}

int32_t ClientToWindowX(const WindowLayout& layout, int32_t x) {
  return ClientToWindow(layout.OffsetX, layout.Width, kClientWidth, x);
}

int32_t ClientToWindowY(const WindowLayout& layout, int32_t y) {
  return ClientToWindow(layout.OffsetY, layout.Height, kClientHeight, y);
}

int32_t MapWindowAxis(int32_t point, int32_t windowSize, int32_t outputSize, int32_t offset,
                      int32_t scaledSize, int32_t clientSize) {
  const int64_t pixel = windowSize > 0 ? int64_t{point} * outputSize / windowSize : int64_t{point};
  const int64_t first = offset;
  const int64_t last = offset + int64_t{scaledSize} - 1;
  return static_cast<int32_t>(
      ClientPixelUnder(std::clamp(pixel, first, last) - first, scaledSize, clientSize));
}

}  // namespace voq::window
