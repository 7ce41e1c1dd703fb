// The window's input handlers. They only overwrite the input state; the
// steps of the next frame read it as it stands.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::shell {

enum class ArrowKey { Left, Right, Up, Down };

// Client area origin of the playfield plus the 8 pixels that centre a 16x16 cell.
inline constexpr int32_t kPointerOffsetX = 88;
inline constexpr int32_t kPointerOffsetY = 48;
inline constexpr int32_t kClientWidth = 480;
inline constexpr int32_t kClientHeight = 413;
inline constexpr int32_t kPlayfieldLeft = 80;
inline constexpr int32_t kPlayfieldTop = 40;

void FormKeyDown(Run& run, ArrowKey key);
void FormKeyUp(Run& run, ArrowKey key);
// x, y in logical client pixels (0..479, 0..412).
void FormMouseMove(Run& run, int32_t x, int32_t y);
// The state of both buttons as reported with the event.
void FormMouseButtons(Run& run, bool leftHeld, bool rightHeld);
void FormClose(Run& run);
// The window became active again: outside a game the last frame is shown at once.
void FormActivate(Run& run);

}  // namespace voq::shell
