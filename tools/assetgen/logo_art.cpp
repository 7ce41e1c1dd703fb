// The three letters of the logo: thick chrome-blue strokes with a cool halo,
// light on black so they can be added to anything.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assetgen/art.h"

namespace voq::assetgen {

namespace {

constexpr int kSize = 32;
constexpr int kSub = 4;  // subsamples per pixel and axis for smooth edges

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(ax + t * dx - px, ay + t * dy - py);
}

bool InsideRing(double x, double y) {
  const double d = std::hypot((x - 16.0) / 11.0, (y - 16.0) / 12.0);
  return d <= 1.0 && d >= 0.5;
}

bool InsideLetter(int letter, double x, double y) {
  switch (letter) {
    case 0:
      return SegmentDistance(x, y, 7.0, 6.5, 16.0, 25.5) < 3.1 ||
             SegmentDistance(x, y, 25.0, 6.5, 16.0, 25.5) < 3.1;
    case 1:
      return InsideRing(x, y);
    default:
      return InsideRing(x, y) || SegmentDistance(x, y, 18.0, 20.0, 25.0, 27.0) < 2.6;
  }
}

}  // namespace

Image DrawLogoLetter(int letter) {
  constexpr int kFine = kSize * kSub;
  std::vector<bool> fine(static_cast<size_t>(kFine) * kFine);
  for (int y = 0; y < kFine; ++y) {
    for (int x = 0; x < kFine; ++x) {
      fine[static_cast<size_t>(y) * kFine + x] =
          InsideLetter(letter, (x + 0.5) / kSub, (y + 0.5) / kSub);
    }
  }
  LightImage img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      int covered = 0;
      double nearest = 1e9;
      // The halo fades within a few pixels: look no further for the shape.
      constexpr int kReach = 4 * kSub;
      for (int sy = std::max(0, y * kSub - kReach); sy < std::min(kFine, (y + 1) * kSub + kReach);
           ++sy) {
        for (int sx = std::max(0, x * kSub - kReach); sx < std::min(kFine, (x + 1) * kSub + kReach);
             ++sx) {
          if (!fine[static_cast<size_t>(sy) * kFine + sx]) continue;
          const double d = std::hypot((sx + 0.5) / kSub - (x + 0.5), (sy + 0.5) / kSub - (y + 0.5));
          nearest = std::min(nearest, d);
          if (sx / kSub == x && sy / kSub == y) ++covered;
        }
      }
      const double coverage = static_cast<double>(covered) / (kSub * kSub);
      // Chrome: white at the top, cyan in the middle, deep blue at the foot.
      const double v = std::clamp((y - 4.0) / 24.0, 0.0, 1.0);
      const double r = 0.95 - 0.8 * v;
      const double g = 1.0 - 0.55 * v * v;
      const double b = 1.0 - 0.1 * v;
      const double halo = coverage < 1.0 ? 0.35 * std::exp(-nearest * 1.6) : 0.0;
      img.Add(x, y, coverage * r + halo * 0.2, coverage * g + halo * 0.5, coverage * b + halo);
    }
  }
  return img.ToImage();
}

}  // namespace voq::assetgen
