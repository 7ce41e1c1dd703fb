/*
 * Builds two RGBA pictures in memory, a pointer from a character map and an icon from computed
 * shapes plus a sprite read out of the sheet. Both start as all-zero, fully transparent buffers,
 * and pixels that no step writes stay clear. Later writes replace earlier ones without blending,
 * so the icon's disc must be drawn before the ship.
 */
#include "assetgen/window_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/sprite_rects.h"

namespace voq::assetgen {

namespace {

// '#' outline, 'W' lit face, 'g' shaded face, '.' clear.
constexpr const char* kArrow[] = {
    ".....#.....", "....#W#....", "...#WWg#...", "..#WWWgg#..", ".#WWWWggg#.",
    "#WWWWWgggg#", "####WWg####", "...#WWg#...", "...#WWg#...", "...#WWg#...",
    "...#WWg#...", "...#WWg#...", "...#WWg#...", "...#WWg#...", "...#####...",
};
constexpr int kArrowTipX = 5;

constexpr int kIconSize = 64;
constexpr int kBossEntry = 16;

// Does no bounds check: Width must be set and Pixels sized before the first call, and x and y must
// lie inside the picture.
void PutRgba(RgbaPicture& p, int x, int y, Rgb c, uint8_t alpha) {
  uint8_t* px = &p.Pixels[(static_cast<size_t>(y) * p.Width + x) * 4];
  px[0] = c.R;
  px[1] = c.G;
  px[2] = c.B;
  px[3] = alpha;
}

}  // namespace

RgbaPicture DrawCursor() {
  RgbaPicture p;
  p.Width = static_cast<int>(std::strlen(kArrow[0]));
  p.Height = static_cast<int>(std::size(kArrow));
  p.HotX = kArrowTipX;
  p.HotY = 0;
  p.Pixels.assign(static_cast<size_t>(p.Width) * p.Height * 4, 0);
  for (int y = 0; y < p.Height; ++y) {
    for (int x = 0; x < p.Width; ++x) {
      switch (kArrow[y][x]) {
        case '#':
          PutRgba(p, x, y, kNearBlack, 255);
          break;
        case 'W':
          PutRgba(p, x, y, kWhite, 255);
          break;
        case 'g':
          PutRgba(p, x, y, Rgb{190, 196, 210}, 255);
          break;
        default:
          break;
      }
    }
  }
  return p;
}

RgbaPicture DrawWindowIcon(const Image& sheet) {
  RgbaPicture p;
  p.Width = p.Height = kIconSize;
  p.Pixels.assign(static_cast<size_t>(kIconSize) * kIconSize * 4, 0);
  // A navy disc with a lighter rim and a few stars.
  const double c = kIconSize / 2.0;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
      if (d > 31.5) continue;
      const double v = std::clamp(1.0 - d / 40.0, 0.0, 1.0);
      Rgb navy{static_cast<uint8_t>(10 * v), static_cast<uint8_t>(20 * v),
               static_cast<uint8_t>(90 + 70 * v)};
      if (d > 29.5) navy = Rgb{70, 110, 220};
      if ((x * 7 + y * 13) % 97 == 0 && d < 28) navy = Rgb{200, 220, 255};
      // Fades alpha over the outermost pixel to smooth the rim: d = 31 gives 0.5 and alpha 127,
      // while d up to 30.5 stays opaque.
      const double edge = std::clamp(31.5 - d, 0.0, 1.0);
      PutRgba(p, x, y, navy, static_cast<uint8_t>(255 * edge));
    }
  }
  // The boss, halved by averaging each 2x2 block of its opaque pixels.
  const render::SpriteRect& r = render::SpriteRects[kBossEntry];
  // The two-row downward shift below means size must not exceed 61, or the last row would fall
  // outside the icon.
  const int size = r.W / 2, at = (kIconSize - size) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int n = 0, sr = 0, sg = 0, sb = 0;
      for (int k = 0; k < 4; ++k) {
        const Rgb s = sheet.At(r.X + 2 * x + k % 2, r.Y + 2 * y + k / 2);
        // Black counts as clear in the sheet. Dividing by n rather than 4 keeps it from darkening
        // edges: two pixels of 200 and two black ones give 200, not 100.
        if (s == kBlack) continue;
        ++n;
        sr += s.R;
        sg += s.G;
        sb += s.B;
      }
      // With fewer than two opaque pixels the disc shows through, which also rules out dividing by
      // zero.
      if (n < 2) continue;
      PutRgba(p, at + x, at + y + 2,
              Rgb{static_cast<uint8_t>(sr / n), static_cast<uint8_t>(sg / n),
                  static_cast<uint8_t>(sb / n)},
              255);
    }
  }
  return p;
}

}  // namespace voq::assetgen
