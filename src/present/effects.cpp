// Drawing the effect, particle and floating-text tables.
#include "present/effects.h"

#include <algorithm>
#include <string_view>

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

// A channel's share of one trail dot, channel / dots.
int32_t ColourStep(uint8_t channel, int32_t dots) {
  return dots < base::kShortDivisorLimit
             ? static_cast<int32_t>(base::DivideShortUnsigned(channel, dots))
             : 0;  // more dots than the channel has steps
}

// A channel added to itself, as the additive pixel adds it to the dot under it.
int32_t Doubled(uint8_t channel) {
  return std::min(2 * channel, 255);
}

// Modes 1 and 2: written dots behind the particle, the farthest first and
// darkest, then the particle's additive pixel. The nearest dot lies under that
// pixel at the particle's full colour, so the pair comes to the colour doubled
// and is written as such in one go.
void DrawParticleDots(render::RenderState& r, const Particle& p) {
  const base::Step back = base::AngleStep(base::AddAngle(p.Angle, kBackward), p.Speed / 2);
  const int32_t n = p.TrailLength;
  const Rgb c = p.Color;
  const int32_t stepR = ColourStep(c.R, n), stepG = ColourStep(c.G, n), stepB = ColourStep(c.B, n);
  for (int32_t i = n - 1; i >= 1; --i) {
    render::PutPixel(r, (p.X + i * back.Dx) / 64, (p.Y + i * back.Dy) / 64, c.R - i * stepR,
                     c.G - i * stepG, c.B - i * stepB, false);
  }
  render::PutPixel(r, p.X / 64, p.Y / 64, Doubled(c.R), Doubled(c.G), Doubled(c.B), false);
}

// Modes 2 and 3: half-bright pixels above, left, below and right of the dot.
void DrawParticleGlow(render::RenderState& r, int32_t x, int32_t y, const Rgb& c) {
  const int32_t hr = c.R >> 1, hg = c.G >> 1, hb = c.B >> 1;
  render::PutPixel(r, x, y - 1, hr, hg, hb, true);
  render::PutPixel(r, x - 1, y, hr, hg, hb, true);
  render::PutPixel(r, x, y + 1, hr, hg, hb, true);
  render::PutPixel(r, x + 1, y, hr, hg, hb, true);
}

// The particle comes by value: the pixel writes go through byte pointers,
// which may alias anything, and would otherwise have its fields read again
// after every one of them.
void DrawParticle(render::RenderState& r, int32_t mode, const Particle p) {
  const int32_t x = p.X / 64, y = p.Y / 64;
  const bool trail = p.TrailLength > 0;
  if (trail && mode == 3) DrawParticleStreak(r, p);
  if (trail && (mode == 1 || mode == 2)) {
    DrawParticleDots(r, p);
  } else {
    render::PutPixel(r, x, y, p.Color.R, p.Color.G, p.Color.B, true);
  }
  if (mode == 2 || mode == 3) DrawParticleGlow(r, x, y, p.Color);
}

std::string_view TextOf(const FloatingText& t) {
  const auto end = std::find(t.Text.begin(), t.Text.end(), '\0');
  return {t.Text.data(), static_cast<size_t>(end - t.Text.begin())};
}

}  // namespace

void DrawParticles(Run& run) {
  const int32_t mode = run.render.Display.ParticleMode;
  if (mode == 0) return;
  for (const Particle& p : run.fx.ParticleTable) {
    if (p.Life > 0) DrawParticle(run.render, mode, p);
  }
}

void DrawEffects(Run& run, int32_t firstSlot, int32_t lastSlot, bool useScale) {
  const int32_t first = std::max(firstSlot, 0);
  const int32_t last = std::min(lastSlot, effects::kEffectSlots - 1);
  for (int32_t i = first; i <= last; ++i) {
    const EffectSlot& e = run.fx.EffectTable[static_cast<size_t>(i)];
    if (e.Kind == base::kFree) continue;
    const int32_t scaleW = useScale ? e.ScaleW : kNaturalScale;
    const int32_t scaleH = useScale ? e.ScaleH : kNaturalScale;
    render::DrawEffectSprite(run.render, e.X, e.Y, e.Kind, e.Frame, scaleW, scaleH);
  }
}

void DrawFloatingTexts(Run& run) {
  for (const FloatingText& t : run.fx.FloatingTextTable) {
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
