#include "assetgen/ship_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace voq::assetgen {

namespace {

// Toward the light: up and to the left of the picture, and out of the screen.
constexpr double kLightX = -1.0;
constexpr double kLightY = -1.0;
constexpr double kLightZ = 1.5;
// Slope of the height field per unit of height; larger makes rims crisper.
constexpr double kRelief = 0.9;
// A faint gradient across each sprite, brightest toward the top left.
constexpr double kSpriteGradient = 0.10;

constexpr int kBaseShade = 2;
constexpr int kShadeCount = 5;

double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.X + t * dx - p.X, ey = a.Y + t * dy - p.Y;
  return std::sqrt(ex * ex + ey * ey);
}

bool InsidePolygon(const std::vector<Point>& pts, Point p) {
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Point a = pts[i], b = pts[j];
    if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X) {
      inside = !inside;
    }
  }
  return inside;
}

int ShadeFor(double relative) {
  if (relative < -0.34) return 0;
  if (relative < -0.11) return 1;
  if (relative < 0.10) return 2;
  if (relative < 0.27) return 3;
  return 4;
}

// Where shapes meet at a sharp angle a lone transparent pixel can be left
// inside the outline; it would show the stars through the hull as a pinhole.
// Such specks become outline; real openings are much larger.
void CloseSmallGaps(Image& img) {
  constexpr int kSmallestOpening = 6;
  const int w = img.Width(), h = img.Height();
  std::vector<int> seen(static_cast<size_t>(w) * h, 0);
  for (int start = 0; start < w * h; ++start) {
    if (seen[static_cast<size_t>(start)] || img.At(start % w, start / w) != kBlack) continue;
    std::vector<int> region, todo = {start};
    bool open = false;
    seen[static_cast<size_t>(start)] = 1;
    while (!todo.empty()) {
      const int i = todo.back();
      todo.pop_back();
      region.push_back(i);
      const int x = i % w, y = i / w;
      open |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
      for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const auto j = static_cast<size_t>(ny * w + nx);
        if (seen[j] || img.At(nx, ny) != kBlack) continue;
        seen[j] = 1;
        todo.push_back(ny * w + nx);
      }
    }
    if (open || static_cast<int>(region.size()) >= kSmallestOpening) continue;
    for (int i : region)
      img.At(i % w, i / w) = kNearBlack;
  }
}

}  // namespace

ShipCanvas::ShipCanvas(int width, int height)
    : width_(width), height_(height), cells_(static_cast<size_t>(width) * height) {}

ShipCanvas::Cell* ShipCanvas::CellAt(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
  return &cells_[static_cast<size_t>(y) * width_ + x];
}

const ShipCanvas::Cell* ShipCanvas::CellAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
  return &cells_[static_cast<size_t>(y) * width_ + x];
}

bool ShipCanvas::IsFilled(int x, int y) const {
  const Cell* c = CellAt(x, y);
  return c != nullptr && (c->Mat != nullptr || c->Emissive);
}

double ShipCanvas::HeightAt(int x, int y) const {
  const Cell* c = CellAt(x, y);
  return c != nullptr && (c->Mat != nullptr || c->Emissive) ? c->Height : 0.0;
}

template <typename Coverage>
void ShipCanvas::FillWhere(const Material& m, Coverage coverage) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      double h = 0.0;
      if (!coverage(Point{x + 0.5, y + 0.5}, h)) continue;
      Cell& c = *CellAt(x, y);
      c = Cell{};
      c.Mat = &m;
      c.Height = h;
    }
  }
}

void ShipCanvas::FillEllipse(double cx, double cy, double rx, double ry, const Material& m,
                             double height, Profile profile) {
  FillWhere(m, [&](Point p, double& h) {
    const double dx = (p.X - cx) / rx, dy = (p.Y - cy) / ry;
    const double d2 = dx * dx + dy * dy;
    if (d2 > 1.0) return false;
    const double edge = (1.0 - std::sqrt(d2)) * std::min(rx, ry);
    switch (profile) {
      case Profile::Flat:
        h = height;
        break;
      case Profile::Dome:
        h = height * std::sqrt(1.0 - d2);
        break;
      case Profile::Bevel:
        h = height * std::min(1.0, edge / 1.5);
        break;
    }
    return true;
  });
}

void ShipCanvas::FillPolygon(const std::vector<Point>& points, const Material& m, double height,
                             Profile profile, double bevel) {
  FillWhere(m, [&](Point p, double& h) {
    if (!InsidePolygon(points, p)) return false;
    double edge = 1e9;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      edge = std::min(edge, SegmentDistance(p, points[j], points[i]));
    }
    switch (profile) {
      case Profile::Flat:
        h = height;
        break;
      case Profile::Dome:
        h = height * std::sqrt(std::min(1.0, edge / (2.0 * bevel)));
        break;
      case Profile::Bevel:
        h = height * std::min(1.0, edge / bevel);
        break;
    }
    return true;
  });
}

void ShipCanvas::FillRect(double x0, double y0, double x1, double y1, const Material& m,
                          double height, Profile profile, double bevel) {
  FillPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, m, height, profile, bevel);
}

void ShipCanvas::FillCapsule(double x0, double y0, double x1, double y1, double r,
                             const Material& m, double height) {
  FillWhere(m, [&](Point p, double& h) {
    const double d = SegmentDistance(p, {x0, y0}, {x1, y1});
    if (d > r) return false;
    const double t = d / r;
    h = height * (0.35 + 0.65 * std::sqrt(1.0 - t * t));
    return true;
  });
}

void ShipCanvas::ShadePixel(int x, int y, int shadeSteps) {
  Cell* c = CellAt(x, y);
  if (c != nullptr && c->Mat != nullptr) c->ShadeBias += shadeSteps;
}

void ShipCanvas::ShadeLine(double x0, double y0, double x1, double y1, int shadeSteps) {
  const int n = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0))));
  for (int i = 0; i <= n; ++i) {
    const double t = n == 0 ? 0.0 : static_cast<double>(i) / n;
    ShadePixel(static_cast<int>(std::floor(x0 + (x1 - x0) * t)),
               static_cast<int>(std::floor(y0 + (y1 - y0) * t)), shadeSteps);
  }
}

void ShipCanvas::Groove(double x0, double y0, double x1, double y1, double depth) {
  const int n = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0))));
  for (int i = 0; i <= n; ++i) {
    const double t = n == 0 ? 0.0 : static_cast<double>(i) / n;
    Cell* c = CellAt(static_cast<int>(std::floor(x0 + (x1 - x0) * t)),
                     static_cast<int>(std::floor(y0 + (y1 - y0) * t)));
    if (c != nullptr && c->Mat != nullptr) c->Height -= depth;
  }
}

void ShipCanvas::Emit(int x, int y, Rgb color) {
  Cell* c = CellAt(x, y);
  if (c == nullptr) return;
  const double h = c->Height;
  *c = Cell{};
  c->Emissive = true;
  c->Emit = color;
  c->Height = h;
}

void ShipCanvas::GlowSpot(double cx, double cy, double radius, Rgb color) {
  constexpr double kCore = 0.45;  // inside this share of the radius the spot is white-hot
  for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y) {
    for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
      if (d > 1.0) continue;
      Emit(x, y,
           d < kCore ? MixRgb(kWhite, color, 0.5 * d / kCore)
                     : MixRgb(color, kNearBlack, 0.45 * (d - kCore) / (1.0 - kCore)));
    }
  }
}

void ShipCanvas::RecolorEllipse(double cx, double cy, double rx, double ry, const Material& m,
                                const Material* from) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      Cell& c = *CellAt(x, y);
      if (c.Mat != nullptr && (from == nullptr || c.Mat == from) && dx * dx + dy * dy <= 1.0) {
        c.Mat = &m;
      }
    }
  }
}

void ShipCanvas::RecolorPolygon(const std::vector<Point>& points, const Material& m,
                                const Material* from) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Cell& c = *CellAt(x, y);
      if (c.Mat != nullptr && (from == nullptr || c.Mat == from) &&
          InsidePolygon(points, {x + 0.5, y + 0.5})) {
        c.Mat = &m;
      }
    }
  }
}

void ShipCanvas::CutEllipse(double cx, double cy, double rx, double ry) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) *CellAt(x, y) = Cell{};
    }
  }
}

Image ShipCanvas::Render() const {
  const double len = std::sqrt(kLightX * kLightX + kLightY * kLightY + kLightZ * kLightZ);
  const double lx = kLightX / len, ly = kLightY / len, lz = kLightZ / len;
  Image out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Cell& c = *CellAt(x, y);
      if (c.Emissive) {
        out.At(x, y) = c.Emit == kBlack ? kNearBlack : c.Emit;
        continue;
      }
      if (c.Mat == nullptr) {
        const bool edge =
            IsFilled(x - 1, y) || IsFilled(x + 1, y) || IsFilled(x, y - 1) || IsFilled(x, y + 1);
        if (edge) out.At(x, y) = kNearBlack;
        continue;
      }
      // Sobel gradient of the height field; empty space counts as height 0.
      const double gx = (HeightAt(x + 1, y - 1) + 2 * HeightAt(x + 1, y) + HeightAt(x + 1, y + 1) -
                         HeightAt(x - 1, y - 1) - 2 * HeightAt(x - 1, y) - HeightAt(x - 1, y + 1)) /
                        8.0;
      const double gy = (HeightAt(x - 1, y + 1) + 2 * HeightAt(x, y + 1) + HeightAt(x + 1, y + 1) -
                         HeightAt(x - 1, y - 1) - 2 * HeightAt(x, y - 1) - HeightAt(x + 1, y - 1)) /
                        8.0;
      const double nx = -gx * kRelief, ny = -gy * kRelief;
      const double nlen = std::sqrt(nx * nx + ny * ny + 1.0);
      const double lit = (nx * lx + ny * ly + lz) / nlen - lz;
      const double across = ((width_ * 0.5 - x) / width_ + (height_ * 0.5 - y) / height_);
      int shade = ShadeFor(lit + kSpriteGradient * across) + c.ShadeBias;
      shade = std::clamp(shade, 0, kShadeCount - 1);
      const Rgb colour = c.Mat->Ramp[static_cast<size_t>(shade)];
      out.At(x, y) = colour == kBlack ? kNearBlack : colour;
    }
  }
  CloseSmallGaps(out);
  return out;
}

}  // namespace voq::assetgen
