// A small painter for the ships: shapes carry a material and a height, and
// rendering lights the height field from the top left, picks one of a few
// shades per material and draws a near-black outline around everything.
#pragma once

#include <array>
#include <vector>

#include "assetgen/image.h"

namespace voq::assetgen {

// Five shades per material: deep shadow, shadow, base, light, highlight.
struct Material {
  std::array<Rgb, 5> Ramp;
};

enum class Profile {
  Flat,   // constant height: only its rim catches the light
  Dome,   // rounded like a lens (ellipses) or a cylinder (capsules)
  Bevel,  // flat top with sloped edges
};

struct Point {
  double X, Y;
};

class ShipCanvas {
 public:
  ShipCanvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  void FillEllipse(double cx, double cy, double rx, double ry, const Material& m, double height,
                   Profile profile);
  void FillPolygon(const std::vector<Point>& points, const Material& m, double height,
                   Profile profile, double bevel = 2.0);
  void FillRect(double x0, double y0, double x1, double y1, const Material& m, double height,
                Profile profile, double bevel = 1.5);
  // A rod of radius r from (x0, y0) to (x1, y1), rounded across its width.
  void FillCapsule(double x0, double y0, double x1, double y1, double r, const Material& m,
                   double height);

  // Paint on what is already there: darker or lighter by whole shades.
  void ShadeLine(double x0, double y0, double x1, double y1, int shadeSteps);
  void ShadePixel(int x, int y, int shadeSteps);
  // Lowers the surface along a line, so the light draws a groove.
  void Groove(double x0, double y0, double x1, double y1, double depth);

  // Self-lit pixels: shown as given, untouched by the light.
  void Emit(int x, int y, Rgb c);
  // A glowing spot: white-hot inside, the colour toward the rim.
  void GlowSpot(double cx, double cy, double radius, Rgb color);

  // Changes the material of what is already painted, keeping its relief.
  // With `from` given, only pixels of that material change.
  void RecolorEllipse(double cx, double cy, double rx, double ry, const Material& m,
                      const Material* from = nullptr);
  void RecolorPolygon(const std::vector<Point>& points, const Material& m,
                      const Material* from = nullptr);

  // Makes pixels transparent again (openings through the hull).
  void CutEllipse(double cx, double cy, double rx, double ry);

  bool IsFilled(int x, int y) const;

  // Lights, shades and outlines the picture. Transparent pixels are pure
  // black; no opaque pixel is.
  Image Render() const;

 private:
  struct Cell {
    const Material* Mat = nullptr;
    double Height = 0.0;
    int ShadeBias = 0;
    bool Emissive = false;
    Rgb Emit;
  };

  Cell* CellAt(int x, int y);
  const Cell* CellAt(int x, int y) const;
  double HeightAt(int x, int y) const;
  template <typename Coverage>
  void FillWhere(const Material& m, Coverage coverage);

  int width_;
  int height_;
  std::vector<Cell> cells_;
};

}  // namespace voq::assetgen
