// A replay's own keys in the window: Tab held runs it fast, the left and
// right arrows jump ten seconds back or forward, Home starts its game again.
#pragma once

#include <SDL.h>

#include "loop/platform.h"

namespace voq::sdl {

class ReplayKeys {
 public:
  // True when key is one of them (taken, never the game's).
  bool Handle(const SDL_KeyboardEvent& key);
  // What was asked since the last call; fast holds while Tab is down.
  loop::ReplayControls Take();
  bool Fast() const { return asked_.Fast; }

 private:
  loop::ReplayControls asked_;
};

}  // namespace voq::sdl
