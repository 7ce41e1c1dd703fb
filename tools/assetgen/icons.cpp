#include "assetgen/icons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "assetgen/byte_writer.h"
#include "assetgen/png_writer.h"
#include "render/sprite_rects.h"

namespace voq::assetgen {

namespace {

// Every size is drawn once at this size and reduced from it, so all sizes
// show the same picture. The boss sprite lands on it at a whole scale (2),
// keeping its pixels square at the sizes that show them.
constexpr int kMasterSize = 256;
constexpr int kBossEntry = 16;
constexpr int kBossScale = 2;
constexpr int kBossDrop = 8;  // the badge's centre of weight sits low: nudge the ship down

// The badge in units of a 64-pixel icon, the size the window icon is drawn at.
constexpr double kUnitsPerMasterPixel = 64.0 / kMasterSize;
constexpr double kBadgeRadius = 31.5;
constexpr double kRimWidth = 2.0;  // at least one pixel of the icon itself, so small sizes keep it
constexpr double kStarRadius = 28.0;
constexpr int kStarPitch = 97;  // a star where (7x + 13y) mod 97 = 0: scattered, never in rows
constexpr double kShadeReach = 40.0;

constexpr Rgb kRim{70, 110, 220};
// How hard the smallest size is sharpened; larger ones get less, 256 none.
constexpr double kSharpening = 0.9;
constexpr Rgb kStar{200, 220, 255};

// Light with its coverage: premultiplied R, G, B and A, each 0..1.
struct Coverage {
  double R = 0, G = 0, B = 0, A = 0;
};

class CoverageImage {
 public:
  explicit CoverageImage(int size) : size_(size), px_(static_cast<size_t>(size) * size) {}
  int Size() const { return size_; }
  Coverage& At(int x, int y) { return px_[static_cast<size_t>(y) * size_ + x]; }
  const Coverage& At(int x, int y) const { return px_[static_cast<size_t>(y) * size_ + x]; }

  // Lays an opaque colour over a pixel: what was there shows through 1 - alpha.
  void Over(int x, int y, Rgb c, double alpha) {
    Coverage& p = At(x, y);
    const double keep = 1.0 - alpha;
    p.R = c.R / 255.0 * alpha + p.R * keep;
    p.G = c.G / 255.0 * alpha + p.G * keep;
    p.B = c.B / 255.0 * alpha + p.B * keep;
    p.A = alpha + p.A * keep;
  }

 private:
  int size_;
  std::vector<Coverage> px_;
};

Rgb BadgeColour(int x, int y, double units, double rimWidth) {
  if (units > kBadgeRadius - rimWidth) return kRim;
  const int unitX = x * 64 / kMasterSize;
  const int unitY = y * 64 / kMasterSize;
  if (units < kStarRadius && (unitX * 7 + unitY * 13) % kStarPitch == 0) return kStar;
  const double v = std::clamp(1.0 - units / kShadeReach, 0.0, 1.0);
  return RgbFromUnit(10 * v / 255.0, 20 * v / 255.0, (90 + 70 * v) / 255.0);
}

void DrawBadge(CoverageImage& img, int iconSize) {
  const double rimWidth = std::max(kRimWidth, 64.0 / iconSize);
  const double centre = kMasterSize / 2.0;
  for (int y = 0; y < kMasterSize; ++y) {
    for (int x = 0; x < kMasterSize; ++x) {
      const double units = std::hypot(x + 0.5 - centre, y + 0.5 - centre) * kUnitsPerMasterPixel;
      // One master pixel of soft edge.
      const double alpha = std::clamp((kBadgeRadius - units) / kUnitsPerMasterPixel, 0.0, 1.0);
      if (alpha > 0) img.Over(x, y, BadgeColour(x, y, units, rimWidth), alpha);
    }
  }
}

void DrawBoss(CoverageImage& img, const Image& sheet) {
  const render::SpriteRect& r = render::SpriteRects[kBossEntry];
  const int left = (kMasterSize - r.W * kBossScale) / 2;
  const int top = (kMasterSize - r.H * kBossScale) / 2 + kBossDrop;
  for (int y = 0; y < r.H * kBossScale; ++y) {
    for (int x = 0; x < r.W * kBossScale; ++x) {
      const Rgb c = sheet.At(r.X + x / kBossScale, r.Y + y / kBossScale);
      if (c != kBlack) img.Over(left + x, top + y, c, 1.0);
    }
  }
}

// How much of master pixels [first, first + 1) lies inside [from, to).
double Overlap(int first, double from, double to) {
  return std::max(0.0, std::min<double>(first + 1, to) - std::max<double>(first, from));
}

// Each icon pixel is the mean of the master area it covers, partly covered
// master pixels counted by the part inside.
CoverageImage Reduce(const CoverageImage& master, int size) {
  CoverageImage out(size);
  const double step = static_cast<double>(master.Size()) / size;
  for (int y = 0; y < size; ++y) {
    const double y0 = y * step, y1 = (y + 1) * step;
    for (int x = 0; x < size; ++x) {
      const double x0 = x * step, x1 = (x + 1) * step;
      Coverage sum;
      for (int my = static_cast<int>(y0); my < std::min<double>(y1, master.Size()); ++my) {
        const double wy = Overlap(my, y0, y1);
        for (int mx = static_cast<int>(x0); mx < std::min<double>(x1, master.Size()); ++mx) {
          const double w = wy * Overlap(mx, x0, x1);
          const Coverage& m = master.At(mx, my);
          sum.R += m.R * w;
          sum.G += m.G * w;
          sum.B += m.B * w;
          sum.A += m.A * w;
        }
      }
      const double area = step * step;
      out.At(x, y) = {sum.R / area, sum.G / area, sum.B / area, sum.A / area};
    }
  }
  return out;
}

// Reducing averages the ship's panels and wheels into one another; giving
// back part of the difference from the neighbourhood keeps them apart.
// Only where the badge is fully covered, so the round edge stays soft.
void Sharpen(CoverageImage& img, double amount) {
  const CoverageImage soft = img;
  const int n = img.Size();
  for (int y = 1; y + 1 < n; ++y) {
    for (int x = 1; x + 1 < n; ++x) {
      Coverage& p = img.At(x, y);
      if (p.A < 1.0) continue;
      Coverage mean;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const Coverage& q = soft.At(x + dx, y + dy);
          mean.R += q.R / 9;
          mean.G += q.G / 9;
          mean.B += q.B / 9;
        }
      }
      p.R = std::clamp(p.R + amount * (p.R - mean.R), 0.0, 1.0);
      p.G = std::clamp(p.G + amount * (p.G - mean.G), 0.0, 1.0);
      p.B = std::clamp(p.B + amount * (p.B - mean.B), 0.0, 1.0);
    }
  }
}

uint8_t ToByte(double v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

RgbaPicture ToPicture(const CoverageImage& img) {
  RgbaPicture p;
  p.Width = p.Height = img.Size();
  p.Pixels.reserve(static_cast<size_t>(img.Size()) * img.Size() * 4);
  for (int y = 0; y < img.Size(); ++y) {
    for (int x = 0; x < img.Size(); ++x) {
      const Coverage& c = img.At(x, y);
      const uint8_t alpha = ToByte(c.A);
      // Colour is stored straight, not premultiplied; a clear pixel is all zero.
      const double unpremultiply = alpha == 0 ? 0.0 : 1.0 / c.A;
      p.Pixels.insert(p.Pixels.end(), {ToByte(c.R * unpremultiply), ToByte(c.G * unpremultiply),
                                       ToByte(c.B * unpremultiply), alpha});
    }
  }
  return p;
}

}  // namespace

RgbaPicture DrawAppIcon(const Image& sheet, int size) {
  CoverageImage master(kMasterSize);
  DrawBadge(master, size);
  DrawBoss(master, sheet);
  if (size == kMasterSize) return ToPicture(master);
  CoverageImage icon = Reduce(master, size);
  Sharpen(icon, kSharpening * (static_cast<double>(kMasterSize) / size - 1) / 15);
  return ToPicture(icon);
}

bool WriteIcons(const std::string& dir, const Image& sheet) {
  for (const int size : kIconSizes) {
    const std::string folder =
        dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + kIconName + ".png";
    const RgbaPicture icon = DrawAppIcon(sheet, size);
    if (!WriteFile(path, EncodePngRgba(icon.Width, icon.Height, icon.Pixels))) {
      std::fprintf(stderr, "voq_assetgen: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace voq::assetgen
