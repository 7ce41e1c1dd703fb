// Whether a window run stands still, and why. The player's pause (P, Pause)
// and a pause for a lost focus both hold until the player resumes: a game
// that carried on the moment the window came back would start before the
// player is ready. The menu holds the run too, on its own (session_menu.h).
#pragma once

namespace voq::window {

struct PauseState {
  // An input log or the built-in player drives the run: nobody is playing
  // who could miss anything, so a lost focus does not pause; the keys do.
  bool Driven = false;
  bool FocusPause = true;  // losing the focus pauses (--no-focus-pause turns it off)
  bool Paused = false;
};

// P or Pause: pause, or resume a pause of any kind.
inline void TogglePause(PauseState& p) {
  p.Paused = !p.Paused;
}

inline void PauseForLostFocus(PauseState& p) {
  if (!p.Driven && p.FocusPause) p.Paused = true;
}

}  // namespace voq::window
