// Lines of text the window writes over the picture (menus, notes), in the
// window's own font (assets.h): the sheet font's letters and digits and the
// marks the window needs besides, each glyph with a dark shadow so that it
// reads over any picture.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "window/overlay_canvas.h"

namespace voq::window {

inline constexpr int32_t kFontCell = 8;  // a character's advance at scale 1

// A line's width at scale (1 or 2) in client pixels.
constexpr int32_t TextWidth(std::string_view text, int32_t scale) {
  return static_cast<int32_t>(text.size()) * kFontCell * scale;
}

class OverlayText {
 public:
  static constexpr int32_t kMaxScale = 2;

  // Writes text with its top-left corner at (x, y); what lies beyond the
  // client area's width is cut.
  void Draw(OverlayCanvas& canvas, std::string_view text, int32_t x, int32_t y, int32_t scale,
            OverlayPixel colour);
  // The same, centred on centreX.
  void DrawCentred(OverlayCanvas& canvas, std::string_view text, int32_t centreX, int32_t y,
                   int32_t scale, OverlayPixel colour);

 private:
  static constexpr int32_t kMaxWidth = kOverlayWidth + 1;
  static constexpr int32_t kMaxHeight = kFontCell * kMaxScale + 1;

  void Plot(int32_t x, int32_t y, int32_t width, int32_t scale, OverlayPixel colour);

  std::array<uint8_t, static_cast<size_t>(kMaxWidth* kMaxHeight * 4)> image_{};
};

}  // namespace voq::window
