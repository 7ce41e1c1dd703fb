// How the tests print the game's enums in a failure message: by number, the
// way the dumps and the files store them.
#pragma once

#include <cstdint>
#include <ostream>

#include "front/front_state.h"
#include "loop/loop_state.h"
#include "render/render_state.h"

namespace voq::front {

inline std::ostream& operator<<(std::ostream& out, MenuChoice choice) {
  return out << static_cast<int32_t>(choice);
}

}  // namespace voq::front

namespace voq::loop {

inline std::ostream& operator<<(std::ostream& out, Scene scene) {
  return out << static_cast<int32_t>(scene);
}

}  // namespace voq::loop

namespace voq::render {

inline std::ostream& operator<<(std::ostream& out, ScreenFilter mode) {
  return out << static_cast<int32_t>(mode);
}

inline std::ostream& operator<<(std::ostream& out, ParticleStyle style) {
  return out << static_cast<int32_t>(style);
}

}  // namespace voq::render
