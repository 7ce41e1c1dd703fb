// The particle update and drawing against a literal version of their rules,
// one division and one pixel at a time, on random tables and frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "base/angle.h"
#include "base/random.h"
#include "effects/effect_tables.h"
#include "present/effects.h"
#include "present/frame_fixture.h"
#include "render/blit.h"

namespace voq::present {
namespace {

using effects::Particle;

// ---- the rules, literally ----

uint8_t LiteralFade(uint8_t current, uint8_t start, uint8_t end, const Particle& p) {
  if (p.FadeLeft != 0 && p.FadeFrames != 0)
    return static_cast<uint8_t>(end + p.FadeLeft * (start - end) / p.FadeFrames);
  if (p.FadeLeft != 0) return current;
  return current > p.DimStep ? static_cast<uint8_t>(current - p.DimStep) : current;
}

void LiteralUpdate(Particle& p) {
  if (p.Life <= 0) return;
  --p.Life;
  const base::Step step = base::AngleStep(p.Angle, p.Speed);
  p.X += step.Dx;
  p.Y += step.Dy + p.FallSpeed / 4;
  p.Color.R = LiteralFade(p.Color.R, p.StartColor.R, p.EndColor.R, p);
  p.Color.G = LiteralFade(p.Color.G, p.StartColor.G, p.EndColor.G, p);
  p.Color.B = LiteralFade(p.Color.B, p.StartColor.B, p.EndColor.B, p);
  p.FallSpeed += p.Gravity;
  if (p.FadeLeft > 0) --p.FadeLeft;
  if (p.X > 22528 || p.X < -2048 || p.Y > 21504 || p.Y < -1024) p.Life = -1;
}

void LiteralPixel(render::RenderState& r, int32_t x, int32_t y, int32_t red, int32_t green,
                  int32_t blue, bool additive) {
  if (x < 0 || x >= 320 || y < 0 || y >= 320) return;
  uint8_t* p = r.BackBuffer.data() + (y * 320 + x) * 3;
  const int32_t colour[3] = {blue & 255, green & 255, red & 255};
  for (int32_t i = 0; i < 3; ++i)
    p[i] = static_cast<uint8_t>(additive ? std::min(p[i] + colour[i], 255) : colour[i]);
}

void LiteralDraw(render::RenderState& r, int32_t mode, const Particle& p) {
  const int32_t x = p.X / 64, y = p.Y / 64;
  const int32_t n = p.TrailLength;
  if (n > 0 && mode == 3) {
    const base::Step back = base::AngleStep(base::AddAngle(p.Angle, 2047), p.Speed);
    render::DrawGradientLine(r, x, y, (p.X + back.Dx * n) / 64, (p.Y + back.Dy * n) / 64, p.Color.R,
                             p.Color.G, p.Color.B, 0, 0, 0, true);
  }
  if (n > 0 && (mode == 1 || mode == 2)) {
    const base::Step back = base::AngleStep(base::AddAngle(p.Angle, 2047), p.Speed / 2);
    for (int32_t i = n - 1; i >= 0; --i) {
      LiteralPixel(r, (p.X + i * back.Dx) / 64, (p.Y + i * back.Dy) / 64,
                   p.Color.R - i * (p.Color.R / n), p.Color.G - i * (p.Color.G / n),
                   p.Color.B - i * (p.Color.B / n), false);
    }
  }
  LiteralPixel(r, x, y, p.Color.R, p.Color.G, p.Color.B, true);
  if (mode == 2 || mode == 3) {
    const int32_t hr = p.Color.R >> 1, hg = p.Color.G >> 1, hb = p.Color.B >> 1;
    LiteralPixel(r, x, y - 1, hr, hg, hb, true);
    LiteralPixel(r, x - 1, y, hr, hg, hb, true);
    LiteralPixel(r, x, y + 1, hr, hg, hb, true);
    LiteralPixel(r, x + 1, y, hr, hg, hb, true);
  }
}

// ---- random tables ----

uint8_t RandomByte(base::Rng& rng) {
  return static_cast<uint8_t>(base::Random(rng, 256));
}

// Anything a spawn or a state dump may leave: off-screen positions, dead
// slots, fades of any length with any frames left, trails from none to longer
// than a channel has steps.
Particle RandomParticle(base::Rng& rng) {
  constexpr std::array<int32_t, 9> kTrails = {0, 0, 1, 2, 4, 4, 16, 32, 300};
  Particle p{};
  p.X = -2200 + base::Random(rng, 24900);
  p.Y = -1200 + base::Random(rng, 22900);
  p.Angle = base::Random(rng, 4096);
  p.Speed = base::Random(rng, 400);
  p.Gravity = base::Random(rng, 10);
  p.FallSpeed = base::Random(rng, 64);
  p.Life = base::Random(rng, 8) == 0 ? -base::Random(rng, 2) : 1 + base::Random(rng, 40);
  p.TrailLength = kTrails[static_cast<size_t>(base::Random(rng, kTrails.size()))];
  p.StartColor = {RandomByte(rng), RandomByte(rng), RandomByte(rng)};
  p.EndColor = {RandomByte(rng), RandomByte(rng), RandomByte(rng)};
  p.Color = {RandomByte(rng), RandomByte(rng), RandomByte(rng)};
  p.FadeFrames = base::Random(rng, 6) == 0 ? 0 : RandomByte(rng);
  p.FadeLeft = base::Random(rng, 3) == 0 ? 0 : RandomByte(rng);
  p.DimStep =
      base::Random(rng, 4) == 0 ? RandomByte(rng) : static_cast<uint8_t>(base::Random(rng, 9));
  return p;
}

class ParticleRules : public ::testing::TestWithParam<int32_t> {};

TEST_P(ParticleRules, UpdateAndDrawingMatchTheLiteralRules) {
  const int32_t mode = GetParam();
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    auto run = testing::MakeFrameRun();
    run->render.Display.ParticleMode = render::ParticleStyle{mode};
    voq::base::Rng rng{seed};
    for (Particle& p : run->effects.ParticleTable)
      p = RandomParticle(rng);
    for (uint8_t& byte : run->render.BackBuffer)
      byte = RandomByte(rng);
    auto literal = MakeRun();
    *literal = *run;
    for (int32_t frame = 0; frame < 12; ++frame) {
      effects::UpdateEffects(*run);
      for (Particle& p : literal->effects.ParticleTable)
        LiteralUpdate(p);
      DrawParticles(*run);
      for (const Particle& p : literal->effects.ParticleTable)
        if (p.Life > 0) LiteralDraw(literal->render, mode, p);
      for (size_t i = 0; i < run->effects.ParticleTable.size(); ++i) {
        const Particle& a = run->effects.ParticleTable[i];
        const Particle& b = literal->effects.ParticleTable[i];
        ASSERT_TRUE(a.X == b.X && a.Y == b.Y && a.Life == b.Life && a.FallSpeed == b.FallSpeed &&
                    a.Color.R == b.Color.R && a.Color.G == b.Color.G && a.Color.B == b.Color.B &&
                    a.FadeLeft == b.FadeLeft)
            << "seed " << seed << ", frame " << frame << ", slot " << i;
      }
      ASSERT_TRUE(run->render.BackBuffer == literal->render.BackBuffer)
          << "seed " << seed << ", frame " << frame;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DrawParticles, ParticleRules, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace voq::present
