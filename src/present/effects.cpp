// Drawing the effect, particle and floating-text tables.
#include "present/effects.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

#include "base/angle.h"
#include "base/short_divide.h"
#include "base/units.h"
#include "effects/effect_tables.h"
#include "render/blit.h"
#include "render/text.h"
#include "run.h"

namespace voq::present {

namespace {

using effects::EffectSlot;
using effects::FloatingText;
using effects::Particle;
using effects::Rgb;
using render::ParticleStyle;

using render::kNaturalScale;
constexpr int32_t kBackward = 2047;  // a trail points (almost) half a turn behind the flight
constexpr int32_t kFloatingTextPaleFrames = 32;  // the last 32 frames fade to dark blue

// Mode 3: one additive streak fading to black along TrailLength frames of flight.
void DrawParticleStreak(render::RenderState& r, const Particle& p) {
  const base::Step back = base::AngleStep(base::AddAngle(p.Angle, kBackward), p.Speed);
  const int32_t tailX = (p.X + back.Dx * p.TrailLength) / 64;
  const int32_t tailY = (p.Y + back.Dy * p.TrailLength) / 64;
  render::DrawGradientLine(r, p.X / 64, p.Y / 64, tailX, tailY, p.Color.R, p.Color.G, p.Color.B, 0,
                           0, 0, true);
}

// A colour as one word, blue in the low byte as the frame stores it, so a
// trail's three channels step with one addition.
uint32_t PackBgr(const Rgb& c) {
  return uint32_t{c.B} | uint32_t{c.G} << 8 | uint32_t{c.R} << 16;
}

// Each channel's share of one trail dot, channel / dots, packed as PackBgr
// packs them; none once there are more dots than a channel has steps.
uint32_t TrailStepBgr(const Rgb& c, int32_t dots) {
  if (dots >= base::kShortDivisorLimit) return 0;
  const auto share = [dots](uint8_t channel) { return base::DivideShortUnsigned(channel, dots); };
  return share(c.B) | share(c.G) << 8 | share(c.R) << 16;
}

// Every packed channel added to itself, saturating at 255, as the additive
// pixel adds the particle's colour to the dot under it: a channel of 128 or
// more comes to 255, which its top bit spreads over its byte.
uint32_t DoubledBgr(uint32_t bgr) {
  constexpr uint32_t kTopBits = 0x808080u, kLowBitsClear = 0xfefefeu;
  const uint32_t top = bgr & kTopBits;
  return ((bgr << 1) & kLowBitsClear) | ((top << 1) - (top >> 7));
}

void PutBgr(render::RenderState& r, int32_t x, int32_t y, uint32_t bgr, bool additive) {
  render::PutPixel(r, x, y, static_cast<int32_t>((bgr >> 16) & 0xff),
                   static_cast<int32_t>((bgr >> 8) & 0xff), static_cast<int32_t>(bgr & 0xff),
                   additive);
}

// Whether a point in sub-pixels lies on screen at a whole, non-negative
// sub-pixel position, where dividing by 64 is a plain shift.
bool IsOnScreen(int32_t x, int32_t y) {
  constexpr auto kWidth = static_cast<uint32_t>(render::kScreenWidth * base::kSubPixels);
  constexpr auto kHeight = static_cast<uint32_t>(render::kScreenHeight * base::kSubPixels);
  return static_cast<uint32_t>(x) < kWidth && static_cast<uint32_t>(y) < kHeight;
}

// The written pixel at a point IsOnScreen holds.
void WriteOnScreen(render::RenderState& r, int32_t x, int32_t y, uint32_t bgr) {
  constexpr auto kRowBytes = static_cast<uint32_t>(render::kScreenRowBytes);
  const uint32_t offset = (static_cast<uint32_t>(y) >> 6) * kRowBytes +
                          (static_cast<uint32_t>(x) >> 6) * render::kPixelBytes;
  uint8_t* pixel = r.BackBuffer.data() + offset;
  pixel[0] = static_cast<uint8_t>(bgr);
  pixel[1] = static_cast<uint8_t>(bgr >> 8);
  pixel[2] = static_cast<uint8_t>(bgr >> 16);
}

// Modes 1 and 2: written dots behind the particle, the farthest first and
// darkest, then the particle's additive pixel. The nearest dot lies under that
// pixel at the particle's full colour, so the pair comes to the colour doubled
// and is written as such in one go. Dot i is the colour less i steps of
// colour / dots, never below zero, so the packed channels never borrow from
// one another and the colour steps back toward the head one addition a dot.
// A trail whose ends are on screen lies there whole, its dots on the line
// between them, and goes without clipping.
// A trail of one dot, as every spark's is by default, is that dot alone and
// needs no direction.
[[gnu::always_inline]] inline void DrawParticleDots(render::RenderState& r, const Particle& p) {
  const uint32_t colour = PackBgr(p.Color);
  if (p.TrailLength == 1) {
    PutBgr(r, p.X / 64, p.Y / 64, DoubledBgr(colour), false);
    return;
  }
  const base::Step back = base::AngleStep(base::AddAngle(p.Angle, kBackward), p.Speed / 2);
  const int32_t last = p.TrailLength - 1;
  const uint32_t step = TrailStepBgr(p.Color, p.TrailLength);
  int32_t x = p.X + last * back.Dx, y = p.Y + last * back.Dy;
  uint32_t bgr = colour - static_cast<uint32_t>(last) * step;
  if (IsOnScreen(p.X, p.Y) && IsOnScreen(x, y)) {
    for (int32_t i = last; i >= 1; --i) {
      WriteOnScreen(r, x, y, bgr);
      x -= back.Dx;
      y -= back.Dy;
      bgr += step;
    }
    WriteOnScreen(r, p.X, p.Y, DoubledBgr(colour));
    return;
  }
  for (int32_t i = last; i >= 1; --i, bgr += step)
    PutBgr(r, (p.X + i * back.Dx) / 64, (p.Y + i * back.Dy) / 64, bgr, false);
  PutBgr(r, p.X / 64, p.Y / 64, DoubledBgr(colour), false);
}

// Adds a colour to the pixel at `pixel`, each channel saturating at 255.
void AddToPixel(uint8_t* pixel, uint8_t red, uint8_t green, uint8_t blue) {
  pixel[0] = static_cast<uint8_t>(std::min(pixel[0] + blue, 255));
  pixel[1] = static_cast<uint8_t>(std::min(pixel[1] + green, 255));
  pixel[2] = static_cast<uint8_t>(std::min(pixel[2] + red, 255));
}

// Modes 2 and 3: half-bright pixels above, left, below and right of the dot,
// after the dot's own additive pixel where the dots did not write it. Away
// from the edges none of the five needs clipping.
void DrawParticleGlow(render::RenderState& r, int32_t x, int32_t y, const Rgb& c, bool withDot) {
  const auto hr = static_cast<uint8_t>(c.R >> 1), hg = static_cast<uint8_t>(c.G >> 1),
             hb = static_cast<uint8_t>(c.B >> 1);
  if (x >= 1 && x <= render::kScreenWidth - 2 && y >= 1 && y <= render::kScreenHeight - 2) {
    constexpr ptrdiff_t kRow = render::kScreenWidth * render::kPixelBytes;
    uint8_t* dot = r.BackBuffer.data() +
                   static_cast<ptrdiff_t>(y * render::kScreenWidth + x) * render::kPixelBytes;
    if (withDot) AddToPixel(dot, c.R, c.G, c.B);
    AddToPixel(dot - kRow, hr, hg, hb);
    AddToPixel(dot - render::kPixelBytes, hr, hg, hb);
    AddToPixel(dot + kRow, hr, hg, hb);
    AddToPixel(dot + render::kPixelBytes, hr, hg, hb);
    return;
  }
  if (withDot) render::PutPixel(r, x, y, c.R, c.G, c.B, true);
  render::PutPixel(r, x, y - 1, hr, hg, hb, true);
  render::PutPixel(r, x - 1, y, hr, hg, hb, true);
  render::PutPixel(r, x, y + 1, hr, hg, hb, true);
  render::PutPixel(r, x + 1, y, hr, hg, hb, true);
}

// The particle comes by value: the pixel writes go through byte pointers,
// which may alias anything, and would otherwise have its fields read again
// after every one of them.
[[gnu::always_inline]] inline void DrawParticle(render::RenderState& r, ParticleStyle mode,
                                                const Particle p) {
  const bool trail = p.TrailLength > 0;
  if (trail && mode == ParticleStyle::GlowStreaks) DrawParticleStreak(r, p);
  const bool dots = trail && (mode == ParticleStyle::Dots || mode == ParticleStyle::GlowDots);
  if (dots) DrawParticleDots(r, p);
  if (mode == ParticleStyle::GlowDots || mode == ParticleStyle::GlowStreaks) {
    DrawParticleGlow(r, p.X / 64, p.Y / 64, p.Color, !dots);
  } else if (!dots) {
    render::PutPixel(r, p.X / 64, p.Y / 64, p.Color.R, p.Color.G, p.Color.B, true);
  }
}

// The table in slot order. The dots of the default settings have a loop of
// their own, built with the mode fixed, so a thousand particles do not each
// ask it; in the other modes the streaks and glows outweigh the asking.
template <typename Mode>
void DrawParticleTable(render::RenderState& r,
                       const std::array<Particle, effects::kParticleSlots>& table, Mode mode) {
  for (const Particle& p : table) {
    if (p.Life > 0) DrawParticle(r, mode, p);
  }
}

std::string_view TextOf(const FloatingText& t) {
  const auto end = std::find(t.Text.begin(), t.Text.end(), '\0');
  return {t.Text.data(), static_cast<size_t>(end - t.Text.begin())};
}

}  // namespace

void DrawParticles(Run& run) {
  render::RenderState& r = run.render;
  const auto& table = run.effects.ParticleTable;
  switch (const ParticleStyle mode = r.Display.ParticleMode) {
    case ParticleStyle::Off:
      return;
    case ParticleStyle::Dots:
      return DrawParticleTable(r, table,
                               std::integral_constant<ParticleStyle, ParticleStyle::Dots>{});
    default:
      return DrawParticleTable(r, table, mode);
  }
}

void DrawEffects(Run& run, int32_t firstSlot, int32_t lastSlot, bool useScale) {
  const int32_t first = std::max(firstSlot, 0);
  const int32_t last = std::min(lastSlot, effects::kEffectSlots - 1);
  for (int32_t i = first; i <= last; ++i) {
    const EffectSlot& e = run.effects.EffectTable[static_cast<size_t>(i)];
    if (e.Kind == base::kFree) continue;
    const int32_t scaleW = useScale ? e.ScaleW : kNaturalScale;
    const int32_t scaleH = useScale ? e.ScaleH : kNaturalScale;
    render::DrawEffectSprite(run.render, e.X, e.Y, e.Kind, e.Frame, scaleW, scaleH);
  }
}

void DrawFloatingTexts(Run& run) {
  for (const FloatingText& t : run.effects.FloatingTextTable) {
    if (t.Timer < 0) continue;
    const std::string_view text = TextOf(t);
    // Pale cyan at first, then a blue that darkens to (0, 0, 128).
    if (t.Timer >= kFloatingTextPaleFrames) {
      render::DrawTextRGB(run.render, t.X, t.Y, text, 64, 255, 255);
    } else {
      render::DrawTextRGB(run.render, t.X, t.Y, text, 0, static_cast<uint8_t>(t.Timer * 8),
                          static_cast<uint8_t>(t.Timer * 4 + 128));
    }
  }
}

}  // namespace voq::present
