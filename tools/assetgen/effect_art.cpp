// The effect pictures: light on pure black, made to be added to the
// playfield (or copied with black transparent on the plainer settings).
#include <algorithm>
#include <cmath>

#include "assetgen/art.h"
#include "assetgen/noise.h"

namespace voq::assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Gauss(double d, double sigma) {
  return std::exp(-0.5 * d * d / (sigma * sigma));
}

// 1 at the centre, falling smoothly to exactly 0 at radius `edge`.
double Window(double d, double edge) {
  const double t = std::clamp(1.0 - (d / edge) * (d / edge), 0.0, 1.0);
  return t * t;
}

double Centre(int size) {
  return size * 0.5;
}

double Distance(int x, int y, double c) {
  return std::hypot(x + 0.5 - c, y + 0.5 - c);
}

// The colour of fire at a heat from 0 (nothing) to 1 (white-hot).
void FireColour(double heat, double& r, double& g, double& b) {
  heat = std::clamp(heat, 0.0, 1.2);
  r = std::clamp(heat * 2.2, 0.0, 1.0);
  g = std::clamp((heat - 0.28) * 1.7, 0.0, 1.0);
  b = std::clamp((heat - 0.72) * 2.2, 0.0, 1.0);
}

}  // namespace

Image DrawShot(int rotation) {
  constexpr int kSize = 16;
  const double c = Centre(kSize) - 0.5;
  LightImage img(kSize, kSize);
  // A three-armed swirl: a quarter of a 120-degree turn per frame spins it.
  const double turn = rotation * (2.0 * kPi / 3.0) / 4.0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = x + 0.5 - (c + 0.5), dy = y + 0.5 - (c + 0.5);
      const double d = std::hypot(dx, dy);
      const double a = std::atan2(dy, dx) - turn - d * 0.42;
      const double arms = std::pow(0.5 + 0.5 * std::cos(3.0 * a), 2.0);
      const double body = Window(d, 7.9) * (0.2 + 1.1 * arms) * Gauss(d, 3.6);
      const double core = Gauss(d, 1.6);
      img.Add(x, y, 0.1 * body + core, 0.8 * body + core, 1.15 * body + core);
    }
  }
  return img.ToImage();
}

Image DrawHitSpark(int frame) {
  constexpr int kSize = 16;
  const double c = Centre(kSize);
  LightImage img(kSize, kSize);
  const double t = frame / 3.0;
  const double rayLength = 3.0 + 4.5 * std::sqrt(t);
  const double coreSigma = 1.6 - 0.9 * t;
  const double strength = 1.0 - 0.55 * t;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      const double d = std::hypot(dx, dy);
      const double a = std::atan2(dy, dx) + frame * 0.35;
      // Eight rays, the diagonal ones shorter.
      const double along = std::pow(std::abs(std::cos(4.0 * a)), 24.0);
      const double length = rayLength * (std::abs(std::cos(2.0 * a)) > 0.7 ? 1.0 : 0.65);
      const double ray = along * std::clamp(1.0 - d / length, 0.0, 1.0);
      const double core = Gauss(d, std::max(0.6, coreSigma)) * (frame == 3 ? 0.3 : 1.0);
      const double halo = Gauss(d, 2.5 + 1.5 * t) * 0.5 * Window(d, 7.8);
      const double white = (core + ray * (1.0 - t)) * strength;
      const double magenta = (halo + ray) * strength;
      img.Add(x, y, white + magenta, white + 0.15 * magenta, white + 0.85 * magenta);
    }
  }
  return img.ToImage();
}

Image DrawFireExplosion(int frame) {
  constexpr int kSize = 32;
  const double c = Centre(kSize);
  LightImage img(kSize, kSize);
  const double t = frame / 5.0;
  const double radius = 8.0 + 7.5 * std::pow(t, 0.7);
  const double heatScale = 1.35 - 0.85 * std::pow(t, 0.8);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double d = Distance(x, y, c);
      // Billows: the rim swells and dents with coarse noise, the inside
      // churns with finer noise that drifts upward frame by frame.
      const double rim = FractalNoise(x * 0.16 + 11.0, y * 0.16 + 5.0, 23, 2);
      const double churn = FractalNoise(x * 0.34, y * 0.34 + frame * 0.9, 17, 3);
      const double billow = radius * (0.68 + 0.55 * rim);
      if (d > billow) continue;
      const double inner = 1.0 - d / billow;
      // Later frames burn out in the middle, leaving a ragged ring of smoke.
      const double hollow = std::clamp((d / billow - (t - 0.3)) * 2.5 + churn - 0.5, 0.0, 1.0);
      const double heat = heatScale * std::pow(inner, 0.45) * (0.35 + 1.0 * churn) *
                          (t < 0.3 ? 1.0 : 0.25 + 0.75 * hollow);
      double r, g, b;
      FireColour(heat, r, g, b);
      const double edge = std::clamp((billow - d) / 1.5, 0.0, 1.0) * Window(d, 15.8);
      img.Add(x, y, r * edge, g * edge, b * edge);
    }
  }
  return img.ToImage();
}

Image DrawWarpRing(int frame) {
  constexpr int kSize = 32;
  const double c = Centre(kSize);
  LightImage img(kSize, kSize);
  const double t = frame / 11.0;
  const double radius = 0.8 + 11.7 * std::pow(t, 0.85);
  const double width = 1.5 - 0.35 * t;
  // Green, through teal, to blue.
  const double r = 0.15 * t, g = 1.0 - 0.6 * t * t, b = std::clamp(0.25 + 1.4 * t, 0.0, 1.0);
  const double strength = 1.15 - 0.4 * t;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double d = Distance(x, y, c);
      // While small the ring is filled with a little light; open rings are hollow
      // (the plain detail setting copies them, and must not paint dark discs).
      const double fill = 0.12 * std::max(0.0, 1.0 - 2.5 * t) * Gauss(d, radius * 0.7 + 0.5);
      const double ring = Gauss(d - radius, width) + fill;
      const double hot = Gauss(d - radius, width * 0.45) * 0.35;
      const double k = ring * strength * std::clamp((15.5 - d) / 1.5, 0.0, 1.0);
      img.Add(x, y, r * k + hot * k, g * k + hot * k, b * k + hot * k);
    }
  }
  return img.ToImage();
}

Image DrawSoftBall() {
  constexpr int kSize = 32;
  const double c = Centre(kSize);
  LightImage img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double d = Distance(x, y, c);
      const double v = (0.55 * Gauss(d, 4.0) + 0.5 * Gauss(d, 8.0)) * Window(d, 15.8) * 1.05;
      img.Add(x, y, v, v, v);
    }
  }
  return img.ToImage();
}

Image DrawHebRings(int frame) {
  constexpr int kSize = 32;
  const double c = Centre(kSize);
  LightImage img(kSize, kSize);
  // The two rings breathe in opposite phase between the frames.
  const double outer = frame == 0 ? 11.5 : 13.0;
  const double inner = frame == 0 ? 6.0 : 4.8;
  const double outerGain = frame == 0 ? 1.0 : 0.75;
  const double innerGain = frame == 0 ? 0.7 : 1.0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double d = Distance(x, y, c);
      const double rings = outerGain * Gauss(d - outer, 1.0) + innerGain * Gauss(d - inner, 0.9) +
                           0.9 * Gauss(d, 1.8);
      const double halo = 0.28 * Gauss(d - outer, 3.0) + 0.2 * Gauss(d, 5.0);
      const double w = Window(d, 15.9);
      img.Add(x, y, (rings + 0.6 * halo) * w, (rings + 0.85 * halo) * w, (rings + halo) * w);
    }
  }
  return img.ToImage();
}

Image DrawGlow(int set, int frame) {
  constexpr int kSize = 16;
  const double c = Centre(kSize);
  LightImage img(kSize, kSize);
  const double t = frame / 5.0;
  const double sigma = 1.0 + 3.2 * t;
  const double peak = 1.1 - 0.8 * t;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      const double d = std::hypot(dx, dy);
      double v = peak * Gauss(d, sigma);
      if (set == 1) {
        // The second set twinkles: a soft four-pointed flare over the glow.
        const double flare = Gauss(dx, 0.55 + 0.3 * t) * Gauss(dy, 2.5 + 3.0 * t) +
                             Gauss(dy, 0.55 + 0.3 * t) * Gauss(dx, 2.5 + 3.0 * t);
        v = 0.75 * v + peak * 0.6 * flare;
      }
      v *= Window(d, 7.9);
      img.Add(x, y, v, v, v);
    }
  }
  return img.ToImage();
}

}  // namespace voq::assetgen
