// The window's input handlers. They only overwrite the input state; the
// steps of the next frame read it as it stands.
#pragma once

#include <cstdint>

#include "window/pad_pointer.h"

namespace voq {
struct Run;
}

namespace voq::loop {

enum class ArrowKey { Left, Right, Up, Down };

// Whether a pad's d-pad holds the arrow.
bool PadHoldsArrow(const window::PadControls& pad, ArrowKey key);

void FormKeyDown(Run& run, ArrowKey key);
void FormKeyUp(Run& run, ArrowKey key);
// x, y in logical client pixels (0..479, 0..412).
void FormMouseMove(Run& run, int32_t x, int32_t y);
// The state of both buttons as reported with the event.
void FormMouseButtons(Run& run, bool leftHeld, bool rightHeld);
void FormClose(Run& run);
// The window became active again: outside a game the last frame is shown at once.
void FormActivate(Run& run);

}  // namespace voq::loop
