#include "render/blit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/short_divide.h"
#include "base/units.h"
#include "effects/effects_state.h"
#include "render/byte_rows.h"
#include "render/line_walk.h"
#include "render/sprite_rects.h"
#include "render/stretched_rows.h"

namespace voq::render {
namespace {

constexpr int32_t kSheetRowBytes = kSheetWidth * kPixelBytes;
using base::kSubPixels;
constexpr int32_t kFixedOne = 256;  // 8.8 fixed-point source steps

uint8_t* ScreenAt(RenderState& r, int32_t x, int32_t y) {
  return r.BackBuffer.data() + static_cast<ptrdiff_t>(y) * kScreenRowBytes + x * kPixelBytes;
}

const uint8_t* SheetAt(const RenderState& r, int32_t x, int32_t y) {
  return r.SpriteSheet.data() + static_cast<ptrdiff_t>(y) * kSheetRowBytes + x * kPixelBytes;
}

// Callers only ever name rectangles of the sheet; anything else draws nothing
// rather than reading past it.
bool SourceInSheet(int32_t sx, int32_t sy, int32_t w, int32_t h) {
  return sx >= 0 && sy >= 0 && w <= kSheetWidth - sx && h <= kSheetHeight - sy;
}

// The visible part of a w x h rectangle whose top-left corner is at (dx, dy).
struct ScreenClip {
  int32_t Columns, Rows, SkipX, SkipY;
};

// Cuts one axis: a start past the far edge shows nothing, one before the near
// edge loses the cells that lie off screen.
bool ClipAxis(int32_t start, int32_t length, int32_t screenLength, int32_t& count, int32_t& skip) {
  if (start > screenLength - 1) return false;
  if (start < 0) {
    if (length + start <= 0) return false;
    count = std::min(length + start, screenLength);
    skip = -start;
  } else {
    count = std::min(length, screenLength - start);
    skip = 0;
  }
  return count > 0;
}

bool ClipToScreen(int32_t dx, int32_t dy, int32_t w, int32_t h, ScreenClip& clip) {
  return ClipAxis(dx, w, kScreenWidth, clip.Columns, clip.SkipX) &&
         ClipAxis(dy, h, kScreenHeight, clip.Rows, clip.SkipY);
}

// Where a clipped sheet copy starts on the screen and in the sheet.
struct SheetCopyArea {
  uint8_t* Dst;
  const uint8_t* Src;
  int32_t Bytes, Rows;  // of each visible row, and how many
};

bool ClipSheetCopy(RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                   int32_t dy, SheetCopyArea& area) {
  ScreenClip clip;
  if (!SourceInSheet(sx, sy, w, h) || !ClipToScreen(dx, dy, w, h, clip)) return false;
  area = {ScreenAt(r, dx + clip.SkipX, dy + clip.SkipY),
          SheetAt(r, sx + clip.SkipX, sy + clip.SkipY), clip.Columns * kPixelBytes, clip.Rows};
  return true;
}

// 8.8 fixed-point step through the source for each destination pixel, the
// quotient rounded to nearest with ties to even (the default rounding mode).
int32_t ScaledStep(int32_t sourceLength, int32_t destLength) {
  const double step = static_cast<double>(sourceLength) / destLength * kFixedOne;
  return static_cast<int32_t>(std::nearbyint(step));
}

using effects::EffectAnimation;
using effects::kEffectAnimations;

int32_t FirstEffectSprite(int32_t kind) {
  for (const EffectAnimation& a : kEffectAnimations) {
    if (a.Kind == kind) return a.FirstSprite;
  }
  return kind;
}

// The blitters' byte rules over whole rectangles: dst rows are screen rows,
// src and aux rows step by the strides given (0 repeats one row).

// dst := min(255, dst + src).
VOQ_WIDEST_VECTORS void AddRows(uint8_t* dst, const uint8_t* src, ptrdiff_t srcStride,
                                int32_t bytes, int32_t rows) {
  ApplyToRows(dst, kScreenRowBytes, src, srcStride, src, srcStride, bytes, rows,
              [](auto& d, const auto& s, const auto&) { AddSaturatedTo(d, s); });
}

// dst := max(0, dst - src).
VOQ_WIDEST_VECTORS void SubtractRows(uint8_t* dst, const uint8_t* src, ptrdiff_t srcStride,
                                     int32_t bytes, int32_t rows) {
  ApplyToRows(dst, kScreenRowBytes, src, srcStride, src, srcStride, bytes, rows,
              [](auto& d, const auto& s, const auto&) { SubtractSaturatedFrom(d, s); });
}

// Where src is not 0: dst := min(255, dst + src) AND the mask byte; where it
// is 0, dst stays, mask or no mask. The masks are one row, the same for all.
VOQ_WIDEST_VECTORS void AddMaskedRows(uint8_t* dst, const uint8_t* src, const uint8_t* masks,
                                      int32_t bytes, int32_t rows) {
  ApplyToRows(dst, kScreenRowBytes, src, kSheetRowBytes, masks, 0, bytes, rows,
              [](auto& d, const auto& s, const auto& m) {
                auto added = d;
                AddSaturatedTo(added, s);
                d = s == 0 ? d : added & m;
              });
}

// Lays `bytes` bytes out as pixels of one colour, in storage order.
void RepeatPixel(uint8_t* row, int32_t bytes, uint8_t blue, uint8_t green, uint8_t red) {
  for (int32_t i = 0; i < bytes; i += kPixelBytes) {
    row[i] = blue;
    row[i + 1] = green;
    row[i + 2] = red;
  }
}

// FillRect's and ShadeRect's area: unlike the sheet copies they are not
// clipped at the left and top edges, so a rectangle starting off screen is
// not drawn at all. rowsOp(dst, colours, bytes, rows) then runs once over the
// covered rows, the colour laid out as a row of pixels beside them.
template <typename RowsOp>
void ForRectRows(RenderState& r, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t red,
                 uint8_t green, uint8_t blue, RowsOp rowsOp) {
  if (x < 0 || y < 0 || x > kScreenWidth - 1 || y > kScreenHeight - 1) return;
  const int32_t columns = std::min(w, kScreenWidth - x);
  const int32_t rows = std::min(h, kScreenHeight - y);
  if (columns <= 0 || rows <= 0) return;
  const int32_t bytes = columns * kPixelBytes;
  uint8_t colours[kScreenRowBytes];
  RepeatPixel(colours, bytes, blue, green, red);
  rowsOp(ScreenAt(r, x, y), colours, bytes, rows);
}

// An additive fill and a brightening shade are the same: each channel of the
// colour is added, saturating at 255.
void AddToRect(RenderState& r, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t red,
               uint8_t green, uint8_t blue) {
  ForRectRows(r, x, y, w, h, red, green, blue,
              [](uint8_t* dst, const uint8_t* colours, int32_t bytes, int32_t rows) {
                AddRows(dst, colours, 0, bytes, rows);
              });
}

// Copies the pixels at the given byte offsets of a sheet row side by side.
// Each goes over as one four-byte word whose last byte the next overwrites,
// so `out` holds one byte more than the pixels. The sheet's last row has no
// byte after its last pixel to read, and goes byte by byte.
void GatherColumns(const uint8_t* sheetRow, bool lastSheetRow, const int32_t* offsets,
                   int32_t columns, uint8_t* out) {
  if (lastSheetRow) {
    for (int32_t c = 0; c < columns; ++c, out += kPixelBytes)
      std::memcpy(out, sheetRow + offsets[c], kPixelBytes);
    return;
  }
  for (int32_t c = 0; c < columns; ++c, out += kPixelBytes)
    std::memcpy(out, sheetRow + offsets[c], sizeof(uint32_t));
}

// The first and the last byte, by address, of eight bytes loaded as a word
// that are not 0 (0 .. 7); the word is not 0.
int32_t FirstByteSet(uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    return std::countr_zero(word) / 8;
  } else {
    return std::countl_zero(word) / 8;
  }
}

int32_t LastByteSet(uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    return 7 - std::countl_zero(word) / 8;
  } else {
    return 7 - std::countr_zero(word) / 8;
  }
}

// Whether any of the 32 bytes from `at` on is not 0. The words are read
// straight from the row: copied out as one array they went through the
// stack, each read back waiting on the copy.
bool AnyLitIn32(const uint8_t* at) {
  const auto word = [at](int32_t i) {
    uint64_t w;
    std::memcpy(&w, at + i * sizeof w, sizeof w);
    return w;
  };
  return (word(0) | word(1) | word(2) | word(3)) != 0;
}

// The first byte of [from, end) that is not 0, or end: 32 bytes at a time
// over the black, then eight, then one.
int32_t FirstLitByte(const uint8_t* row, int32_t from, int32_t end) {
  while (from + 32 <= end && !AnyLitIn32(row + from))
    from += 32;
  for (uint64_t word = 0; from + 8 <= end; from += 8) {
    std::memcpy(&word, row + from, sizeof word);
    if (word != 0) return from + FirstByteSet(word);
  }
  while (from < end && row[from] == 0)
    ++from;
  return from;
}

// The last byte of [begin, to] that is not 0, or begin - 1; the same steps
// from the other end.
int32_t LastLitByte(const uint8_t* row, int32_t begin, int32_t to) {
  while (to - 31 >= begin && !AnyLitIn32(row + to - 31))
    to -= 32;
  for (uint64_t word = 0; to - 7 >= begin; to -= 8) {
    std::memcpy(&word, row + to - 7, sizeof word);
    if (word != 0) return to - 7 + LastByteSet(word);
  }
  while (to >= begin && row[to] == 0)
    --to;
  return to;
}

// The visible columns of a stretched copy: column n shows source column
// FirstSource + n * Step / 256, whose bytes start at SourceOffset[n] in a sheet row.
// A copy asks its steps for the columns and rows every band of rows shows,
// one band after the other: a hardware division apiece held each band up on
// the one before, where a reciprocal made once per copy is a multiplication.
struct StretchedColumns {
  int32_t FirstSource, Step, Columns;
  base::Divisor ByStep;
  int32_t SourceOffset[kScreenWidth];
};

// A step rounded up can reach past a wide source's last column; such columns
// stay off the sheet's edge by ending the row there.
void MapColumns(int32_t firstSource, int32_t step, int32_t visible, StretchedColumns& c) {
  c.FirstSource = firstSource;
  c.Step = step;
  c.ByStep = base::Divisor(step);
  // Column n stays on the sheet while n * step < 256 * (sheet width - first).
  const int32_t room = kFixedOne * (kSheetWidth - firstSource);
  if (room <= 0) {
    c.Columns = 0;
  } else {
    c.Columns = step == 0 ? visible : std::min(visible, (room - 1) / step + 1);
  }
  for (int32_t n = 0, along = 0; n < c.Columns; ++n, along += step)
    c.SourceOffset[n] = (firstSource + along / kFixedOne) * kPixelBytes;
}

// The first screen column showing source column FirstSource + k or one to
// its right: the least n with n * Step / 256 >= k.
int32_t FirstColumnShowing(const StretchedColumns& c, int32_t k) {
  if (c.Step == 0) return k == 0 ? 0 : c.Columns;  // every column shows the first
  return std::min(c.Columns, c.ByStep.Divide(k * kFixedOne + c.Step - 1));
}

// The screen columns [First, End) of a stretched row that show a source pixel
// other than black; the rest would add nothing.
struct ColumnSpan {
  int32_t First, End;
};

ColumnSpan ShownColumns(const uint8_t* sheetRow, const StretchedColumns& c) {
  const int32_t begin = c.SourceOffset[0];
  const int32_t end = c.SourceOffset[c.Columns - 1] + kPixelBytes;
  const int32_t firstByte = FirstLitByte(sheetRow, begin, end);
  if (firstByte == end) return {0, 0};
  const int32_t lastByte = LastLitByte(sheetRow, firstByte, end - 1);
  // The source columns that hold those bytes, counted from the first shown.
  const int32_t from = firstByte / kPixelBytes - c.FirstSource;
  const int32_t to = lastByte / kPixelBytes - c.FirstSource;
  return {FirstColumnShowing(c, from), FirstColumnShowing(c, to + 1)};
}

// The screen rows of a stretched copy that show one source row.
struct RowBand {
  int32_t SourceRow, FirstRow, Rows;
  ColumnSpan Shown;
};

// The first row r whose r * step / 256 passes `offset`, or `rows` if none.
int32_t FirstRowPast(int32_t offset, int32_t step, const base::Divisor& byStep, int32_t rows) {
  if (step == 0) return rows;
  return byStep.Divide((offset + 1) * kFixedOne + step - 1);
}

// Copies `bytes` bytes, at least one pixel's, as two moves of the widest
// size that fits, overlapping in the middle but never reaching past the run;
// a longer run takes 64 bytes a step first. A sprite's rows mostly take the
// same sizes one after the other, so the branches guess right.
[[gnu::always_inline]] inline void CopyRun(uint8_t* dst, const uint8_t* src, int32_t bytes) {
  // The block type comes as a pointer: a vector passed by value would make
  // the compiler warn of an ABI that this inlined helper never meets.
  const auto ends = [&](auto* type) {
    std::remove_pointer_t<decltype(type)> block;
    constexpr auto kSize = static_cast<int32_t>(sizeof block);
    std::memcpy(&block, src, kSize);
    std::memcpy(dst, &block, kSize);
    std::memcpy(&block, src + bytes - kSize, kSize);
    std::memcpy(dst + bytes - kSize, &block, kSize);
  };
  if (bytes > 64) {
    const int32_t whole = bytes - 64;
    for (int32_t at = 0; at < whole; at += 64) {
      ByteBlock<64> block;
      LoadBlock<64>(block, src + at);
      StoreBlock<64>(dst + at, block);
    }
    ByteBlock<64> last;
    LoadBlock<64>(last, src + whole);
    StoreBlock<64>(dst + whole, last);
  } else if (bytes > 32) {
    ends(static_cast<ByteBlock<32>*>(nullptr));
  } else if (bytes > 16) {
    ends(static_cast<ByteBlock<16>*>(nullptr));
  } else if (bytes >= 8) {
    ends(static_cast<uint64_t*>(nullptr));
  } else if (bytes >= 4) {
    ends(static_cast<uint32_t*>(nullptr));
  } else {
    ends(static_cast<uint16_t*>(nullptr));
  }
}

const uint8_t* OpaqueBytesAt(const RenderState& r, int32_t x, int32_t y) {
  return r.SpriteOpaqueBytes.data() + static_cast<ptrdiff_t>(y) * kSheetRowBytes + x * kPixelBytes;
}

// dst := src where the byte mask is 0xFF, else unchanged. The same work
// whatever the picture holds: no branch waits on a pixel.
VOQ_WIDEST_VECTORS void SelectRows(uint8_t* dst, const uint8_t* src, const uint8_t* opaque,
                                   int32_t bytes, int32_t rows) {
  ApplyToRows(dst, kScreenRowBytes, src, kSheetRowBytes, opaque, kSheetRowBytes, bytes, rows,
              [](auto& d, const auto& s, const auto& m) { d ^= (d ^ s) & m; });
}

// The runs of sheet row `row` from the first that may reach into columns
// [first, ...), found from the block holding `first`, to the row's last.
struct RowRuns {
  const OpaqueRun *From, *To;
};

RowRuns RunsFrom(const OpaqueRuns& sheet, int32_t row, int32_t first) {
  const auto y = static_cast<size_t>(row);
  const OpaqueRun* runs = sheet.Runs[y].data();
  return {runs + sheet.FirstFromBlock[y][static_cast<size_t>(first / kRunBlockColumns)],
          runs + sheet.Count[y]};
}

// The masked copy of sheet columns [first, end) of `rows` rows from sheet row
// `sheetRow` on: each row's drawn runs, cut to those columns.
VOQ_WIDEST_VECTORS void CopyOpaqueRuns(RenderState& r, int32_t first, int32_t end, int32_t sheetRow,
                                       int32_t rows, uint8_t* dst) {
  for (int32_t row = sheetRow; row < sheetRow + rows; ++row, dst += kScreenRowBytes) {
    const RowRuns runs = RunsFrom(r.SheetRuns, row, first);
    const uint8_t* src = SheetAt(r, first, row);
    const OpaqueRun* run = runs.From;
    while (run != runs.To && run->Last < first)
      ++run;
    for (; run != runs.To && run->First < end; ++run) {
      const int32_t begin = std::max<int32_t>(run->First, first) - first;
      const int32_t stop = std::min<int32_t>(run->Last + 1, end) - first;
      CopyRun(dst + begin * kPixelBytes, src + begin * kPixelBytes, (stop - begin) * kPixelBytes);
    }
  }
}

// An entry's listed runs from sheet row `firstRow` of its rectangle on, that
// row drawn at `dst`, each run at its place.
VOQ_WIDEST_VECTORS void CopyEntryRuns(RenderState& r, const SpriteRect& s, int32_t firstRow,
                                      const SpriteRun* run, const SpriteRun* end, uint8_t* dst) {
  const uint8_t* src = SheetAt(r, s.X, s.Y);
  for (; run != end; ++run) {
    const int32_t column = run->Column * kPixelBytes;
    CopyRun(dst + (run->Row - firstRow) * kScreenRowBytes + column,
            src + run->Row * kSheetRowBytes + column, run->Pixels * kPixelBytes);
  }
}

// Sprite entry `id` (in the table) masked at (dx, dy): by its own runs where
// they are listed and it lies across the screen's width (enemies come in
// over the top edge, so the rows cut above and below are simply passed
// over), else as any sheet rectangle. Either way gives the same pixels.
void BlitEntryMasked(RenderState& r, int32_t id, int32_t dx, int32_t dy) {
  const auto entry = static_cast<size_t>(id);
  const SpriteRect& s = SpriteRects[entry];
  const SpriteEntryRuns& e = r.EntryRuns;
  if (!e.Listed[entry] || dx < 0 || dx > kScreenWidth - s.W) {
    BlitMasked(r, s.X, s.Y, s.W, s.H, dx, dy);
    return;
  }
  int32_t rows = 0, skip = 0;
  if (!ClipAxis(dy, s.H, kScreenHeight, rows, skip)) return;
  // The runs go row by row, so the visible rows' runs are one stretch.
  const SpriteRun* begin = e.Runs.data() + e.Begin[entry];
  const SpriteRun* end = e.Runs.data() + e.Begin[entry + 1];
  const auto before = [](int32_t row) {
    return [row](const SpriteRun& run) { return run.Row < row; };
  };
  if (skip > 0) begin = std::partition_point(begin, end, before(skip));
  if (skip + rows < s.H) end = std::partition_point(begin, end, before(skip + rows));
  CopyEntryRuns(r, s, skip, begin, end, ScreenAt(r, dx, dy + skip));
}

// About how many runs a row has from column `first` to `end`: those that end
// in the blocks between, give or take one at each end.
bool RunsAreShort(const RenderState& r, int32_t first, int32_t end, int32_t row) {
  const auto& firstFrom = r.SheetRuns.FirstFromBlock[static_cast<size_t>(row)];
  const int32_t endBlock = (end + kRunBlockColumns - 1) / kRunBlockColumns;
  const int32_t to = endBlock < kRunBlocks ? firstFrom[static_cast<size_t>(endBlock)]
                                           : r.SheetRuns.Count[static_cast<size_t>(row)];
  const int32_t runs = to - firstFrom[static_cast<size_t>(first / kRunBlockColumns)];
  return runs * kColumnsPerRunToMove > end - first;
}

}  // namespace

void BlitMasked(RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                int32_t dy) {
  ScreenClip clip;
  if (!SourceInSheet(sx, sy, w, h) || !ClipToScreen(dx, dy, w, h, clip)) return;
  const int32_t first = sx + clip.SkipX, end = first + clip.Columns, top = sy + clip.SkipY;
  uint8_t* dst = ScreenAt(r, dx + clip.SkipX, dy + clip.SkipY);
  if (RunsAreShort(r, first, end, top + clip.Rows / 2)) {
    SelectRows(dst, SheetAt(r, first, top), OpaqueBytesAt(r, first, top),
               clip.Columns * kPixelBytes, clip.Rows);
  } else {
    CopyOpaqueRuns(r, first, end, top, clip.Rows, dst);
  }
}

void BlitAdd(RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx, int32_t dy) {
  SheetCopyArea a;
  if (ClipSheetCopy(r, sx, sy, w, h, dx, dy, a))
    AddRows(a.Dst, a.Src, kSheetRowBytes, a.Bytes, a.Rows);
}

void BlitAddMaskRGB(RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                    int32_t dy, uint8_t maskR, uint8_t maskG, uint8_t maskB) {
  SheetCopyArea a;
  if (!ClipSheetCopy(r, sx, sy, w, h, dx, dy, a)) return;
  uint8_t masks[kSheetRowBytes];
  RepeatPixel(masks, a.Bytes, maskB, maskG, maskR);
  AddMaskedRows(a.Dst, a.Src, masks, a.Bytes, a.Rows);
}

void BlitAddScaled(RenderState& r, int32_t sx, int32_t sy, int32_t srcW, int32_t srcH, int32_t x,
                   int32_t y, int32_t dstW, int32_t dstH) {
  // The first test looks at the unscaled position, before any centring.
  if (x > kScreenWidth - 1 || y > kScreenHeight - 1 || dstW + x <= 0 || dstH + y <= 0) return;
  if (dstW <= 0 || dstH <= 0 || srcW <= 0 || srcH <= 0) return;
  if (!SourceInSheet(sx, sy, srcW, srcH)) return;
  const int32_t stepX = ScaledStep(srcW, dstW);
  const int32_t stepY = ScaledStep(srcH, dstH);
  // Centre the stretched picture on where the unscaled one would be.
  const int32_t left = x - (dstW - srcW) / 2;
  const int32_t top = y - (dstH - srcH) / 2;
  ScreenClip clip;
  if (!ClipToScreen(left, top, dstW, dstH, clip)) return;
  const int32_t firstColumn = sx + clip.SkipX * stepX / kFixedOne;
  const int32_t firstRow = sy + clip.SkipY * stepY / kFixedOne;

  StretchedColumns c;
  MapColumns(firstColumn, stepX, clip.Columns, c);
  const base::Divisor byStepY(stepY);
  if (c.Columns == 0) return;
  // Each source row shows on a band of screen rows. The bands and the lit
  // columns of their rows are found first, so that only the columns some row
  // lights are planned for picking.
  RowBand bands[kScreenHeight];
  int32_t bandCount = 0;
  ColumnSpan lit = {c.Columns, 0};
  for (int32_t row = 0; row < clip.Rows;) {
    const int32_t offset = row * stepY / kFixedOne;
    const int32_t sourceRow = firstRow + offset;
    if (sourceRow >= kSheetHeight) break;
    const int32_t next = std::min(clip.Rows, FirstRowPast(offset, stepY, byStepY, clip.Rows));
    RowBand& band = bands[bandCount++];
    band = {sourceRow, row, next - row, ShownColumns(SheetAt(r, 0, sourceRow), c)};
    if (band.Shown.End > band.Shown.First) {
      lit.First = std::min(lit.First, band.Shown.First);
      lit.End = std::max(lit.End, band.Shown.End);
    }
    row = next;
  }
  if (lit.End <= lit.First) return;
  PickPlan plan;
  const bool picked =
      PlanPicks(c.SourceOffset, c.Columns, lit.First * kPixelBytes, lit.End * kPixelBytes, plan);
  // Each band's row is put together once and then added to every screen row
  // of the band; black adds nothing, so only its lit stretch is.
  uint8_t stretched[kScreenRowBytes + 1];
  uint8_t* const dst = ScreenAt(r, left + clip.SkipX, top + clip.SkipY);
  for (int32_t i = 0; i < bandCount; ++i) {
    const RowBand& band = bands[i];
    const ColumnSpan shown = band.Shown;
    if (shown.End <= shown.First) continue;
    uint8_t* bandDst = dst + static_cast<ptrdiff_t>(band.FirstRow) * kScreenRowBytes;
    const uint8_t* sheetRow = SheetAt(r, 0, band.SourceRow);
    const bool lastSheetRow = band.SourceRow == kSheetHeight - 1;
    if (picked && !lastSheetRow) {
      AddPickedRows(bandDst, sheetRow, plan, shown.First * kPixelBytes, shown.End * kPixelBytes,
                    band.Rows);
    } else {
      const int32_t count = shown.End - shown.First;
      GatherColumns(sheetRow, lastSheetRow, c.SourceOffset + shown.First, count, stretched);
      AddRows(bandDst + shown.First * kPixelBytes, stretched, 0, count * kPixelBytes, band.Rows);
    }
  }
}

void DrawSprite(RenderState& r, int32_t x, int32_t y, int32_t id, bool additive) {
  if (id < 0 || id >= kSpriteEntries) return;
  const SpriteRect& s = SpriteRects[static_cast<size_t>(id)];
  if (additive) {
    BlitAdd(r, s.X, s.Y, s.W, s.H, x / kSubPixels, y / kSubPixels);
  } else {
    BlitEntryMasked(r, id, x / kSubPixels, y / kSubPixels);
  }
}

void DrawSpriteNext(RenderState& r, int32_t x, int32_t y, int32_t id) {
  if (id < -1 || id >= kSpriteEntries - 1) return;
  BlitEntryMasked(r, id + 1, x / kSubPixels, y / kSubPixels);
}

void DrawEffectSprite(RenderState& r, int32_t x, int32_t y, int32_t kind, int32_t frame,
                      int32_t scaleW, int32_t scaleH) {
  if (frame < 0) return;  // a start delay that has not run out yet
  const int32_t first = FirstEffectSprite(kind);
  if (first < 0 || first >= kSpriteEntries || frame >= kSpriteEntries - first) return;
  const SpriteRect& s = SpriteRects[static_cast<size_t>(first + frame)];
  const int32_t px = x / kSubPixels;
  const int32_t py = y / kSubPixels;
  if (r.Display.SpriteMode != SpriteStyle::Additive) {
    BlitEntryMasked(r, first + frame, px, py);
  } else if (scaleW == kNaturalScale && scaleH == kNaturalScale) {
    BlitAdd(r, s.X, s.Y, s.W, s.H, px, py);
  } else {
    const int32_t dstW = static_cast<int32_t>(int64_t{s.W} * scaleW / kNaturalScale);
    const int32_t dstH = static_cast<int32_t>(int64_t{s.H} * scaleH / kNaturalScale);
    BlitAddScaled(r, s.X, s.Y, s.W, s.H, px, py, dstW, dstH);
  }
}

void FillRect(RenderState& r, int32_t x, int32_t y, int32_t w, int32_t h, int32_t red,
              int32_t green, int32_t blue, bool additive) {
  const uint8_t b = ColourByte(blue), g = ColourByte(green), rd = ColourByte(red);
  if (additive) {
    AddToRect(r, x, y, w, h, rd, g, b);
  } else {
    ForRectRows(r, x, y, w, h, rd, g, b,
                [](uint8_t* dst, const uint8_t* colours, int32_t bytes, int32_t rows) {
                  for (int32_t row = 0; row < rows; ++row, dst += kScreenRowBytes)
                    std::memcpy(dst, colours, static_cast<size_t>(bytes));
                });
  }
}

void ShadeRect(RenderState& r, int32_t x, int32_t y, int32_t w, int32_t h, int32_t red,
               int32_t green, int32_t blue, bool brighten) {
  const uint8_t b = ColourByte(blue), g = ColourByte(green), rd = ColourByte(red);
  if (brighten) {
    AddToRect(r, x, y, w, h, rd, g, b);
  } else {
    ForRectRows(r, x, y, w, h, rd, g, b,
                [](uint8_t* dst, const uint8_t* colours, int32_t bytes, int32_t rows) {
                  SubtractRows(dst, colours, 0, bytes, rows);
                });
  }
}

void DrawLine(RenderState& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t red,
              int32_t green, int32_t blue, bool additive) {
  const uint8_t rd = ColourByte(red), g = ColourByte(green), b = ColourByte(blue);
  WalkLine(x0, y0, x1, y1,
           [&](int64_t x, int64_t y, int64_t) { PlotPixel(r, x, y, rd, g, b, additive); });
}

}  // namespace voq::render
