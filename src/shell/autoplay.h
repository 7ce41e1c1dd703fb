// The built-in player. Before each frame's steps it looks at the run and
// moves the pointer and the buttons through the input handlers, exactly as a
// person's mouse would; it never writes game state itself, so a recording of
// an autoplayed run replays like any other.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::shell {

// What the player holds between frames: where its pointer is and which
// buttons it keeps pressed, in client pixels like a window's events.
struct AutoplayState {
  bool Started;  // false until the first frame placed the pointer
  int32_t PointerX, PointerY;
  bool LeftHeld, RightHeld;
};

// Plays one frame: in a game, aims at the lowest enemy with the fire button
// held and the HEB when the field is crowded; outside a game, skips the intro,
// the reports and the ending, starts a game from the title menu and leaves the
// ranking view.
void DriveAutoplay(Run& run, AutoplayState& state);

}  // namespace voq::shell
