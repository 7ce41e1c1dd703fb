// Upright RGB pictures (row 0 at the top) and a floating-point light buffer
// for the additive effect art.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace voq::assetgen {

struct Rgb {
  uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
// Opaque dark pixels of the art: black itself would be transparent.
inline constexpr Rgb kNearBlack{12, 12, 20};

// a + (b - a) * t per channel, rounded.
Rgb MixRgb(Rgb a, Rgb b, double t);
// Channels given as 0..1 (clamped), rounded to bytes.
Rgb RgbFromUnit(double r, double g, double b);

class Image {
 public:
  Image(int width, int height, Rgb fill = kBlack);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
  Rgb& At(int x, int y) { return pixels_[Index(x, y)]; }
  // Writes only inside the picture.
  void Set(int x, int y, Rgb c);
  // Copies src with its top-left corner at (dx, dy).
  void Paste(const Image& src, int dx, int dy);
  // Copies only the non-black pixels of src.
  void PasteOpaque(const Image& src, int dx, int dy);

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// Light in linear units (1.0 = full byte) for additive pictures; converting
// keeps everything that rounds to nothing pure black.
class LightImage {
 public:
  LightImage(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Adds light to one pixel; outside the picture it is lost.
  void Add(int x, int y, double r, double g, double b);
  // Multiplies every channel by k.
  void Scale(double k);
  Image ToImage() const;

 private:
  int width_;
  int height_;
  std::vector<double> r_, g_, b_;
};

}  // namespace voq::assetgen
