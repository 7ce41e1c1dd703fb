#include "window/overlay_text.h"

#include <algorithm>

#include "assets/assets.h"

namespace voq::window {

namespace {

constexpr OverlayPixel kShadow = {0, 0, 24, 255};

uint8_t GlyphRow(const assets::Blob& font, char c, int32_t row) {
  const int32_t index = static_cast<uint8_t>(c) - assets::kWindowFontFirst;
  if (index < 0 || index >= assets::kWindowFontCount) return 0;
  const size_t at = static_cast<size_t>(index * assets::kWindowGlyphSize + row);
  return at < font.Size ? font.Data[at] : uint8_t{0};
}

}  // namespace

void OverlayText::Plot(int32_t x, int32_t y, int32_t width, int32_t scale, OverlayPixel colour) {
  for (int32_t dy = 0; dy < scale; ++dy) {
    uint8_t* to = &image_[static_cast<size_t>(((y + dy) * width + x) * 4)];
    for (int32_t dx = 0; dx < scale; ++dx, to += 4) {
      to[0] = colour.R;
      to[1] = colour.G;
      to[2] = colour.B;
      to[3] = colour.A;
    }
  }
}

void OverlayText::Draw(OverlayCanvas& canvas, std::string_view text, int32_t x, int32_t y,
                       int32_t scale, OverlayPixel colour) {
  scale = std::clamp(scale, 1, kMaxScale);
  const size_t fits = static_cast<size_t>((kMaxWidth - 1) / (kFontCell * scale));
  text = text.substr(0, std::min(text.size(), fits));
  if (text.empty()) return;
  const int32_t width = TextWidth(text, scale) + 1;
  const int32_t height = kFontCell * scale + 1;
  std::fill_n(image_.begin(), static_cast<size_t>(width * height * 4), uint8_t{0});
  const assets::Blob font = assets::WindowFontRows();
  // The shadow first, one pixel down and right, then the glyph over it.
  for (const int32_t pass : {1, 0}) {
    for (size_t i = 0; i < text.size(); ++i) {
      for (int32_t row = 0; row < kFontCell; ++row) {
        const uint8_t bits = GlyphRow(font, text[i], row);
        for (int32_t col = 0; col < kFontCell; ++col) {
          if ((bits & (0x80 >> col)) == 0) continue;
          const int32_t px = static_cast<int32_t>(i) * kFontCell * scale + col * scale + pass;
          Plot(px, row * scale + pass, width, scale, pass == 1 ? kShadow : colour);
        }
      }
    }
  }
  canvas.Draw(image_.data(), width, height, x, y);
}

void OverlayText::DrawCentred(OverlayCanvas& canvas, std::string_view text, int32_t centreX,
                              int32_t y, int32_t scale, OverlayPixel colour) {
  Draw(canvas, text, centreX - TextWidth(text, scale) / 2, y, scale, colour);
}

}  // namespace voq::window
