// One of the game's controls (a button, an arrow) while the window's menu
// may have the input: a press made while the menu is open belongs to the
// menu, and the game sees the control released until it is let go; what was
// held before the menu opened, and is held still, the game gets again when
// the menu closes.
#pragma once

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

}  // namespace voq::window
