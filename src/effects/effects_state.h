// The short-lived visuals of the playfield: animated effects, particles,
// floating texts, and the star field behind the fight.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

namespace voq::effects {

// The effect kinds the game names; the others are numbered where they are spawned.
inline constexpr int32_t kSparkKind = 9;
inline constexpr int32_t kFireKind = 10;
inline constexpr int32_t kRingKind = 11;
// Two sets of soft glows, shown in turns so that they seem to flicker.
inline constexpr int32_t kGlowKind = 12;
inline constexpr int32_t kOtherGlowKind = 13;

// The kinds that play a fixed animation: where its pictures start in the
// sprite table and how many it has. Each picture stays up for two frames;
// after the last the slot is freed. Any other kind shows the sprite entry of
// its own number for as long as it flies.
struct EffectAnimation {
  int32_t Kind, FirstSprite, Pictures;
};
inline constexpr std::array<EffectAnimation, 5> kEffectAnimations = {{
    {kSparkKind, 17, 4},      // hit spark
    {kFireKind, 21, 6},       // fire explosion
    {kRingKind, 27, 12},      // warp ring
    {kGlowKind, 45, 6},       // soft glows, first set
    {kOtherGlowKind, 51, 6},  // soft glows, second set
}};

inline constexpr int32_t kEffectSlots = 256;
inline constexpr int32_t kEffectSpawnSlots = 255;  // slot 255 is never handed out by a spawn
inline constexpr int32_t kEngineFlameFirstSlot = 240;
inline constexpr int32_t kParticleSlots = 1024;
inline constexpr int32_t kParticleSpawnSlots = 1023;  // slot 1023 is never handed out
inline constexpr int32_t kFloatingTextSlots = 32;
inline constexpr int32_t kFloatingTextChars = 8;
inline constexpr int32_t kStars = 40;

struct EffectSlot {
  int32_t X, Y;            // top-left of the sprite, sub-pixels
  int32_t Angle, Speed;    // drift
  int32_t Kind;            // -1 free
  int32_t Frame;           // negative: not visible yet
  int32_t ScaleW, ScaleH;  // 256 natural size
};

struct Rgb {
  uint8_t R, G, B;
};

struct Particle {
  int32_t X, Y;
  int32_t Angle, Speed;
  int32_t Gravity;      // added to FallSpeed each frame
  int32_t FallSpeed;    // a quarter of it is added to Y each frame
  int32_t Life;         // frames left; <= 0 free
  int32_t TrailLength;  // trail dots, or streak length in frames of flight
  Rgb StartColor, EndColor, Color;
  uint8_t FadeFrames, FadeLeft, DimStep;
};

struct FloatingText {
  int32_t X, Y;                               // whole pixels, top-left of the text
  int32_t Timer;                              // shown while >= 0
  std::array<char, kFloatingTextChars> Text;  // NUL-terminated, e.g. "x16"
};

struct EffectsState {
  std::array<EffectSlot, kEffectSlots> EffectTable;
  std::array<Particle, kParticleSlots> ParticleTable;
  std::array<FloatingText, kFloatingTextSlots> FloatingTextTable;
  // Every particle slot below this one is alive, so a spawn searches from here
  // and a full table costs one look instead of a thousand. Spawns, deaths and
  // ClearParticles keep it; anything that frees particles goes through those.
  int32_t ParticleSearchStart;
  // The same for effect slots: every one below this is taken. A burst spawns
  // dozens of effects into a table of 255, and each would otherwise walk the
  // whole crowd before it. Spawns, the update pass and ClearEffects keep it.
  int32_t EffectSearchStart;
  std::array<int32_t, kStars> StarX, StarY, StarSpeed;  // the star field, pixels
};

static_assert(std::is_trivially_copyable_v<EffectsState>);

}  // namespace voq::effects
