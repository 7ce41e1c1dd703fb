// Text in the 8x8 sprite font that lives in sheet rows 0..15.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "render/render_state.h"

namespace voq::render {

inline constexpr int32_t kCellSize = 8;           // glyphs are 8x8 sheet cells
inline constexpr int32_t kCellsPerSheetRow = 32;  // two bands of 32 cells in sheet rows 0..15

// Glyph cell for each byte of text; 0 means no glyph (the position still advances).
extern const std::array<int32_t, 256> FontGlyphs;

// Grid text: col, row in 8x8 character cells; glyphs copied with black transparent.
void DrawText(RenderState& r, int32_t col, int32_t row, std::string_view text);

// Pixel-positioned text added through a per-channel colour mask.
void DrawTextRGB(RenderState& r, int32_t x, int32_t y, std::string_view text, uint8_t maskR,
                 uint8_t maskG, uint8_t maskB);

}  // namespace voq::render
