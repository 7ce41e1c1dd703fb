// Display settings as the five numbers the title's presets are written in:
// background, particles, sprites, trail, amount. Tables of cases hold them so.
#pragma once

#include <array>
#include <cstdint>

#include "render/render_state.h"

namespace voq::testing {

using DisplayNumbers = std::array<int32_t, 5>;

inline render::DisplaySettings DisplayOf(const DisplayNumbers& n) {
  return {render::BackgroundStyle{n[0]}, render::ParticleStyle{n[1]}, render::SpriteStyle{n[2]},
          n[3], n[4]};
}

inline DisplayNumbers NumbersOf(const render::DisplaySettings& d) {
  return {static_cast<int32_t>(d.BackgroundMode), static_cast<int32_t>(d.ParticleMode),
          static_cast<int32_t>(d.SpriteMode), d.TrailSetting, d.ParticleAmount};
}

}  // namespace voq::testing
