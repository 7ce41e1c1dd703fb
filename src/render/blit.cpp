#include "render/blit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/units.h"
#include "render/byte_rows.h"
#include "render/sprite_rects.h"

namespace voq::render {
namespace {

constexpr int32_t kSheetRowBytes = kSheetWidth * kPixelBytes;
using base::kSubPixels;
constexpr int32_t kFixedOne = 256;  // 8.8 fixed-point source steps

// Colours are bytes; a wider value keeps its low 8 bits, as a byte parameter would.
uint8_t ColourByte(int32_t value) {
  return static_cast<uint8_t>(value);
}

uint8_t* ScreenAt(RenderState& r, int32_t x, int32_t y) {
  return r.BackBuffer.data() + static_cast<ptrdiff_t>(y) * kScreenRowBytes + x * kPixelBytes;
}

const uint8_t* SheetAt(const RenderState& r, int32_t x, int32_t y) {
  return r.SpriteSheet.data() + static_cast<ptrdiff_t>(y) * kSheetRowBytes + x * kPixelBytes;
}

const uint8_t* OpaqueBytesAt(const RenderState& r, int32_t x, int32_t y) {
  return r.SpriteOpaqueBytes.data() + static_cast<ptrdiff_t>(y) * kSheetRowBytes + x * kPixelBytes;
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
  const uint8_t* Opaque;  // the source's bytes in SpriteOpaqueBytes
  int32_t Bytes, Rows;    // of each visible row, and how many
};

bool ClipSheetCopy(RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                   int32_t dy, SheetCopyArea& area) {
  ScreenClip clip;
  if (!SourceInSheet(sx, sy, w, h) || !ClipToScreen(dx, dy, w, h, clip)) return false;
  area = {
      ScreenAt(r, dx + clip.SkipX, dy + clip.SkipY), SheetAt(r, sx + clip.SkipX, sy + clip.SkipY),
      OpaqueBytesAt(r, sx + clip.SkipX, sy + clip.SkipY), clip.Columns * kPixelBytes, clip.Rows};
  return true;
}

// 8.8 fixed-point step through the source for each destination pixel, the
// quotient rounded to nearest with ties to even (the default rounding mode).
int32_t ScaledStep(int32_t sourceLength, int32_t destLength) {
  const double step = static_cast<double>(sourceLength) / destLength * kFixedOne;
  return static_cast<int32_t>(std::nearbyint(step));
}

// A channel running linearly from start (point 0) to end (point n): point i
// holds (start * (n - i) + end * i) div n. It is kept as quotient and
// remainder, so stepping to the next point costs additions, not a division.
class ChannelRamp {
 public:
  ChannelRamp(uint8_t start, uint8_t end, int64_t n) : start_(start), end_(end), n_(n) {
    const int64_t delta = int64_t{end} - start;
    stepQuotient_ = delta / n;
    stepRemainder_ = delta % n;
    if (stepRemainder_ < 0) {  // floor division: the remainder stays in 0 .. n - 1
      stepRemainder_ += n;
      stepQuotient_ -= 1;
    }
    SeekTo(0);
  }

  uint8_t Value() const { return static_cast<uint8_t>(value_); }

  void SeekTo(int64_t i) {
    // Both weights are below 2^33 and the colours below 2^8: no overflow.
    const int64_t numerator = int64_t{start_} * (n_ - i) + int64_t{end_} * i;
    value_ = numerator / n_;
    remainder_ = numerator % n_;
  }

  void Advance() {
    value_ += stepQuotient_;
    remainder_ += stepRemainder_;
    if (remainder_ >= n_) {
      remainder_ -= n_;
      value_ += 1;
    }
  }

 private:
  uint8_t start_, end_;
  int64_t n_;
  int64_t stepQuotient_, stepRemainder_;
  int64_t value_ = 0, remainder_ = 0;
};

bool OnScreen(int64_t x, int64_t y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// PutPixel for the long walks, whose points may lie far beyond 32 bits' reach.
void PlotPixel(RenderState& r, int64_t x, int64_t y, uint8_t red, uint8_t green, uint8_t blue,
               bool additive) {
  if (OnScreen(x, y))
    PutPixel(r, static_cast<int32_t>(x), static_cast<int32_t>(y), red, green, blue, additive);
}

// How many points of a walk along one axis fall before the screen: the k-th
// point (k = 1, 2, ...) lies at start + k * step, and the screen spans 0 .. limit - 1.
int64_t PointsBeforeScreen(int64_t start, int64_t step, int32_t limit) {
  return std::max<int64_t>(0, step > 0 ? -start - 1 : start - limit);
}

// Walks the game's line: an error-accumulating stepper whose first point is
// one step past (x0, y0) along the major axis and whose last is one step past
// (x1, y1). The minor coordinate moves only once the error exceeds the whole
// major length. plot(x, y, i) is called for the points i = 0 .. major length
// in order, leaving out only points that cannot be on screen.
template <typename Plot>
void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Plot plot) {
  const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const int64_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const int64_t stepX = x1 < x0 ? -1 : 1;
  const int64_t stepY = y1 < y0 ? -1 : 1;
  // Both coordinates only ever move one way, so once either has passed the
  // screen edge it faces, no later point can be visible.
  const auto gone = [&](int64_t x, int64_t y) {
    return (stepX > 0 ? x >= kScreenWidth : x < 0) || (stepY > 0 ? y >= kScreenHeight : y < 0);
  };
  const bool xMajor = dx > dy;
  const int64_t major = xMajor ? dx : dy;
  const int64_t minor = xMajor ? dy : dx;
  int64_t x = x0;
  int64_t y = y0;
  int64_t& majorPos = xMajor ? x : y;
  int64_t& minorPos = xMajor ? y : x;
  const int64_t majorStep = xMajor ? stepX : stepY;
  const int64_t minorStep = xMajor ? stepY : stepX;
  int64_t err = 0;
  int64_t i = 0;

  // Jump over the points before the major coordinate reaches the screen. After
  // k steps the error has taken in k * minor and given back the major length
  // once for every minor move, each time it went above it: the moves are
  // (k * minor - 1) div major. Both factors are below 2^32, so this fits.
  const int64_t skipped = std::min(
      PointsBeforeScreen(majorPos, majorStep, xMajor ? kScreenWidth : kScreenHeight), major);
  if (skipped > 0) {
    const uint64_t taken = static_cast<uint64_t>(skipped) * static_cast<uint64_t>(minor);
    const uint64_t moves = taken == 0 ? 0 : (taken - 1) / static_cast<uint64_t>(major);
    err = static_cast<int64_t>(taken - moves * static_cast<uint64_t>(major));
    majorPos += skipped * majorStep;
    minorPos += static_cast<int64_t>(moves) * minorStep;
    i = skipped;
  }

  for (; i <= major; ++i) {
    majorPos += majorStep;
    err += minor;
    if (err > major) {
      err -= major;
      minorPos += minorStep;
    }
    if (gone(x, y)) return;
    plot(x, y, i);
  }
}

// The first sprite entry of each animated effect kind; any other kind starts
// at the entry of its own number.
struct EffectAnimation {
  int32_t Kind, FirstSprite;
};
constexpr EffectAnimation kEffectAnimations[] = {
    {9, 17},   // hit spark
    {10, 21},  // fire explosion
    {11, 27},  // warp ring
    {12, 45},  // soft glows, first set
    {13, 51},  // soft glows, second set
};

int32_t FirstEffectSprite(int32_t kind) {
  for (const EffectAnimation& a : kEffectAnimations) {
    if (a.Kind == kind) return a.FirstSprite;
  }
  return kind;
}

// The blitters' byte rules over whole rectangles: dst rows are screen rows,
// src and aux rows step by the strides given (0 repeats one row).

// dst := src where the byte mask is 0xFF, else unchanged. The same work
// whatever the picture holds: no branch waits on a pixel.
VOQ_WIDEST_VECTORS void SelectRows(uint8_t* dst, const uint8_t* src, const uint8_t* opaque,
                                   int32_t bytes, int32_t rows) {
  ApplyToRows(dst, kScreenRowBytes, src, kSheetRowBytes, opaque, kSheetRowBytes, bytes, rows,
              [](auto& d, const auto& s, const auto& m) { d ^= (d ^ s) & m; });
}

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

// The first byte of [from, end) that is not 0, or end; eight bytes at a time
// over the black.
int32_t FirstLitByte(const uint8_t* row, int32_t from, int32_t end) {
  for (uint64_t word = 0; from + 8 <= end; from += 8) {
    std::memcpy(&word, row + from, sizeof word);
    if (word != 0) break;
  }
  while (from < end && row[from] == 0)
    ++from;
  return from;
}

// The last byte of [begin, to] that is not 0, or begin - 1.
int32_t LastLitByte(const uint8_t* row, int32_t begin, int32_t to) {
  for (uint64_t word = 0; to - 7 >= begin; to -= 8) {
    std::memcpy(&word, row + to - 7, sizeof word);
    if (word != 0) break;
  }
  while (to >= begin && row[to] == 0)
    --to;
  return to;
}

// The screen columns [First, End) of a stretched row that show a source pixel
// other than black; the rest would add nothing.
struct ColumnSpan {
  int32_t First, End;
};

// offsets are the source byte offsets of the columns, in rising order.
ColumnSpan ShownColumns(const uint8_t* sheetRow, const int32_t* offsets, int32_t columns) {
  const int32_t begin = offsets[0];
  const int32_t end = offsets[columns - 1] + kPixelBytes;
  const int32_t firstByte = FirstLitByte(sheetRow, begin, end);
  if (firstByte == end) return {0, 0};
  const int32_t lastByte = LastLitByte(sheetRow, firstByte, end - 1);
  // The pixels that hold those bytes, as offsets.
  const int32_t from = begin + (firstByte - begin) / kPixelBytes * kPixelBytes;
  const int32_t to = begin + (lastByte - begin) / kPixelBytes * kPixelBytes;
  // Most rows are lit at both ends: no search then.
  const int32_t* first =
      from == begin ? offsets : std::lower_bound(offsets, offsets + columns, from);
  const int32_t* last =
      to == end - kPixelBytes ? offsets + columns : std::upper_bound(first, offsets + columns, to);
  return {static_cast<int32_t>(first - offsets), static_cast<int32_t>(last - offsets)};
}

}  // namespace

void BlitMasked(RenderState& r, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                int32_t dy) {
  SheetCopyArea a;
  if (ClipSheetCopy(r, sx, sy, w, h, dx, dy, a))
    SelectRows(a.Dst, a.Src, a.Opaque, a.Bytes, a.Rows);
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

  // Source byte offset of every visible column, worked out once per call. A
  // step rounded up can reach past a wide source's last column; such columns
  // stay off the sheet's edge by ending the row there.
  int32_t sourceOffset[kScreenWidth];
  int32_t columns = 0;
  for (; columns < clip.Columns; ++columns) {
    const int32_t column = firstColumn + columns * stepX / kFixedOne;
    if (column >= kSheetWidth) break;
    sourceOffset[columns] = column * kPixelBytes;
  }
  if (columns == 0) return;
  // A stretched source row is gathered once and then added to every screen
  // row that shows it: each is a straight run of bytes, added in wide steps.
  // Black adds nothing, so only the stretch between the row's first and last
  // other pixels is gathered and added.
  uint8_t stretched[kScreenRowBytes + 1];
  uint8_t* dst = ScreenAt(r, left + clip.SkipX, top + clip.SkipY);
  for (int32_t row = 0; row < clip.Rows;) {
    const int32_t sourceRow = firstRow + row * stepY / kFixedOne;
    if (sourceRow >= kSheetHeight) break;
    int32_t repeats = 1;
    while (row + repeats < clip.Rows && firstRow + (row + repeats) * stepY / kFixedOne == sourceRow)
      ++repeats;
    const uint8_t* sheetRow = SheetAt(r, 0, sourceRow);
    const ColumnSpan shown = ShownColumns(sheetRow, sourceOffset, columns);
    if (shown.End > shown.First) {
      const int32_t count = shown.End - shown.First;
      GatherColumns(sheetRow, sourceRow == kSheetHeight - 1, sourceOffset + shown.First, count,
                    stretched);
      AddRows(dst + shown.First * kPixelBytes, stretched, 0, count * kPixelBytes, repeats);
    }
    row += repeats;
    dst += static_cast<ptrdiff_t>(repeats) * kScreenRowBytes;
  }
}

void DrawSprite(RenderState& r, int32_t x, int32_t y, int32_t id, bool additive) {
  if (id < 0 || id >= kSpriteRectCount) return;
  const SpriteRect& s = SpriteRects[static_cast<size_t>(id)];
  if (additive) {
    BlitAdd(r, s.X, s.Y, s.W, s.H, x / kSubPixels, y / kSubPixels);
  } else {
    BlitMasked(r, s.X, s.Y, s.W, s.H, x / kSubPixels, y / kSubPixels);
  }
}

void DrawSpriteNext(RenderState& r, int32_t x, int32_t y, int32_t id) {
  if (id < -1 || id >= kSpriteRectCount - 1) return;
  const SpriteRect& s = SpriteRects[static_cast<size_t>(id + 1)];
  BlitMasked(r, s.X, s.Y, s.W, s.H, x / kSubPixels, y / kSubPixels);
}

void DrawEffectSprite(RenderState& r, int32_t x, int32_t y, int32_t kind, int32_t frame,
                      int32_t scaleW, int32_t scaleH) {
  if (frame < 0) return;  // a start delay that has not run out yet
  const int32_t first = FirstEffectSprite(kind);
  if (first < 0 || first >= kSpriteRectCount || frame >= kSpriteRectCount - first) return;
  const SpriteRect& s = SpriteRects[static_cast<size_t>(first + frame)];
  const int32_t px = x / kSubPixels;
  const int32_t py = y / kSubPixels;
  if (r.Display.SpriteMode != 1) {
    BlitMasked(r, s.X, s.Y, s.W, s.H, px, py);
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

namespace {

// Coordinates within this distance of the screen take the short walk below,
// so its walks are at most 2 * kNearScreen steps long.
constexpr int32_t kNearScreen = 4096;

bool NearScreen(int32_t v) {
  return v >= -kNearScreen && v <= kNearScreen;
}

// One colour channel along a short walk of n steps: point i holds
// (start * (n - i) + end * i) div n. The numerator A = start * n + (end - start) * i
// is kept multiplied by M = 2^40 div n + 1, so a point costs an addition and a
// shift instead of a division. A * M div 2^40 is exactly A div n whenever
// A * (M * n - 2^40) < 2^40, and with A <= 255 n that holds for every n below
// 2^16, far above the longest short walk.
constexpr int32_t kRampShift = 40;
static_assert(255LL * (2 * kNearScreen) * (2 * kNearScreen) < (1LL << kRampShift));

struct ShortRamp {
  uint64_t Scaled, Step;

  // Below 256 at every point of the walk, so it can index the clamp table as it is.
  uint64_t Value() const { return Scaled >> kRampShift; }
  // A falling channel's step is its fall wrapped around 2^64, and so is each sum:
  // the true A * M never leaves 0 .. 255 n M, so the wrapped sum is exact.
  void Advance() { Scaled += Step; }
};

ShortRamp MakeShortRamp(uint8_t start, uint8_t end, int32_t n, uint64_t reciprocal) {
  const auto rise = static_cast<uint64_t>(int64_t{end} - int64_t{start});
  return {uint64_t{start} * static_cast<uint64_t>(n) * reciprocal, rise * reciprocal};
}

struct ShortRamps {
  ShortRamp Red, Green, Blue;

  void Advance() {
    Red.Advance();
    Green.Advance();
    Blue.Advance();
  }
};

template <bool kAdditive, bool kWholeWord>  // a pixel's three bytes, one at a time, always
void BlendPixel(uint8_t* p, const int32_t* clamp, const ShortRamps& c) {
  if constexpr (kAdditive) {
    // The clamp table turns byte + colour (0 .. 510) into a saturated byte.
    p[0] = static_cast<uint8_t>(clamp[p[0] + c.Blue.Value()]);
    p[1] = static_cast<uint8_t>(clamp[p[1] + c.Green.Value()]);
    p[2] = static_cast<uint8_t>(clamp[p[2] + c.Red.Value()]);
  } else {
    p[0] = static_cast<uint8_t>(c.Blue.Value());
    p[1] = static_cast<uint8_t>(c.Green.Value());
    p[2] = static_cast<uint8_t>(c.Red.Value());
  }
}

// The walks up to this length, every particle streak among them, take their
// reciprocal 2^40 div n + 1 from a table instead of a division per line.
constexpr int32_t kLaneWalk = 256;

constexpr std::array<uint64_t, kLaneWalk + 1> MakeWalkReciprocals() {
  std::array<uint64_t, kLaneWalk + 1> table{};
  for (size_t n = 1; n < table.size(); ++n)
    table[n] = (uint64_t{1} << kRampShift) / n + 1;
  return table;
}
constexpr std::array<uint64_t, kLaneWalk + 1> kWalkReciprocals = MakeWalkReciprocals();

uint64_t WalkReciprocal(int32_t n) {
  return n <= kLaneWalk ? kWalkReciprocals[static_cast<size_t>(n)]
                        : (uint64_t{1} << kRampShift) / static_cast<uint64_t>(n) + 1;
}

#if defined(__SSE2__)
// The three channels of a walk of at most kLaneWalk steps side by side in one
// vector, blue, green, red and an idle lane, each a 32-bit lane holding A * M
// with M = 2^24 div n + 1 (as ShortRamp, 24 bits below the colour). The bound
// that makes A * M div 2^24 exact, 255 n^2 < 2^24, holds up to n = 256, and
// there 255 n M stays below 2^32. A point's colour is three vector steps away
// and is added with one saturating byte add, so no clamp table is read.
constexpr int32_t kLaneShift = 24;
static_assert(255LL * kLaneWalk * kLaneWalk < (1LL << kLaneShift));
static_assert(255LL * kLaneWalk * ((1LL << kLaneShift) / kLaneWalk + 1) < (1LL << 32));

struct LaneRamps {
  __m128i Scaled, Step;

  void Advance() { Scaled = _mm_add_epi32(Scaled, Step); }
  // The colour in the low four bytes: blue, green, red, 0.
  __m128i Colour() const {
    const __m128i values = _mm_srli_epi32(Scaled, kLaneShift);
    const __m128i words = _mm_packs_epi32(values, values);
    return _mm_packus_epi16(words, words);
  }
};

// 2^24 div n is 2^40 div n with its low 16 bits dropped.
LaneRamps MakeLaneRamps(const uint8_t (&from)[3], const uint8_t (&to)[3], int32_t n,
                        uint64_t reciprocal) {
  const auto m = static_cast<uint32_t>(((reciprocal - 1) >> (kRampShift - kLaneShift)) + 1);
  const auto start = [&](int32_t c) {
    return static_cast<int32_t>(uint32_t{from[c]} * static_cast<uint32_t>(n) * m);
  };
  // A falling channel's step wraps around 2^32, and so does each sum, as in ShortRamp.
  const auto rise = [&](int32_t c) {
    return static_cast<int32_t>(static_cast<uint32_t>(int32_t{to[c]} - int32_t{from[c]}) * m);
  };
  return {_mm_setr_epi32(start(2), start(1), start(0), 0),
          _mm_setr_epi32(rise(2), rise(1), rise(0), 0)};
}

// A pixel and the byte after it as one word. Only a steep walk (each point a
// row below or above the last) takes the word: the fourth byte goes back as
// it was read, and no point reads across the store of the one before.
template <bool kAdditive, bool kWholeWord>
void BlendPixel(uint8_t* p, const int32_t*, const LaneRamps& c) {
  const __m128i colour = c.Colour();
  if constexpr (kWholeWord) {
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    const __m128i under = _mm_cvtsi32_si128(static_cast<int32_t>(word));
    const __m128i kept = _mm_cvtsi32_si128(static_cast<int32_t>(0xFF000000u));
    const __m128i drawn =
        kAdditive ? _mm_adds_epu8(under, colour) : _mm_or_si128(_mm_and_si128(under, kept), colour);
    word = static_cast<uint32_t>(_mm_cvtsi128_si32(drawn));
    std::memcpy(p, &word, sizeof word);
    return;
  }
  // Otherwise the three bytes go through as a two-byte and a one-byte access,
  // so a point three bytes on never reads across a store still in flight.
  uint32_t bytes = 0;
  if constexpr (kAdditive) {
    uint16_t low;
    std::memcpy(&low, p, sizeof low);
    const uint32_t under = uint32_t{low} | uint32_t{p[2]} << 16;
    bytes = static_cast<uint32_t>(
        _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int32_t>(under)), colour)));
  } else {
    bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(colour));
  }
  const auto low = static_cast<uint16_t>(bytes);
  std::memcpy(p, &low, sizeof low);
  p[2] = static_cast<uint8_t>(bytes >> 16);
}
#endif

// A short walk as the game steps it: the major coordinate moves every point,
// the minor one once the error passes the major length.
struct ShortWalk {
  int32_t Major, Minor;                  // lengths along the two axes
  int32_t MajorStepX, MajorStepY;        // one of them 0
  int32_t MinorStepX, MinorStepY;        // one of them 0
  int32_t FirstX, FirstY, LastX, LastY;  // the first and last points drawn
};

// The first point is one major step past the start with the minor coordinate
// unmoved (the error, at most the major length, does not pass it yet); the
// last lies one major step past the end, the minor coordinate having moved
// its whole length. Both coordinates move one way only, so every point lies
// in the box these two span.
ShortWalk MakeShortWalk(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t dx = x1 > x0 ? x1 - x0 : x0 - x1;
  const int32_t dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const int32_t stepX = x1 < x0 ? -1 : 1;
  const int32_t stepY = y1 < y0 ? -1 : 1;
  ShortWalk w{};
  if (dx > dy) {
    w = {dx, dy, stepX, 0, 0, stepY, x0 + stepX, y0, x1 + stepX, y1};
  } else {
    w = {dy, dx, 0, stepY, stepX, 0, x0, y0 + stepY, x1, y1 + stepY};
  }
  return w;
}

bool OnScreen32(int32_t x, int32_t y) {
  return static_cast<uint32_t>(x) < static_cast<uint32_t>(kScreenWidth) &&
         static_cast<uint32_t>(y) < static_cast<uint32_t>(kScreenHeight);
}

// How far the minor coordinate has moved at each point. After k major steps
// (the first point is k = 1) it has moved (k * minor - 1) div major times, or
// not at all while minor is 0: the error stepping, solved. Like ShortRamp it is
// kept multiplied by M = 2^40 div major + 1, so a point costs an addition and
// no point waits on the comparison of the one before. With the numerator at
// most (major + 1) * major, the product is exact while (major + 1) * major^2 < 2^40.
struct MinorMoves {
  uint64_t Scaled, Step;

  int32_t Count() const { return static_cast<int32_t>(Scaled >> kRampShift); }
  void Advance() { Scaled += Step; }
};
static_assert((2LL * kNearScreen + 1) * (2 * kNearScreen) * (2 * kNearScreen) <
              (1LL << kRampShift));

MinorMoves MakeMinorMoves(const ShortWalk& w, uint64_t reciprocal) {
  if (w.Minor == 0) return {0, 0};
  const auto minor = static_cast<uint64_t>(w.Minor);
  return {(minor - 1) * reciprocal, minor * reciprocal};
}

// Every point on screen: walk a byte offset through the picture, no checks.
template <bool kAdditive, bool kWholeWord, typename Ramps>
void WalkShortInside(RenderState& r, const ShortWalk& w, MinorMoves moves, Ramps c) {
  const int32_t* clamp = r.ClampTable.data() + 256;
  const ptrdiff_t majorBytes = w.MajorStepX * kPixelBytes + w.MajorStepY * kScreenRowBytes;
  const ptrdiff_t minorBytes = w.MinorStepX * kPixelBytes + w.MinorStepY * kScreenRowBytes;
  uint8_t* along = ScreenAt(r, w.FirstX, w.FirstY);  // the point with no minor moves
  for (int32_t left = w.Major;; --left) {
    BlendPixel<kAdditive, kWholeWord>(along + moves.Count() * minorBytes, clamp, c);
    if (left == 0) return;
    c.Advance();
    moves.Advance();
    along += majorBytes;
  }
}

// Some points off screen: the same walk in coordinates. Both coordinates move
// one way only, so the points on screen are one unbroken stretch of the walk:
// pass over the points before it, draw, and stop at the first point after it.
template <bool kAdditive, typename Ramps>
void WalkShortClipped(RenderState& r, const ShortWalk& w, MinorMoves moves, Ramps c) {
  const int32_t* clamp = r.ClampTable.data() + 256;
  int32_t alongX = w.FirstX, alongY = w.FirstY;
  bool reached = false;
  for (int32_t left = w.Major;; --left) {
    const int32_t x = alongX + moves.Count() * w.MinorStepX;
    const int32_t y = alongY + moves.Count() * w.MinorStepY;
    if (OnScreen32(x, y)) {
      BlendPixel<kAdditive, false>(ScreenAt(r, x, y), clamp, c);
      reached = true;
    } else if (reached) {
      return;
    }
    if (left == 0) return;
    c.Advance();
    moves.Advance();
    alongX += w.MajorStepX;
    alongY += w.MajorStepY;
  }
}

template <bool kAdditive, typename Ramps>
void WalkShortGradient(RenderState& r, const ShortWalk& w, const MinorMoves& moves,
                       const Ramps& c) {
  if (OnScreen32(w.FirstX, w.FirstY) && OnScreen32(w.LastX, w.LastY)) {
    // The word of the picture's last pixel would reach past the picture.
    const bool reachesLastPixel = std::max(w.FirstX, w.LastX) == kScreenWidth - 1 &&
                                  std::max(w.FirstY, w.LastY) == kScreenHeight - 1;
    if (w.MajorStepY != 0 && !reachesLastPixel) {
      WalkShortInside<kAdditive, true>(r, w, moves, c);
    } else {
      WalkShortInside<kAdditive, false>(r, w, moves, c);
    }
  } else {
    WalkShortClipped<kAdditive>(r, w, moves, c);
  }
}

template <typename Ramps>
void WalkShortGradient(RenderState& r, const ShortWalk& w, const MinorMoves& moves, const Ramps& c,
                       bool additive) {
  if (additive) {
    WalkShortGradient<true>(r, w, moves, c);
  } else {
    WalkShortGradient<false>(r, w, moves, c);
  }
}

// The particle streaks: short lines near the screen, walked in 32-bit steps
// with the same stepping as WalkLine.
void DrawShortGradientLine(RenderState& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                           const uint8_t (&from)[3], const uint8_t (&to)[3], bool additive) {
  const ShortWalk w = MakeShortWalk(x0, y0, x1, y1);
  const uint64_t reciprocal = WalkReciprocal(w.Major);
  const MinorMoves moves = MakeMinorMoves(w, reciprocal);
#if defined(__SSE2__)
  if (w.Major <= kLaneWalk) {
    WalkShortGradient(r, w, moves, MakeLaneRamps(from, to, w.Major, reciprocal), additive);
    return;
  }
#endif
  const ShortRamps c{MakeShortRamp(from[0], to[0], w.Major, reciprocal),
                     MakeShortRamp(from[1], to[1], w.Major, reciprocal),
                     MakeShortRamp(from[2], to[2], w.Major, reciprocal)};
  WalkShortGradient(r, w, moves, c, additive);
}

}  // namespace

void DrawGradientLine(RenderState& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r0,
                      int32_t g0, int32_t b0, int32_t r1, int32_t g1, int32_t b1, bool additive) {
  if (x0 == x1 && y0 == y1) return;
  if (NearScreen(x0) && NearScreen(y0) && NearScreen(x1) && NearScreen(y1)) {
    const uint8_t from[3] = {ColourByte(r0), ColourByte(g0), ColourByte(b0)};
    const uint8_t to[3] = {ColourByte(r1), ColourByte(g1), ColourByte(b1)};
    DrawShortGradientLine(r, x0, y0, x1, y1, from, to, additive);
    return;
  }
  const int64_t dx = std::abs(int64_t{x1} - x0);
  const int64_t dy = std::abs(int64_t{y1} - y0);
  const int64_t n = std::max(dx, dy);  // the major length: the ends get exactly their colours
  ChannelRamp red(ColourByte(r0), ColourByte(r1), n);
  ChannelRamp green(ColourByte(g0), ColourByte(g1), n);
  ChannelRamp blue(ColourByte(b0), ColourByte(b1), n);
  int64_t next = 0;  // the point the ramps stand at
  WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y, int64_t i) {
    if (i != next) {  // the walk jumped over points off screen
      red.SeekTo(i);
      green.SeekTo(i);
      blue.SeekTo(i);
    }
    next = i + 1;
    PlotPixel(r, x, y, red.Value(), green.Value(), blue.Value(), additive);
    red.Advance();
    green.Advance();
    blue.Advance();
  });
}

}  // namespace voq::render
