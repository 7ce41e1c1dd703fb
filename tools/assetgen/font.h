// The 8x8 sprite font: cells 0..63 in sheet rows 0..15, 32 cells a band.
#pragma once

#include <cstdint>

#include "assetgen/image.h"

namespace voq::assetgen {

inline constexpr int kGlyphSize = 8;
inline constexpr int kGlyphCellsPerBand = 32;

// Draws every glyph in pure white on the pure black of its cell.
void DrawFont(Image& sheet);

// The glyph of a character code (digits, letters, the marks the game uses),
// or -1 when the font has none. Used by the contact sheet for its labels.
int GlyphCellOf(char c);

// One row (0..7) of a cell's glyph as bits, the left column in bit 7.
uint8_t GlyphRowBits(int cell, int row);

// Writes text at pixel (x, y) of any picture, each lit glyph pixel in colour,
// scaled by `scale`.
void DrawLabel(Image& image, int x, int y, const char* text, Rgb colour, int scale);

}  // namespace voq::assetgen
