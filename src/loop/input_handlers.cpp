/*
 * Writes window events straight into the run's input state and quit flag, where the next frame's
 * steps and the loop find them.
 */
#include "loop/input_handlers.h"

#include "loop/platform.h"
#include "run.h"
#include "window/client_area.h"

namespace voq::loop {

namespace {

// Down is returned after the switch, so every path yields a real flag to write through.
bool& KeyFlag(InputState& input, ArrowKey key) {
  switch (key) {
    case ArrowKey::Left:
      return input.KeyLeft;
    case ArrowKey::Right:
      return input.KeyRight;
    case ArrowKey::Up:
      return input.KeyUp;
    case ArrowKey::Down:
      break;
  }
  return input.KeyDown;
}

}  // namespace

bool PadHoldsArrow(const window::PadControls& pad, ArrowKey key) {
  switch (key) {
    case ArrowKey::Left:
      return pad.DpadLeft;
    case ArrowKey::Right:
      return pad.DpadRight;
    case ArrowKey::Up:
      return pad.DpadUp;
    case ArrowKey::Down:
      break;
  }
  return pad.DpadDown;
}

void FormKeyDown(Run& run, ArrowKey key) {
  KeyFlag(run.loop.Input, key) = true;
}

void FormKeyUp(Run& run, ArrowKey key) {
  KeyFlag(run.loop.Input, key) = false;
}

// With offsets of 88 and 48, client (248, 368) is stored as (160, 320). Nothing is clamped, so a
// pointer left of x 88 gives a negative value.
void FormMouseMove(Run& run, int32_t x, int32_t y) {
  run.loop.Input.MouseX = x - window::kPointerOffsetX;
  run.loop.Input.MouseY = y - window::kPointerOffsetY;
}

void FormMouseButtons(Run& run, bool leftHeld, bool rightHeld) {
  run.loop.Input.MouseLeft = leftHeld;
  run.loop.Input.MouseRight = rightHeld;
}

void FormClose(Run& run) {
  run.loop.QuitRequested = true;
  base::PlayMusic(run.sound, base::Music::Stop);
}

void FormActivate(Run& run) {
  // During a game the next frame presents itself, and a run may have no platform.
  if (!run.loop.Playing && run.platform != nullptr) {
    run.platform->PresentFrame(ShownFrameOf(run));
  }
}

}  // namespace voq::loop
