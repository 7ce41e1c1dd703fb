// A replay's own keys in the window: Tab (or a pad's right shoulder) held
// runs it fast, the left and right arrows jump ten seconds back or forward,
// Home starts its game again.
#pragma once

#include <SDL.h>

#include "loop/platform.h"

namespace voq::sdl {

class ReplayKeys {
 public:
  // True when key is one of them (taken, never the game's).
  bool Handle(const SDL_KeyboardEvent& key);
  void HoldFastByPad(bool held);
  // What was asked since the last call; fast holds while Tab is down.
  loop::ReplayControls Take();
  bool Fast() const { return tabHeld_ || padHeld_; }

 private:
  loop::ReplayControls asked_;
  bool tabHeld_ = false;
  bool padHeld_ = false;
};

}  // namespace voq::sdl
