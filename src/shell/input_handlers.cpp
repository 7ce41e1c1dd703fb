#include "shell/input_handlers.h"

#include "run.h"
#include "shell/platform.h"

namespace voq::shell {

namespace {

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

void FormKeyDown(Run& run, ArrowKey key) {
  KeyFlag(run.shell.Input, key) = true;
}

void FormKeyUp(Run& run, ArrowKey key) {
  KeyFlag(run.shell.Input, key) = false;
}

void FormMouseMove(Run& run, int32_t x, int32_t y) {
  run.shell.Input.MouseX = x - kPointerOffsetX;
  run.shell.Input.MouseY = y - kPointerOffsetY;
}

void FormMouseButtons(Run& run, bool leftHeld, bool rightHeld) {
  run.shell.Input.MouseLeft = leftHeld;
  run.shell.Input.MouseRight = rightHeld;
}

void FormClose(Run& run) {
  run.shell.QuitRequested = true;
  base::PlayMusic(run.sound, base::Music::Stop);
}

void FormActivate(Run& run) {
  if (!run.shell.Playing && run.platform != nullptr) {
    run.platform->PresentFrame(run.render.BackBuffer.data());
  }
}

}  // namespace voq::shell
