#include "render/text.h"

#include "render/blit.h"

namespace voq::render {
namespace {

constexpr int32_t kGridColumns = kScreenWidth / kCellSize;  // 40
constexpr int32_t kLastGridIndex = 1600;                    // DrawText's bound on row * 40 + col

constexpr int32_t kDigitCell = 1;    // "0" .. "9" -> 1 .. 10
constexpr int32_t kLetterCell = 32;  // "A" .. "Z" and "a" .. "z" -> 32 .. 57
constexpr int32_t kBlankCell = 31;   // "@" and "`"
constexpr int32_t kColonCell = 58;   // ":", and "[" and "{" share it
constexpr int32_t kPeriodCell = 59;
constexpr int32_t kCommaCell = 60;
constexpr int32_t kQuestionCell = 61;
constexpr int32_t kExclamationCell = 62;
constexpr int32_t kSpaceCell = 63;

constexpr std::array<int32_t, 256> MakeFontGlyphs() {
  std::array<int32_t, 256> glyphs{};  // 0: no glyph, the position still advances
  for (int32_t i = 0; i < 10; ++i)
    glyphs['0' + i] = kDigitCell + i;
  for (int32_t i = 0; i < 26; ++i) {
    glyphs['A' + i] = kLetterCell + i;
    glyphs['a' + i] = kLetterCell + i;
  }
  glyphs['@'] = kBlankCell;
  glyphs['`'] = kBlankCell;
  glyphs[':'] = kColonCell;
  glyphs['['] = kColonCell;
  glyphs['{'] = kColonCell;
  glyphs['.'] = kPeriodCell;
  glyphs[','] = kCommaCell;
  glyphs['?'] = kQuestionCell;
  glyphs['!'] = kExclamationCell;
  glyphs[' '] = kSpaceCell;
  return glyphs;
}

int32_t GlyphOf(char c) {
  return FontGlyphs[static_cast<uint8_t>(c)];
}
int32_t CellX(int32_t glyph) {
  return glyph % kCellsPerSheetRow * kCellSize;
}
int32_t CellY(int32_t glyph) {
  return glyph / kCellsPerSheetRow * kCellSize;
}

// Calls drawGlyph(glyph, x) for every character that has a glyph and can
// reach the screen: x steps 8 pixels a character, glyph or not.
template <typename DrawGlyph>
void ForEachGlyph(int64_t x, std::string_view text, DrawGlyph drawGlyph) {
  for (const char c : text) {
    if (x >= kScreenWidth) return;  // everything after lies further right
    const int32_t glyph = GlyphOf(c);
    if (glyph != 0 && x > -kCellSize) drawGlyph(glyph, static_cast<int32_t>(x));
    x += kCellSize;
  }
}

}  // namespace

constexpr std::array<int32_t, 256> FontGlyphs = MakeFontGlyphs();

void DrawText(RenderState& r, int32_t col, int32_t row, std::string_view text) {
  // Only the linear cell index is tested, so a negative column on a lower
  // row still draws, clipped at the left edge.
  const int64_t index = int64_t{row} * kGridColumns + col;
  if (index < 0 || index > kLastGridIndex) return;
  const int64_t y = int64_t{row} * kCellSize;
  if (y >= kScreenHeight || y <= -kCellSize) return;
  ForEachGlyph(int64_t{col} * kCellSize, text, [&](int32_t glyph, int32_t x) {
    BlitMasked(r, CellX(glyph), CellY(glyph), kCellSize, kCellSize, x, static_cast<int32_t>(y));
  });
}

void DrawTextRGB(RenderState& r, int32_t x, int32_t y, std::string_view text, uint8_t maskR,
                 uint8_t maskG, uint8_t maskB) {
  if (y >= kScreenHeight || y <= -kCellSize) return;
  ForEachGlyph(x, text, [&](int32_t glyph, int32_t gx) {
    BlitAddMaskRGB(r, CellX(glyph), CellY(glyph), kCellSize, kCellSize, gx, y, maskR, maskG, maskB);
  });
}

}  // namespace voq::render
