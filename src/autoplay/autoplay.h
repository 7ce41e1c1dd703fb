// The built-in player, an endless attract mode. Before each frame's steps it
// looks at the run and moves the pointer and the buttons through the input
// handlers, exactly as a person's mouse would; it never writes game state
// itself and draws nothing from the run's random generator, so a recording of
// an autoplayed run replays like any other.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::autoplay {

// What the player holds between frames: where its pointer is, in client
// pixels like a window's events, and which buttons it keeps pressed.
struct AutoplayState {
  bool Started;  // false until the first frame placed the pointer
  int32_t PointerX, PointerY;
  bool LeftHeld, RightHeld;
};

// Plays one frame. It watches the intro, strolls through the title's glow
// band and clicks "score attack", plays the game (see PlanGunnery), reads
// each report to its end and leaves it with the right button, paints glows
// along the staff roll, and leaves the ranking view by its bottom row.
void DriveAutoplay(Run& run, AutoplayState& state);

}  // namespace voq::autoplay
