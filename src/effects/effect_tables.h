// The effect, particle and floating-text tables that gameplay spawns into:
// spawning, clearing and ageing them. Drawing them is the presentation's.
#pragma once

#include <cstdint>
#include <string_view>

#include "effects/effects_state.h"

namespace voq {
struct Run;
}

namespace voq::effects {

// What a particle is spawned with. Gravity and Life take a marker for the
// usual values.
inline constexpr int32_t kRandomGravity = 999;  // as Gravity: 4 + Random(6), drawn at the spawn
inline constexpr int32_t kStandardLife = 999;   // as Life: 128 frames

struct ParticleSpec {
  int32_t X, Y;          // sub-pixels
  int32_t Angle, Speed;  // its flight
  Rgb Start, End;        // the colour it fades from and to
  int32_t FadeFrames;    // frames of the fade from Start to End
  int32_t DimStep;       // taken off every channel each frame after the fade
  int32_t Gravity;       // added to its fall speed each frame, or kRandomGravity
  int32_t Life;          // frames, or kStandardLife
};

// (x, y) is the centre of a 32x32 effect, in sub-pixels.
void SpawnEffect(Run& run, int32_t kind, int32_t x, int32_t y, int32_t angle, int32_t speed,
                 int32_t frame);
void SpawnScaledEffect(Run& run, int32_t kind, int32_t x, int32_t y, int32_t angle, int32_t speed,
                       int32_t frame, int32_t scaleW, int32_t scaleH);
void SpawnSpark(Run& run, int32_t x, int32_t y, int32_t angle, int32_t spread);
void SpawnParticle(Run& run, const ParticleSpec& launch);
void SpawnFloatingText(Run& run, int32_t x, int32_t y, std::string_view text);

// True once a spawn has found every particle slot it may hand out alive.
// Until the next update frees some, every particle spawn is dropped, and a
// dropped spawn draws no random numbers and changes nothing, so a burst into
// a full table may leave its calls out and only draw its own numbers.
inline bool ParticleTableFull(const EffectsState& fx) {
  return fx.ParticleSearchStart >= kParticleSpawnSlots;
}

// Free markers in every slot: Kind -1, Life -1, Timer -1.
void ClearEffects(Run& run);
void ClearParticles(Run& run);
void ClearFloatingTexts(Run& run);

void UpdateEffects(Run& run);

}  // namespace voq::effects
