// The window's own font: the sheet font's digits, letters and marks, and the
// characters only the window's menus and notes need (slash, tilde, brackets,
// plus, equals ...), drawn in the same hand. The game's sheet keeps its font
// as it is: a new glyph there would change the game's frames.
#pragma once

#include "assetgen/byte_writer.h"

namespace voq::assetgen {

// The first character of the table and how many follow it: printable ASCII.
inline constexpr int kWindowFontFirst = 32;
inline constexpr int kWindowFontCount = 96;

// Eight row bytes a character, from kWindowFontFirst on, the left column in
// bit 7; a character without a glyph is blank.
Bytes DrawWindowFont();

}  // namespace voq::assetgen
