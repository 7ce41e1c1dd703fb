// The eleven ordinary enemy craft, seen from above, noses toward the bottom
// of the screen (they all fly down at the player).
#include <array>
#include <cmath>

#include "assetgen/art.h"
#include "assetgen/palette.h"
#include "assetgen/ship_canvas.h"

namespace voq::assetgen {

namespace {

using namespace palette;

// Kind 1: a round scout with claws in front and a hot core.
Image DrawScout() {
  ShipCanvas c(16, 16);
  c.FillPolygon({{3.5, 8}, {5.5, 8}, {5.5, 13.5}, {4, 12.5}}, kDarkSteel, 2, Profile::Bevel, 1);
  c.FillPolygon({{10.5, 8}, {12.5, 8}, {12, 12.5}, {10.5, 13.5}}, kDarkSteel, 2, Profile::Bevel, 1);
  c.FillEllipse(8, 7, 5.6, 5.3, kSteel, 3.5, Profile::Dome);
  c.FillEllipse(8, 7, 3.2, 3.0, kGunmetal, 2.2, Profile::Flat);
  c.GlowSpot(8, 7, 2.4, kCoreOrange);
  return c.Render();
}

// Kind 2: an arrowhead with twin engines at its notched tail.
Image DrawArrowhead() {
  ShipCanvas c(16, 16);
  c.FillPolygon({{2, 2}, {5.5, 4}, {8, 3}, {10.5, 4}, {14, 2}, {8, 14}}, kSteel, 3, Profile::Bevel,
                2.2);
  c.Groove(8, 4, 8, 12, 0.8);
  c.FillEllipse(8, 8.5, 1.4, 2.2, kCanopyTeal, 3.2, Profile::Dome);
  c.Emit(5, 3, kEngineBlue);
  c.Emit(10, 3, kEngineBlue);
  return c.Render();
}

// Kind 3: a white delta fighter with a red canopy near the nose.
Image DrawFighter() {
  ShipCanvas c(16, 16);
  c.FillPolygon({{8, 3}, {14, 10}, {14, 12.5}, {8, 10.5}, {2, 12.5}, {2, 10}}, kWhiteHull, 2,
                Profile::Bevel, 1.5);
  c.FillPolygon({{5, 2}, {11, 2}, {9.5, 4.5}, {6.5, 4.5}}, kWhiteHull, 2, Profile::Bevel, 1);
  c.FillCapsule(8, 4, 8, 12, 2, kWhiteHull, 3.4);
  c.FillEllipse(8, 10, 1.3, 2.4, kCanopyRed, 4, Profile::Dome);
  c.ShadeLine(3, 11, 5, 10, -1);
  c.ShadeLine(13, 11, 11, 10, -1);
  return c.Render();
}

// Kind 4: a bulky armoured hulk, plates bolted over a dark frame, vents on top.
Image DrawHulk() {
  ShipCanvas c(48, 32);
  c.FillRect(14, 2, 34, 9, kGunmetal, 2, Profile::Bevel);
  c.FillPolygon({{6, 7}, {42, 7}, {45, 12}, {45, 24}, {40, 29}, {8, 29}, {3, 24}, {3, 12}},
                kDarkSteel, 3, Profile::Bevel, 2);
  c.FillRect(4, 11, 10, 25, kSteel, 4.2, Profile::Bevel, 1.5);
  c.FillRect(38, 11, 44, 25, kSteel, 4.2, Profile::Bevel, 1.5);
  c.FillPolygon({{12, 9}, {36, 9}, {36, 22}, {31, 27}, {17, 27}, {12, 22}}, kSteel, 5,
                Profile::Bevel, 2.2);
  for (int i = 0; i < 4; ++i) {
    const double x = 17.5 + i * 4.3;
    c.Groove(x, 12, x, 19, 1.6);
  }
  c.Groove(12.5, 22, 35.5, 22, 1.0);
  for (double y : {13.5, 17.5, 21.5}) {
    c.ShadePixel(5, static_cast<int>(y), 1);
    c.ShadePixel(42, static_cast<int>(y), 1);
  }
  c.FillRect(20, 23, 28, 28.5, kGunmetal, 5.6, Profile::Bevel, 1);
  c.Emit(23, 27, kLampRed);
  c.Emit(24, 27, kLampRed);
  for (int x : {17, 21, 26, 30}) {
    c.Emit(x, 3, kCoreOrange);
    c.Emit(x + 1, 3, kLampAmber);
  }
  return c.Render();
}

// Kind 5: a pink organic maw, veined, its ring of teeth gaping at the player.
Image DrawMaw() {
  ShipCanvas c(48, 48);
  c.FillEllipse(24, 22, 17.5, 18.5, kFlesh, 9, Profile::Dome);
  for (auto [x, y, r] : {std::array<double, 3>{11, 12, 4.5},
                         {36, 11, 4.2},
                         {8, 26, 3.6},
                         {40, 27, 3.8},
                         {24, 6.5, 4.4}}) {
    c.FillEllipse(x, y, r, r * 0.9, kFlesh, 7.5 + r * 0.3, Profile::Dome);
  }
  c.FillEllipse(24, 30, 11.5, 8.5, kGum, 3, Profile::Dome);
  c.FillEllipse(24, 31, 7.5, 5, kDarkSteel, 0.5, Profile::Flat);
  c.RecolorEllipse(24, 31, 7.5, 5, kGum);
  c.ShadeLine(18, 28, 30, 28, -2);
  c.FillEllipse(24, 31.5, 5, 3.2, kGum, 0.2, Profile::Flat);
  c.RecolorEllipse(24, 31.5, 5, 3.2, kGum);
  for (int i = 0; i < 11; ++i) {
    const double a = 3.14159 * (0.08 + 0.84 * i / 10.0);
    const double bx = 24 + 10.5 * std::cos(a), by = 30 + 7.6 * std::sin(a);
    const double tx = 24 + 6.8 * std::cos(a), ty = 30 + 4.6 * std::sin(a);
    const double nx = -std::sin(a) * 1.4, ny = std::cos(a) * 1.0;
    c.FillPolygon({{bx - nx, by - ny}, {bx + nx, by + ny}, {tx, ty}}, kBone, 4, Profile::Bevel,
                  0.8);
    const double ux = 24 + 10.5 * std::cos(-a), uy = 30 + 7.6 * std::sin(-a);
    const double vx = 24 + 7.2 * std::cos(-a), vy = 30 + 4.9 * std::sin(-a);
    if (i % 2 == 0) {
      c.FillPolygon({{ux - nx, uy + ny}, {ux + nx, uy - ny}, {vx, vy}}, kBone, 4, Profile::Bevel,
                    0.8);
    }
  }
  // Veins: dark branching lines over the flesh.
  c.ShadeLine(9, 18, 15, 21, -1);
  c.ShadeLine(15, 21, 16, 26, -1);
  c.ShadeLine(15, 21, 19, 19, -1);
  c.ShadeLine(39, 17, 33, 20, -1);
  c.ShadeLine(33, 20, 32, 25, -1);
  c.ShadeLine(33, 20, 29, 18, -1);
  c.ShadeLine(24, 11, 22, 16, -1);
  c.ShadeLine(22, 16, 25, 20, -1);
  c.ShadeLine(13, 34, 16, 38, -1);
  c.ShadeLine(35, 34, 32, 38, -1);
  c.GlowSpot(15.5, 13.5, 1.8, kLampAmber);
  c.GlowSpot(32.5, 13.5, 1.8, kLampAmber);
  return c.Render();
}

// Kind 6: twin hulls joined by a bridge with a lit command deck.
Image DrawTwinHull() {
  ShipCanvas c(64, 32);
  c.FillRect(14, 10, 50, 21, kDarkSteel, 2.5, Profile::Bevel, 1.5);
  for (double x0 : {3.0, 44.0}) {
    c.FillPolygon(
        {{x0 + 3, 2}, {x0 + 14, 2}, {x0 + 17, 6}, {x0 + 17, 22}, {x0 + 8.5, 30}, {x0, 22}, {x0, 6}},
        kSteel, 5, Profile::Bevel, 3);
    c.Groove(x0 + 8.5, 5, x0 + 8.5, 25, 1.2);
    c.FillRect(x0 + 4, 2, x0 + 13, 5, kGunmetal, 3, Profile::Bevel, 1);
    c.Emit(static_cast<int>(x0) + 6, 2, kEngineBlue);
    c.Emit(static_cast<int>(x0) + 11, 2, kEngineBlue);
  }
  c.FillRect(24, 8, 40, 23, kSteel, 4, Profile::Bevel, 2);
  c.FillEllipse(32, 15.5, 4.5, 4, kCanopyTeal, 5.5, Profile::Dome);
  for (int x = 16; x <= 22; x += 3) {
    c.Emit(x, 13, kLampAmber);
    c.Emit(x + 26, 13, kLampAmber);
  }
  return c.Render();
}

// Kind 7: a lattice tower of girders, a warning lamp at every joint.
Image DrawLatticeTower() {
  ShipCanvas c(32, 80);
  c.FillRect(4, 2, 28, 8, kGunmetal, 3, Profile::Bevel, 1.5);
  c.FillRect(4, 72, 28, 78, kGunmetal, 3, Profile::Bevel, 1.5);
  const double left = 6.5, right = 25.5;
  for (int i = 0; i < 6; ++i) {
    const double y0 = 8 + i * 10.7, y1 = y0 + 10.7;
    c.FillCapsule(left, y0, right, y1, 0.9, kRust, 2.2);
    c.FillCapsule(right, y0, left, y1, 0.9, kRust, 2.2);
    c.FillCapsule(left, y1, right, y1, 0.8, kRust, 2.4);
  }
  c.FillCapsule(left, 6, left, 74, 1.7, kSteel, 3.5);
  c.FillCapsule(right, 6, right, 74, 1.7, kSteel, 3.5);
  c.FillCapsule(16, 8, 16, 72, 1.1, kDarkSteel, 2.8);
  for (int i = 0; i <= 6; ++i) {
    const int y = 8 + static_cast<int>(i * 10.7);
    c.Emit(6, y, i % 2 ? kLampGreen : kLampRed);
    c.Emit(25, y, i % 2 ? kLampRed : kLampGreen);
  }
  c.Emit(10, 4, kLampAmber);
  c.Emit(21, 4, kLampAmber);
  c.Emit(16, 75, kLampRed);
  return c.Render();
}

// Kind 8: a pale spiral shell, its spire pointing down, the mouth at the top.
Image DrawSpiralShell() {
  ShipCanvas c(32, 64);
  struct Whorl {
    double Y, R, Shift;
  };
  constexpr Whorl kWhorls[] = {
      {59.5, 2.5, 0}, {55.5, 4.0, 0.8}, {50, 5.6, -0.8},
      {43, 7.4, 1.0}, {34, 9.6, -1.0},  {22, 12.4, 0.6},
  };
  for (const Whorl& w : kWhorls) {
    c.FillEllipse(16 + w.Shift, w.Y, w.R, w.R * 0.82, kShell, 3 + w.R * 0.55, Profile::Dome);
    // A band of colour and a suture line spiralling across each whorl.
    c.RecolorPolygon({{16 + w.Shift - w.R, w.Y - w.R * 0.1},
                      {16 + w.Shift + w.R, w.Y - w.R * 0.5},
                      {16 + w.Shift + w.R, w.Y - w.R * 0.2},
                      {16 + w.Shift - w.R, w.Y + w.R * 0.2}},
                     kShellBand);
    c.ShadeLine(16 + w.Shift - w.R * 0.9, w.Y + w.R * 0.55, 16 + w.Shift + w.R * 0.9,
                w.Y + w.R * 0.1, -1);
  }
  c.FillEllipse(16.5, 13.5, 8.5, 5.6, kShellBand, 6, Profile::Dome);
  c.FillEllipse(16.5, 13, 6, 3.6, kGum, 3, Profile::Dome);
  c.FillEllipse(16.5, 12.5, 3.6, 2, kGum, 1, Profile::Flat);
  c.ShadePixel(16, 12, -2);
  c.ShadePixel(17, 12, -2);
  return c.Render();
}

// Kind 9: a column of heavy stacked blocks, each with a lamp.
Image DrawBlockColumn() {
  ShipCanvas c(32, 64);
  struct Block {
    double X0, Y0, X1, Y1;
  };
  constexpr Block kBlocks[] = {
      {4, 2, 28, 12}, {3, 12, 26, 24}, {6, 24, 29, 37}, {3, 37, 27, 50}, {6, 50, 26, 62},
  };
  int i = 0;
  for (const Block& b : kBlocks) {
    c.FillRect(b.X0, b.Y0, b.X1, b.Y1, i % 2 ? kSteel : kDarkSteel, 4, Profile::Bevel, 2);
    c.FillRect(b.X0 + 3, b.Y0 + 3, b.X1 - 3, b.Y1 - 3, kSteel, 5, Profile::Bevel, 1.2);
    c.Groove(b.X0 + 5, (b.Y0 + b.Y1) / 2, b.X1 - 5, (b.Y0 + b.Y1) / 2, 1.2);
    c.Emit(static_cast<int>(b.X1) - 5, static_cast<int>(b.Y0) + 2, i % 2 ? kLampAmber : kLampRed);
    ++i;
  }
  return c.Render();
}

// Kind 10: a white station hub with blue solar wings and two docking arms.
Image DrawStation() {
  ShipCanvas c(64, 64);
  c.FillCapsule(6, 33, 58, 33, 1.6, kGunmetal, 2);
  for (double x0 : {3.0, 44.0}) {
    c.FillRect(x0, 22, x0 + 17, 44, kBluePanel, 2.5, Profile::Bevel, 1.2);
    for (int k = 1; k < 4; ++k)
      c.Groove(x0 + k * 4.25, 23, x0 + k * 4.25, 43, 1.0);
    c.Groove(x0 + 1, 33, x0 + 16, 33, 1.0);
  }
  c.FillCapsule(32, 8, 32, 56, 5.5, kWhiteHull, 5);
  c.FillRect(28, 2, 36, 6, kGunmetal, 4, Profile::Bevel, 1);
  c.FillRect(28, 58, 36, 62, kGunmetal, 4, Profile::Bevel, 1);
  c.FillEllipse(32, 33, 14, 13.5, kWhiteHull, 8, Profile::Dome);
  c.FillEllipse(32, 33, 8.5, 8, kWhiteHull, 9.5, Profile::Bevel);
  c.RecolorEllipse(32, 33, 14, 13.5, kWhiteHull);
  for (int k = 0; k < 8; ++k) {
    const double a = k * 3.14159 / 4;
    c.Groove(32 + 9.5 * std::cos(a), 33 + 9.2 * std::sin(a), 32 + 13 * std::cos(a),
             33 + 12.6 * std::sin(a), 1.4);
  }
  c.FillEllipse(32, 33, 4, 4, kBluePanel, 10.5, Profile::Dome);
  c.Emit(32, 8, kLampRed);
  c.Emit(32, 56, kLampGreen);
  c.Emit(19, 33, kLampAmber);
  c.Emit(44, 33, kLampAmber);
  return c.Render();
}

// Kind 11: three rockets strapped together, noses down, nozzles up top.
Image DrawRocketCluster() {
  ShipCanvas c(32, 160);
  for (double x : {6.5, 25.5}) {
    c.FillPolygon({{x - 3.5, 2}, {x + 3.5, 2}, {x + 2.2, 7}, {x - 2.2, 7}}, kGunmetal, 3,
                  Profile::Bevel, 1);
    c.FillCapsule(x, 9, x, 118, 4.2, kWhiteHull, 5);
    c.FillPolygon({{x - 4.2, 116}, {x + 4.2, 116}, {x + 2, 126}, {x, 130.5}, {x - 2, 126}},
                  kCanopyRed, 5, Profile::Dome, 2);
    for (double y : {30.0, 70.0})
      c.RecolorPolygon({{x - 5, y}, {x + 5, y}, {x + 5, y + 5}, {x - 5, y + 5}}, kCanopyRed);
  }
  c.FillPolygon({{11, 2}, {21, 2}, {19.5, 8}, {12.5, 8}}, kGunmetal, 4, Profile::Bevel, 1.2);
  c.FillCapsule(16, 10, 16, 146, 5.8, kWhiteHull, 7);
  c.FillPolygon({{10.2, 144}, {21.8, 144}, {19.5, 152}, {16, 157.5}, {12.5, 152}}, kCanopyRed, 7,
                Profile::Dome, 2.5);
  for (double y : {20.0, 60.0, 100.0})
    c.RecolorPolygon({{9, y}, {23, y}, {23, y + 6}, {9, y + 6}}, kCanopyRed);
  for (double y : {40.0, 80.0, 120.0})
    c.Groove(10.5, y, 21.5, y, 1.2);
  // Fins where the three bodies are strapped.
  c.FillPolygon({{2, 12}, {4, 10}, {4, 24}, {2, 28}}, kSteel, 3, Profile::Bevel, 1);
  c.FillPolygon({{30, 12}, {28, 10}, {28, 24}, {30, 28}}, kSteel, 3, Profile::Bevel, 1);
  c.Emit(16, 2, kLampAmber);
  c.Emit(15, 2, kCoreOrange);
  c.Emit(17, 2, kCoreOrange);
  return c.Render();
}

}  // namespace

Image DrawEnemy(int kind) {
  switch (kind) {
    case 1:
      return DrawScout();
    case 2:
      return DrawArrowhead();
    case 3:
      return DrawFighter();
    case 4:
      return DrawHulk();
    case 5:
      return DrawMaw();
    case 6:
      return DrawTwinHull();
    case 7:
      return DrawLatticeTower();
    case 8:
      return DrawSpiralShell();
    case 9:
      return DrawBlockColumn();
    case 10:
      return DrawStation();
    default:
      return DrawRocketCluster();
  }
}

}  // namespace voq::assetgen
