#include "sdl/replay_keys.h"

namespace voq::sdl {

namespace {

constexpr int32_t kJumpSeconds = 10;

}  // namespace

bool ReplayKeys::Handle(const SDL_KeyboardEvent& key) {
  const bool press = key.type == SDL_KEYDOWN && key.repeat == 0;
  switch (key.keysym.sym) {
    case SDLK_TAB:
      tabHeld_ = key.type == SDL_KEYDOWN;
      return true;
    case SDLK_LEFT:
      if (press) asked_.JumpSeconds -= kJumpSeconds;
      return true;
    case SDLK_RIGHT:
      if (press) asked_.JumpSeconds += kJumpSeconds;
      return true;
    case SDLK_HOME:
      if (press) asked_.Restart = true;
      return true;
    default:
      return false;
  }
}

void ReplayKeys::HoldFastByPad(bool held) {
  padHeld_ = held;
}

loop::ReplayControls ReplayKeys::Take() {
  loop::ReplayControls asked = asked_;
  asked.Fast = Fast();
  asked_.JumpSeconds = 0;
  asked_.Restart = false;
  return asked;
}

}  // namespace voq::sdl
