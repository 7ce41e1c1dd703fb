#include "window/window_layout.h"

#include <algorithm>

#include "window/client_area.h"

namespace voq::window {

WindowLayout ComputeWindowLayout(int32_t outputW, int32_t outputH) {
  WindowLayout layout;
  layout.Scale = std::max(1, std::min(outputW / kClientWidth, outputH / kClientHeight));
  layout.OffsetX = (outputW - kClientWidth * layout.Scale) / 2;
  layout.OffsetY = (outputH - kClientHeight * layout.Scale) / 2;
  return layout;
}

int32_t MapWindowAxis(int32_t point, int32_t windowSize, int32_t outputSize, int32_t offset,
                      int32_t scale, int32_t clientSize) {
  const int64_t pixel = windowSize > 0 ? int64_t{point} * outputSize / windowSize : int64_t{point};
  const int64_t first = offset;
  const int64_t last = offset + int64_t{clientSize} * scale - 1;
  return static_cast<int32_t>((std::clamp(pixel, first, last) - first) / scale);
}

}  // namespace voq::window
