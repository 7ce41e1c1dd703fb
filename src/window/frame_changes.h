// Where one frame differs from the frame shown before it. Between two frames
// of play only a few sprites, shots, stars and the score move, so the window
// needs only those parts scaled and sent. The display server is sent per row
// the span from the first to the last changed pixel, gathered into a few bands
// of rows; our scaler redraws less than that, only the chunks of each row that
// changed, since a row's few moving stars lie far apart.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "render/render_state.h"
#include "window/pixel_rect.h"

namespace voq::window {

// Few enough for the display server to take in one request each frame; more
// bands are merged, the pair that adds the least unchanged area first.
inline constexpr size_t kMaxChangedRects = 16;

// Frame rows are compared in chunks of this many pixels, a bit of a row mask each.
inline constexpr int32_t kChangeChunkPixels = 16;
inline constexpr int32_t kChunksPerRow = render::kScreenWidth / kChangeChunkPixels;
inline constexpr uint32_t kAllChunks = (uint32_t{1} << kChunksPerRow) - 1;
static_assert(render::kScreenWidth % kChangeChunkPixels == 0 && kChunksPerRow < 32);

// Calls visit(start, length) for each run of neighbouring chunks in a row's
// mask, left to right, so a run is copied or drawn in one go.
template <typename Visit>
void ForEachChunkRun(uint32_t chunks, Visit&& visit) {
  while (chunks != 0) {
    const int start = std::countr_zero(chunks);
    const int length = std::countr_one(chunks >> start);
    chunks &= ~(((uint32_t{1} << length) - 1) << start);
    visit(start, length);
  }
}

// A rectangle of frame pixels.
using FrameRect = PixelRect;

// The changed parts of a frame: Count rectangles, top to bottom, apart, and
// for each frame row the chunks that changed (bit c: pixels from
// c * kChangeChunkPixels on). Every changed pixel lies inside a rectangle; a
// changed chunk may reach past them only over pixels that did not change.
struct FrameChanges {
  std::array<FrameRect, kMaxChangedRects> Rects{};
  size_t Count = 0;
  std::array<uint32_t, render::kScreenHeight> RowChunks{};
};

// Compares frame with shown (both B G R bytes, 320x320), copies what changed
// into shown, and writes into changes every changed pixel within at most
// kMaxChangedRects rectangles. An identical frame gives none.
void FindFrameChanges(const uint8_t* frame, uint8_t* shown, FrameChanges& changes);

// Every pixel changed: one rectangle over the frame and every chunk of every row.
void MarkWholeFrameChanged(FrameChanges& changes);

}  // namespace voq::window
