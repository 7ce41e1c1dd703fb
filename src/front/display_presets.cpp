#include <array>
#include <cstddef>

#include "front/title.h"
#include "render/render_state.h"
#include "run.h"

namespace voq::front {

namespace {

using render::BackgroundStyle;
using render::ParticleStyle;
using render::SpriteStyle;

// One set of detail settings per arrow key, in the order of DisplayPreset.
// BackgroundMode, ParticleMode, SpriteMode, TrailSetting, ParticleAmount.
constexpr std::array<render::DisplaySettings, 5> DisplayPresets = {{
    // no key: dots, short trails
    {BackgroundStyle::Clear, ParticleStyle::Dots, SpriteStyle::Additive, 8, 2},
    // left: streaks with long trails
    {BackgroundStyle::Clear, ParticleStyle::GlowStreaks, SpriteStyle::Additive, 64, 6},
    // right: streaks with short trails
    {BackgroundStyle::Clear, ParticleStyle::GlowStreaks, SpriteStyle::Additive, 16, 4},
    // up: motion trails on the playfield, the most particles
    {BackgroundStyle::Trails, ParticleStyle::GlowDots, SpriteStyle::Additive, 32, 8},
    // down: no particles, no trails, masked effects
    {BackgroundStyle::Clear, ParticleStyle::Off, SpriteStyle::Masked, 0, 0},
}};

}  // namespace

void ApplyDisplayPreset(Run& run, DisplayPreset preset) {
  run.render.Display = DisplayPresets[static_cast<size_t>(preset)];
}

}  // namespace voq::front
