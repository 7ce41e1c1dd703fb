#include "render/sprite_sheet.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "render/sprite_rects.h"

namespace voq::render {
namespace {

void SpreadMaskPixel(RenderState& r, int32_t pixel) {
  const uint8_t drawn = r.SpriteMask[static_cast<size_t>(pixel)] == kMaskOpaque ? 0xFF : 0x00;
  uint8_t* bytes = r.SpriteOpaqueBytes.data() + static_cast<ptrdiff_t>(pixel) * kPixelBytes;
  bytes[0] = bytes[1] = bytes[2] = drawn;
}

// Sheet row `row` of SpriteMask into SheetRuns.
void FindRowRuns(RenderState& r, int32_t row) {
  const uint8_t* mask = r.SpriteMask.data() + static_cast<ptrdiff_t>(row) * kSheetWidth;
  auto& runs = r.SheetRuns.Runs[static_cast<size_t>(row)];
  auto& firstFrom = r.SheetRuns.FirstFromBlock[static_cast<size_t>(row)];
  int32_t count = 0;
  for (int32_t x = 0; x < kSheetWidth;) {
    if (mask[x] != kMaskOpaque) {
      ++x;
      continue;
    }
    const int32_t first = x;
    while (x < kSheetWidth && mask[x] == kMaskOpaque)
      ++x;
    runs[static_cast<size_t>(count++)] = {static_cast<uint8_t>(first), static_cast<uint8_t>(x - 1)};
  }
  r.SheetRuns.Count[static_cast<size_t>(row)] = static_cast<uint8_t>(count);
  int32_t run = 0;
  for (int32_t block = 0; block < kRunBlocks; ++block) {
    while (run < count && runs[static_cast<size_t>(run)].Last < block * kRunBlockColumns)
      ++run;
    firstFrom[static_cast<size_t>(block)] = static_cast<uint8_t>(run);
  }
}

// Adds the runs of sheet row y cut to the entry's columns to `runs` from
// `count` on, as far as the table reaches; the new count.
int32_t AddEntryRow(const RenderState& r, const SpriteRect& s, int32_t row, SpriteRun* runs,
                    int32_t count) {
  const auto y = static_cast<size_t>(s.Y + row);
  const auto& sheetRuns = r.SheetRuns.Runs[y];
  const int32_t end = s.X + s.W;
  for (int32_t k = 0; k < r.SheetRuns.Count[y]; ++k) {
    const int32_t first = std::max<int32_t>(sheetRuns[static_cast<size_t>(k)].First, s.X);
    const int32_t stop = std::min<int32_t>(sheetRuns[static_cast<size_t>(k)].Last + 1, end);
    if (first >= stop) continue;
    if (count < kMaxSpriteRuns) {
      runs[count] = {static_cast<uint8_t>(row), static_cast<uint8_t>(first - s.X),
                     static_cast<uint8_t>(stop - first)};
    }
    ++count;
  }
  return count;
}

// Lists every entry's runs that is worth it and fits, in entry order.
void ListEntryRuns(RenderState& r) {
  SpriteEntryRuns& e = r.EntryRuns;
  int32_t next = 0;
  for (int32_t id = 0; id < kSpriteEntries; ++id) {
    const SpriteRect& s = SpriteRects[static_cast<size_t>(id)];
    int32_t count = next;
    for (int32_t row = 0; row < s.H; ++row)
      count = AddEntryRow(r, s, row, e.Runs.data(), count);
    const bool listed =
        count <= kMaxSpriteRuns && (count - next) * kColumnsPerRunToMove <= s.W * s.H;
    e.Begin[static_cast<size_t>(id)] = static_cast<uint16_t>(next);
    e.Listed[static_cast<size_t>(id)] = listed;
    if (listed) next = count;
  }
  e.Begin[kSpriteEntries] = static_cast<uint16_t>(next);
}

bool IsBlack(const uint8_t* pixel) {
  return (pixel[0] | pixel[1] | pixel[2]) == 0;
}

}  // namespace

void LoadSpriteSheet(RenderState& r, const uint8_t* pixels) {
  std::memcpy(r.SpriteSheet.data(), pixels, kSheetBytes);
  // Pure black is the transparent colour of masked drawing; every other
  // colour, however dark, is opaque.
  for (int32_t i = 0; i < kSheetPixels; ++i) {
    r.SpriteMask[static_cast<size_t>(i)] =
        IsBlack(pixels + i * kPixelBytes) ? kMaskTransparent : kMaskOpaque;
  }
  IndexSpriteMask(r);
}

void SetSheetMask(RenderState& r, int32_t pixel, bool transparent) {
  r.SpriteMask[static_cast<size_t>(pixel)] = transparent ? kMaskTransparent : kMaskOpaque;
  SpreadMaskPixel(r, pixel);
  FindRowRuns(r, pixel / kSheetWidth);
  r.EntryRuns.Listed.fill(false);  // until the next IndexSpriteMask
}

void IndexSpriteMask(RenderState& r) {
  for (int32_t i = 0; i < kSheetPixels; ++i)
    SpreadMaskPixel(r, i);
  for (int32_t row = 0; row < kSheetHeight; ++row)
    FindRowRuns(r, row);
  ListEntryRuns(r);
}

void FillClampTable(RenderState& r) {
  for (int32_t i = 0; i < kClampTableSize; ++i) {
    r.ClampTable[static_cast<size_t>(i)] = std::clamp(i - 256, 0, 255);
  }
}

}  // namespace voq::render
