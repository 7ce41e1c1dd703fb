#include "assetgen/image.h"

#include <algorithm>
#include <cmath>

namespace voq::assetgen {

namespace {

uint8_t UnitToByte(double v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

Rgb MixRgb(Rgb a, Rgb b, double t) {
  auto mix = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(std::clamp(x + (y - x) * t, 0.0, 255.0)));
  };
  return {mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B)};
}

Rgb RgbFromUnit(double r, double g, double b) {
  return {UnitToByte(r), UnitToByte(g), UnitToByte(b)};
}

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Image::Set(int x, int y, Rgb c) {
  if (Contains(x, y)) At(x, y) = c;
}

void Image::Paste(const Image& src, int dx, int dy) {
  for (int y = 0; y < src.Height(); ++y) {
    for (int x = 0; x < src.Width(); ++x)
      Set(dx + x, dy + y, src.At(x, y));
  }
}

void Image::PasteOpaque(const Image& src, int dx, int dy) {
  for (int y = 0; y < src.Height(); ++y) {
    for (int x = 0; x < src.Width(); ++x) {
      if (src.At(x, y) != kBlack) Set(dx + x, dy + y, src.At(x, y));
    }
  }
}

LightImage::LightImage(int width, int height)
    : width_(width),
      height_(height),
      r_(static_cast<size_t>(width) * height),
      g_(r_.size()),
      b_(r_.size()) {}

void LightImage::Add(int x, int y, double r, double g, double b) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t i = static_cast<size_t>(y) * width_ + x;
  r_[i] += r;
  g_[i] += g;
  b_[i] += b;
}

void LightImage::Scale(double k) {
  for (size_t i = 0; i < r_.size(); ++i) {
    r_[i] *= k;
    g_[i] *= k;
    b_[i] *= k;
  }
}

Image LightImage::ToImage() const {
  // Light fainter than this is dropped and the rest stretched back to full
  // range, so that faint fringes become pure black: copied with black
  // transparent, the pictures then leave no dark squares behind.
  constexpr double kFloor = 0.04;
  auto lift = [](double v) { return (v - kFloor) / (1.0 - kFloor); };
  Image out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const size_t i = static_cast<size_t>(y) * width_ + x;
      out.At(x, y) = RgbFromUnit(lift(r_[i]), lift(g_[i]), lift(b_[i]));
    }
  }
  return out;
}

}  // namespace voq::assetgen
