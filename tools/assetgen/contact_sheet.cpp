#include "assetgen/contact_sheet.h"

#include <string>

#include "assetgen/font.h"
#include "render/sprite_rects.h"

namespace voq::assetgen {

namespace {

constexpr Rgb kCheckLight{40, 40, 52};
constexpr Rgb kCheckDark{28, 28, 36};
constexpr Rgb kFrame{255, 200, 0};
constexpr Rgb kFontGrid{70, 40, 90};
constexpr Rgb kLabel{255, 255, 0};
constexpr Rgb kLabelBack{60, 0, 0};

void Outline(Image& img, int x0, int y0, int w, int h, Rgb c) {
  for (int x = x0; x < x0 + w; ++x) {
    img.Set(x, y0, c);
    img.Set(x, y0 + h - 1, c);
  }
  for (int y = y0; y < y0 + h; ++y) {
    img.Set(x0, y, c);
    img.Set(x0 + w - 1, y, c);
  }
}

void Label(Image& img, int x, int y, const std::string& text) {
  const int w = static_cast<int>(text.size()) * kGlyphSize + 1;
  for (int yy = y; yy < y + kGlyphSize; ++yy) {
    for (int xx = x; xx < x + w; ++xx)
      img.Set(xx, yy, kLabelBack);
  }
  DrawLabel(img, x + 1, y + 1, text.c_str(), kLabel, 1);
}

}  // namespace

Image DrawContactSheet(const Image& sheet) {
  constexpr int s = kContactScale;
  Image out(sheet.Width() * s, sheet.Height() * s);
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) {
      const Rgb c = sheet.At(x / s, y / s);
      const bool light = ((x / 8) + (y / 8)) % 2 == 0;
      out.At(x, y) = c == kBlack ? (light ? kCheckLight : kCheckDark) : c;
    }
  }
  for (int cell = 0; cell < 2 * kGlyphCellsPerBand; ++cell) {
    Outline(out, (cell % kGlyphCellsPerBand) * kGlyphSize * s,
            (cell / kGlyphCellsPerBand) * kGlyphSize * s, kGlyphSize * s, kGlyphSize * s,
            kFontGrid);
  }
  for (int id = 0; id < render::kSpriteEntries; ++id) {
    const render::SpriteRect& r = render::SpriteRects[static_cast<size_t>(id)];
    Outline(out, r.X * s, r.Y * s, r.W * s, r.H * s, kFrame);
  }
  for (int id = 0; id < render::kSpriteEntries; ++id) {
    const render::SpriteRect& r = render::SpriteRects[static_cast<size_t>(id)];
    // Entry 0 sits inside entry 37; label it at its own corner below that one's.
    Label(out, r.X * s + 2, r.Y * s + 2, std::to_string(id));
  }
  return out;
}

}  // namespace voq::assetgen
