// The boss: a broad camouflage-green warship. Its two engine openings are
// cut through the hull, so the flames drawn behind it show through; the
// cannon at its lower left is where its missiles leave.
#include <cmath>
#include <cstdint>

#include "assetgen/art.h"
#include "assetgen/palette.h"
#include "assetgen/ship_canvas.h"

namespace voq::assetgen {

namespace {

using namespace palette;

constexpr Point kLeftEngine{30.5, 77.5};   // centre of the flames behind (14..46, 61..93)
constexpr Point kRightEngine{65.5, 77.5};  // and behind (49..81, 61..93)
constexpr Point kMuzzle{10.5, 88.0};       // the missiles leave from pixel (10, 88)

// Deterministic blotches of camouflage paint.
void PaintCamouflage(ShipCanvas& c) {
  uint32_t state = 0x5EED1234u;
  auto next = [&state](double lo, double hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
  };
  for (int i = 0; i < 34; ++i) {
    const double x = next(4, 92), y = next(4, 90);
    const double rx = next(2.5, 6.5), ry = next(2.0, 5.0);
    c.RecolorEllipse(x, y, rx, ry, i % 3 == 0 ? kCamoSand : kCamoDark, &kCamo);
    c.RecolorEllipse(x + rx * 0.7, y + ry * 0.5, rx * 0.6, ry * 0.7,
                     i % 3 == 0 ? kCamoSand : kCamoDark, &kCamo);
  }
}

void DrawEngineNacelle(ShipCanvas& c, Point centre) {
  c.FillEllipse(centre.X, centre.Y, 15, 14.5, kCamo, 6, Profile::Dome);
  c.FillEllipse(centre.X, centre.Y, 11.5, 11, kGunmetal, 5, Profile::Bevel);
  for (int k = 0; k < 12; ++k) {
    const double a = k * 3.14159265 / 6;
    c.Groove(centre.X + 8.8 * std::cos(a), centre.Y + 8.4 * std::sin(a),
             centre.X + 11 * std::cos(a), centre.Y + 10.5 * std::sin(a), 1.5);
  }
  c.CutEllipse(centre.X, centre.Y, 8.2, 7.8);
}

void DrawCannon(ShipCanvas& c) {
  c.FillEllipse(14, 59, 7, 6.5, kCamo, 7, Profile::Dome);
  c.FillCapsule(kMuzzle.X, 60, kMuzzle.X, 84, 2.4, kGunmetal, 7);
  c.FillRect(7, 80.5, 14, 86.5, kDarkSteel, 7.5, Profile::Bevel, 1);
  c.FillEllipse(14, 59, 4, 3.6, kGunmetal, 8.5, Profile::Dome);
  c.Emit(10, 86, kLampRed);
  c.Emit(11, 86, kLampRed);
}

// A twin-barrelled turret on the wing, its guns trained forward (down).
void DrawDeckGun(ShipCanvas& c, double x, double y) {
  c.FillEllipse(x, y, 5.5, 5, kCamoDark, 8, Profile::Dome);
  c.FillCapsule(x - 1.6, y + 1, x - 1.6, y + 10, 1.1, kGunmetal, 9.5);
  c.FillCapsule(x + 1.6, y + 1, x + 1.6, y + 10, 1.1, kGunmetal, 9.5);
  c.FillEllipse(x, y - 0.5, 3.6, 3.2, kGunmetal, 10.5, Profile::Dome);
  c.ShadePixel(static_cast<int>(x) - 1, static_cast<int>(y) - 2, 1);
}

// Cooling vents: short slots pressed into the armour.
void DrawVents(ShipCanvas& c, double x, double y, int count) {
  for (int i = 0; i < count; ++i)
    c.Groove(x, y + i * 3, x + 7, y + i * 3, 1.6);
}

}  // namespace

Image DrawBoss() {
  ShipCanvas c(96, 96);
  // The hull: a wide stern at the top, broad wings, a prow between the engines.
  c.FillPolygon({{24, 3},
                 {72, 3},
                 {79, 11},
                 {92, 22},
                 {93, 44},
                 {85, 55},
                 {82, 66},
                 {56, 72},
                 {48, 86},
                 {40, 72},
                 {14, 66},
                 {11, 55},
                 {3, 44},
                 {4, 22},
                 {17, 11}},
                kCamo, 6, Profile::Bevel, 4);
  // Wing armour and the stern's engine block.
  c.FillPolygon({{6, 24}, {22, 20}, {26, 44}, {6, 42}}, kCamo, 7.5, Profile::Bevel, 2);
  c.FillPolygon({{90, 24}, {74, 20}, {70, 44}, {90, 42}}, kCamo, 7.5, Profile::Bevel, 2);
  c.FillRect(30, 3.5, 66, 13, kDarkSteel, 7, Profile::Bevel, 2);
  for (int i = 0; i < 4; ++i) {
    const double x = 36 + i * 8;
    c.FillEllipse(x, 7.5, 2.8, 2.6, kGunmetal, 8, Profile::Flat);
    c.GlowSpot(x, 7.5, 1.9, kEngineBlue);
  }
  // Centre deck and the bridge tower.
  c.FillPolygon({{34, 16}, {62, 16}, {66, 40}, {60, 58}, {36, 58}, {30, 40}}, kCamo, 9,
                Profile::Bevel, 3);
  c.FillPolygon({{40, 22}, {56, 22}, {58, 36}, {52, 44}, {44, 44}, {38, 36}}, kCamo, 12,
                Profile::Bevel, 2.5);
  c.FillRect(43, 29, 53, 33, kDarkSteel, 12.5, Profile::Flat);
  for (int x = 44; x <= 52; x += 2)
    c.Emit(x, 31, kLampAmber);
  PaintCamouflage(c);
  c.FillEllipse(48, 52, 5, 4.5, kGunmetal, 10, Profile::Dome);
  c.GlowSpot(48, 52, 2.6, kCoreOrange);
  // Panel lines.
  c.Groove(30, 16, 16, 22, 1.5);
  c.Groove(66, 16, 80, 22, 1.5);
  c.Groove(10, 46, 28, 48, 1.5);
  c.Groove(86, 46, 68, 48, 1.5);
  c.Groove(36, 58, 60, 58, 1.2);
  DrawVents(c, 9, 27, 4);
  DrawVents(c, 80, 27, 4);
  DrawDeckGun(c, 20, 31);
  DrawDeckGun(c, 76, 31);
  DrawEngineNacelle(c, kLeftEngine);
  DrawEngineNacelle(c, kRightEngine);
  DrawCannon(c);
  // Running lights at the wing tips, a beacon on the prow.
  c.Emit(6, 38, kLampRed);
  c.Emit(89, 38, kLampGreen);
  c.Emit(48, 84, kLampRed);
  return c.Render();
}

}  // namespace voq::assetgen
