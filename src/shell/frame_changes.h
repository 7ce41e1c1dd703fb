// Where one frame differs from the frame shown before it. Between two frames
// of play only a few sprites, shots and the score move, so the window needs
// only those parts scaled and sent: per row the span from the first to the
// last changed pixel, gathered into a few bands of rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shell/pixel_rect.h"

namespace voq::shell {

// Few enough for the display server to take in one request each frame; more
// bands are merged, the pair that adds the least unchanged area first.
inline constexpr size_t kMaxChangedRects = 16;

// A rectangle of frame pixels.
using FrameRect = PixelRect;

// The changed parts of a frame: Count rectangles, top to bottom, apart.
struct FrameChanges {
  std::array<FrameRect, kMaxChangedRects> Rects{};
  size_t Count = 0;
};

// Compares frame with shown (both B G R bytes, 320x320), copies what changed
// into shown, and writes into changes every changed pixel within at most
// kMaxChangedRects rectangles. An identical frame gives none.
void FindFrameChanges(const uint8_t* frame, uint8_t* shown, FrameChanges& changes);

}  // namespace voq::shell
