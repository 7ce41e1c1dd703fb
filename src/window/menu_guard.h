// One of the game's controls (a button, an arrow) while the window's menu
// may have the input: a press made while the menu is open belongs to the
// menu, and the game sees the control released until it is let go; what was
// held before the menu opened, and is held still, the game gets again when
// the menu closes.
#pragma once

#include "window/pad_pointer.h"

namespace voq::window {

class MenuGuard {
 public:
  // The control is held or not now; returns whether the game may see it held.
  constexpr bool Set(bool held, bool menuOpen) {
    if (!held) {
      kept_ = false;
    } else if (menuOpen && !held_) {
      kept_ = true;
    }
    held_ = held;
    return held_ && !kept_;
  }

 private:
  bool held_ = false;
  bool kept_ = false;  // pressed in the menu, not yet let go
};

// Every button of the pads guarded on its own, so that a press in the menu
// stays the menu's even while another button of the same game control was
// held from before.
struct PadGuards {
  MenuGuard A, B, Start, RightShoulder, LeftTrigger, RightTrigger;
  MenuGuard DpadLeft, DpadRight, DpadUp, DpadDown;
};

// What of the pads' controls the game may see.
constexpr PadControls GuardPadControls(PadGuards& g, const PadControls& c, bool menuOpen) {
  PadControls seen;
  seen.A = g.A.Set(c.A, menuOpen);
  seen.B = g.B.Set(c.B, menuOpen);
  seen.Start = g.Start.Set(c.Start, menuOpen);
  seen.Back = c.Back;
  seen.RightShoulder = g.RightShoulder.Set(c.RightShoulder, menuOpen);
  seen.LeftTrigger = g.LeftTrigger.Set(c.LeftTrigger, menuOpen);
  seen.RightTrigger = g.RightTrigger.Set(c.RightTrigger, menuOpen);
  seen.DpadLeft = g.DpadLeft.Set(c.DpadLeft, menuOpen);
  seen.DpadRight = g.DpadRight.Set(c.DpadRight, menuOpen);
  seen.DpadUp = g.DpadUp.Set(c.DpadUp, menuOpen);
  seen.DpadDown = g.DpadDown.Set(c.DpadDown, menuOpen);
  return seen;
}

}  // namespace voq::window
