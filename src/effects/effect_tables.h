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

inline constexpr int32_t kDefaultMarker = 999;  // gravity: 4 + Random(6); life: 128

// (x, y) is the centre of a 32x32 effect, in sub-pixels.
void SpawnEffect(Run& run, int32_t kind, int32_t x, int32_t y, int32_t angle, int32_t speed,
                 int32_t frame);
void SpawnScaledEffect(Run& run, int32_t kind, int32_t x, int32_t y, int32_t angle, int32_t speed,
                       int32_t frame, int32_t scaleW, int32_t scaleH);
void SpawnSpark(Run& run, int32_t x, int32_t y, int32_t angle, int32_t spread);
void SpawnParticle(Run& run, int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t startR,
                   int32_t startG, int32_t startB, int32_t endR, int32_t endG, int32_t endB,
                   int32_t fadeFrames, int32_t dimStep, int32_t gravity, int32_t life);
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
