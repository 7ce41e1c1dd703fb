#include <array>
#include <cstddef>

#include "front/title.h"
#include "render/render_state.h"
#include "run.h"

namespace voq::front {

namespace {

// One set of detail settings per arrow key, in the order of DisplayPreset.
// BackgroundMode, ParticleMode, SpriteMode, TrailSetting, ParticleAmount.
constexpr std::array<render::DisplaySettings, 5> DisplayPresets = {{
    {0, 1, 1, 8, 2},   // no key: dots, short trails
    {0, 3, 1, 64, 6},  // left: streaks with long trails
    {0, 3, 1, 16, 4},  // right: streaks with short trails
    {1, 2, 1, 32, 8},  // up: motion trails on the playfield, the most particles
    {0, 0, 0, 0, 0},   // down: no particles, no trails, masked effects
}};

}  // namespace

void ApplyDisplayPreset(Run& run, DisplayPreset preset) {
  run.render.Display = DisplayPresets[static_cast<size_t>(preset)];
}

}  // namespace voq::front
