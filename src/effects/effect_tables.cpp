#include "effects/effect_tables.h"

#include <algorithm>

#include "base/angle.h"
#include "base/random.h"
#include "base/short_divide.h"
#include "base/units.h"
#include "render/blit.h"
#include "run.h"

namespace voq::effects {

namespace {

using base::kFree;
using render::kNaturalScale;
constexpr int32_t kHalfEffect = base::SubPixels(16);  // half of a 32x32 effect

// The field's bounds in sub-pixels. Effects are freed only by height; particles
// get a margin of 32 pixels to the sides and below, and 16 above.
constexpr int32_t kEffectBottom = base::kFieldLimit;
constexpr int32_t kEffectTop = -2048;
constexpr int32_t kParticleLeft = -2048;
constexpr int32_t kParticleRight = 22528;
constexpr int32_t kParticleTop = -1024;
constexpr int32_t kParticleBottom = 21504;

constexpr int32_t kDefaultLife = 128;
constexpr int32_t kFloatingTextLife = 64;
constexpr int32_t kLastFloatingTextSlot = kFloatingTextSlots - 1;

// Frame count after which an effect of this kind is freed, or 0 for kinds that never age out.
constexpr int32_t EndFrameOf(int32_t kind) {
  for (const EffectAnimation& a : kEffectAnimations) {
    if (a.Kind == kind) return a.Pictures;
  }
  return 0;
}

bool IsParticleSystemOn(const Run& run) {
  return run.render.Display.ParticleMode != render::ParticleStyle::Off;
}

// ---- effects ----

void UpdateEffectSlot(Run& run, EffectSlot& e) {
  const base::Step step = base::AngleStep(e.Angle, e.Speed);
  e.X += step.Dx;
  e.Y += step.Dy;
  if (e.Y > kEffectBottom || e.Y < kEffectTop) {
    e.Kind = kFree;
    return;
  }
  // Each image of an animation stays up for two frames.
  if ((run.loop.FrameCounter & 1) == 0) ++e.Frame;
  const int32_t endFrame = EndFrameOf(e.Kind);
  if (endFrame > 0 && e.Frame >= endFrame) e.Kind = kFree;
}

void UpdateEffectTable(Run& run) {
  int32_t firstFree = kEffectSpawnSlots;
  for (int32_t i = 0; i < kEffectSlots; ++i) {
    EffectSlot& e = run.effects.EffectTable[static_cast<size_t>(i)];
    if (e.Kind >= 1) UpdateEffectSlot(run, e);
    if (e.Kind == kFree && i < firstFree) firstFree = i;
  }
  run.effects.EffectSearchStart = firstFree;
}

// ---- particles ----

// The first free slot, 0 .. 1022. The search starts where every slot below is
// known to be alive, which gives the same slot as a search from 0.
Particle* FindFreeParticle(Run& run) {
  EffectsState& fx = run.effects;
  const int32_t start = std::clamp(fx.ParticleSearchStart, 0, kParticleSpawnSlots);
  for (int32_t i = start; i < kParticleSpawnSlots; ++i) {
    Particle& p = fx.ParticleTable[static_cast<size_t>(i)];
    if (p.Life <= 0) {
      fx.ParticleSearchStart = i;
      return &p;
    }
  }
  fx.ParticleSearchStart = kParticleSpawnSlots;
  return nullptr;
}

// Walks the colour from StartColor toward EndColor while the fade runs, then
// dims every channel by DimStep, stopping once a channel is at or below it.
// A step of the walk is end + FadeLeft * (start - end) / FadeFrames, and the
// three channels share FadeLeft's scale by the reciprocal of FadeFrames.
void FadeColour(Particle& p) {
  if (p.FadeLeft != 0) {
    if (p.FadeFrames == 0) return;  // a fade of zero frames has nothing to walk
    const uint64_t scale = base::ShortScale(p.FadeLeft, p.FadeFrames);
    const auto walk = [scale](uint8_t start, uint8_t end) {
      return static_cast<uint8_t>(end + base::DivideScaled(start - end, scale));
    };
    p.Color.R = walk(p.StartColor.R, p.EndColor.R);
    p.Color.G = walk(p.StartColor.G, p.EndColor.G);
    p.Color.B = walk(p.StartColor.B, p.EndColor.B);
    return;
  }
  const auto dim = [&p](uint8_t current) {
    return current > p.DimStep ? static_cast<uint8_t>(current - p.DimStep) : current;
  };
  p.Color.R = dim(p.Color.R);
  p.Color.G = dim(p.Color.G);
  p.Color.B = dim(p.Color.B);
}

bool IsOutsideParticleBounds(const Particle& p) {
  return p.X > kParticleRight || p.X < kParticleLeft || p.Y > kParticleBottom || p.Y < kParticleTop;
}

void UpdateParticle(Particle& p) {
  --p.Life;
  const base::Step step = base::AngleStep(p.Angle, p.Speed);
  p.X += step.Dx;
  p.Y += step.Dy + p.FallSpeed / 4;
  FadeColour(p);
  p.FallSpeed += p.Gravity;
  if (p.FadeLeft > 0) --p.FadeLeft;
  if (IsOutsideParticleBounds(p)) p.Life = kFree;
}

void UpdateParticleTable(Run& run) {
  if (!IsParticleSystemOn(run)) return;
  int32_t firstFree = kParticleSpawnSlots;
  for (int32_t i = 0; i < kParticleSlots; ++i) {
    Particle& p = run.effects.ParticleTable[static_cast<size_t>(i)];
    if (p.Life > 0) UpdateParticle(p);
    if (p.Life <= 0 && i < firstFree) firstFree = i;
  }
  run.effects.ParticleSearchStart = firstFree;
}

// ---- floating texts ----

void UpdateFloatingTextTable(Run& run) {
  for (FloatingText& t : run.effects.FloatingTextTable) {
    if (t.Timer >= 0) --t.Timer;
  }
}

FloatingText& FindFloatingTextSlot(Run& run) {
  for (FloatingText& t : run.effects.FloatingTextTable) {
    if (t.Timer <= 0) return t;
  }
  return run.effects.FloatingTextTable[kLastFloatingTextSlot];
}

}  // namespace

void SpawnEffect(Run& run, int32_t kind, int32_t x, int32_t y, int32_t angle, int32_t speed,
                 int32_t frame) {
  SpawnScaledEffect(run, kind, x, y, angle, speed, frame, kNaturalScale, kNaturalScale);
}

void SpawnScaledEffect(Run& run, int32_t kind, int32_t x, int32_t y, int32_t angle, int32_t speed,
                       int32_t frame, int32_t scaleW, int32_t scaleH) {
  // The first free slot from 0, searched from where every slot below is taken.
  EffectsState& fx = run.effects;
  for (int32_t i = std::clamp(fx.EffectSearchStart, 0, kEffectSpawnSlots); i < kEffectSpawnSlots;
       ++i) {
    EffectSlot& e = fx.EffectTable[static_cast<size_t>(i)];
    if (e.Kind != kFree) continue;
    e = EffectSlot{x - kHalfEffect, y - kHalfEffect, angle, speed, kind, frame, scaleW, scaleH};
    fx.EffectSearchStart = i + 1;
    return;
  }
  fx.EffectSearchStart = kEffectSpawnSlots;
}

void SpawnSpark(Run& run, int32_t x, int32_t y, int32_t angle, int32_t spread) {
  if (!IsParticleSystemOn(run)) return;
  Particle* p = FindFreeParticle(run);
  if (p == nullptr) return;
  // The seven draws are taken in this order so that a seeded run replays
  // exactly; they are made at once, every burst throwing hundreds of sparks.
  base::RandomDraws<7> draws(run.rng);
  p->X = x;
  p->Y = y;
  p->Angle = base::JitterAngle(draws, angle, spread);
  p->Speed = 160 + base::Random(draws, 256);
  p->Life = 24 + base::Random(draws, 8);
  p->Color.R = static_cast<uint8_t>(240 + base::Random(draws, 16));
  p->Color.G = static_cast<uint8_t>(240 + base::Random(draws, 16));
  p->Color.B = static_cast<uint8_t>(240 + base::Random(draws, 16));
  p->FadeFrames = 0;
  p->FadeLeft = 0;
  p->DimStep = 3;
  p->Gravity = 4 + base::Random(draws, 4);
  p->FallSpeed = 0;
  p->TrailLength = run.render.Display.TrailSetting / 8;
}

void SpawnParticle(Run& run, const ParticleSpec& launch) {
  if (!IsParticleSystemOn(run)) return;
  Particle* p = FindFreeParticle(run);
  if (p == nullptr) return;
  p->X = launch.X;
  p->Y = launch.Y;
  p->Angle = launch.Angle;
  p->Speed = launch.Speed;
  p->StartColor = launch.Start;
  p->EndColor = launch.End;
  p->FadeFrames = static_cast<uint8_t>(launch.FadeFrames);
  p->FadeLeft = p->FadeFrames;
  p->DimStep = static_cast<uint8_t>(launch.DimStep);
  p->Gravity = launch.Gravity == kRandomGravity ? 4 + base::Random(run.rng, 6) : launch.Gravity;
  p->Life = launch.Life == kStandardLife ? kDefaultLife : launch.Life;
  p->FallSpeed = 0;
  p->TrailLength = run.render.Display.TrailSetting / 2;
}

void SpawnFloatingText(Run& run, int32_t x, int32_t y, std::string_view text) {
  FloatingText& t = FindFloatingTextSlot(run);
  t.X = x;
  t.Y = y;
  t.Timer = kFloatingTextLife;
  const size_t n = std::min(text.size(), static_cast<size_t>(kFloatingTextChars - 1));
  std::copy_n(text.begin(), n, t.Text.begin());
  std::fill(t.Text.begin() + static_cast<std::ptrdiff_t>(n), t.Text.end(), '\0');
}

void ClearEffects(Run& run) {
  for (EffectSlot& e : run.effects.EffectTable)
    e.Kind = kFree;
  run.effects.EffectSearchStart = 0;
}

void ClearParticles(Run& run) {
  for (Particle& p : run.effects.ParticleTable)
    p.Life = kFree;
  run.effects.ParticleSearchStart = 0;
}

void ClearFloatingTexts(Run& run) {
  for (FloatingText& t : run.effects.FloatingTextTable)
    t.Timer = kFree;
}

void UpdateEffects(Run& run) {
  UpdateEffectTable(run);
  UpdateParticleTable(run);
  UpdateFloatingTextTable(run);
}

}  // namespace voq::effects
