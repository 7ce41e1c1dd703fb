/*
 * Builds the window font as one flat byte table, going through the character codes in order and
 * appending one glyph for each. A glyph comes from the hand-drawn patterns here if there is one,
 * otherwise from the sheet font, otherwise it is blank. Nothing records offsets, so a reader finds
 * a glyph by position alone.
 */
#include "assetgen/window_font.h"

#include "assetgen/font.h"

namespace voq::assetgen {

namespace {

struct ExtraGlyph {
  char Character;
  // Each row needs a string, "" for a blank one: an omitted entry would be a null pointer, which
  // ExtraRowBits dereferences.
  const char* Rows[kGlyphSize];
};

// Same grid as the sheet font: 7x7 on the baseline of row 6, two-pixel
// stems, one-pixel bars.
constexpr ExtraGlyph kExtraGlyphs[] = {
    {'/', {".....##", "....##.", "....##.", "...##..", "..##...", "..##...", ".##....", ""}},
    {'\\', {".##....", "..##...", "..##...", "...##..", "....##.", "....##.", ".....##", ""}},
    {'~', {"", "", ".###.##", "##.###.", "", "", "", ""}},
    {'[', {"####...", "##.....", "##.....", "##.....", "##.....", "##.....", "####...", ""}},
    {']', {"...####", ".....##", ".....##", ".....##", ".....##", ".....##", "...####", ""}},
    {'(', {"...##..", "..##...", ".##....", ".##....", ".##....", "..##...", "...##..", ""}},
    {')', {"..##...", "...##..", "....##.", "....##.", "....##.", "...##..", "..##...", ""}},
    {'+', {"", "..##...", "..##...", "######.", "..##...", "..##...", "", ""}},
    {'=', {"", "", "######.", "", "######.", "", "", ""}},
    {'<', {"....##.", "...##..", "..##...", ".##....", "..##...", "...##..", "....##.", ""}},
    {'>', {".##....", "..##...", "...##..", "....##.", "...##..", "..##...", ".##....", ""}},
    {'\'', {"..##...", "..##...", ".##....", "", "", "", "", ""}},
    {'"', {".##.##.", ".##.##.", "", "", "", "", "", ""}},
    {'_', {"", "", "", "", "", "", "#######", ""}},
    {'%', {"##...##", "##..##.", "...##..", "..##...", ".##....", "##..##.", "#...##.", ""}},
    {'&', {".###...", "##.##..", ".###...", ".###.##", "##.###.", "##..##.", ".###.##", ""}},
    {'#', {".##.##.", "#######", ".##.##.", ".##.##.", "#######", ".##.##.", "", ""}},
    {'*', {"", ".#.#.#.", "..###..", "#######", "..###..", ".#.#.#.", "", ""}},
    {';', {"", "..##...", "..##...", "", "..##...", "..##...", ".##....", ""}},
    {'|', {"..##...", "..##...", "..##...", "..##...", "..##...", "..##...", "..##...", ""}},
};

uint8_t ExtraRowBits(const ExtraGlyph& glyph, int row) {
  uint8_t bits = 0;
  const char* pattern = glyph.Rows[row];
  // Stops at the terminator, so short rows leave their right columns clear. "..##..." sets 0x20
  // and 0x10, giving 0x30.
  for (int col = 0; col < kGlyphSize && pattern[col] != '\0'; ++col) {
    if (pattern[col] == '#') bits = static_cast<uint8_t>(bits | (0x80 >> col));
  }
  return bits;
}

// Every path appends exactly kGlyphSize bytes; one more or less would shift all later glyphs.
void AppendGlyph(Bytes& out, char c) {
  for (const ExtraGlyph& glyph : kExtraGlyphs) {
    if (glyph.Character != c) continue;
    for (int row = 0; row < kGlyphSize; ++row)
      out.push_back(ExtraRowBits(glyph, row));
    return;
  }
  // A negative cell means the sheet has no such glyph, and zero rows hold its place.
  const int cell = GlyphCellOf(c);
  for (int row = 0; row < kGlyphSize; ++row)
    out.push_back(cell < 0 ? uint8_t{0} : GlyphRowBits(cell, row));
}

}  // namespace

Bytes DrawWindowFont() {
  Bytes out;
  out.reserve(static_cast<size_t>(kWindowFontCount * kGlyphSize));
  // Codes run from 32 to 127, so the cast fits even a signed char. '/' is 47, so its rows start at
  // (47 - 32) * kGlyphSize.
  for (int i = 0; i < kWindowFontCount; ++i)
    AppendGlyph(out, static_cast<char>(kWindowFontFirst + i));
  return out;
}

}  // namespace voq::assetgen
