// Whether a window run stands still, and why. The player's pause (P, Pause,
// a pad's Back) and a pause for a lost focus both hold until the player
// resumes: a game that carried on the moment the window came back would
// start before the player is ready.
#pragma once

namespace voq::window {

struct PauseState {
  bool Allowed = true;     // false in runs driven by an input log or the built-in player
  bool FocusPause = true;  // losing the focus pauses (--no-focus-pause turns it off)
  bool Paused = false;
};

// P, Pause or Back: pause, or resume a pause of any kind.
inline void TogglePause(PauseState& p) {
  p.Paused = p.Allowed && !p.Paused;
}

inline void PauseForLostFocus(PauseState& p) {
  if (p.Allowed && p.FocusPause) p.Paused = true;
}

}  // namespace voq::window
