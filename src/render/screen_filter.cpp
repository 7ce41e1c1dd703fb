#include "render/screen_filter.h"

#include <algorithm>
#include <cstring>

namespace voq::render {
namespace {

constexpr int32_t kPixelBytes = 3;
constexpr int32_t kRowBytes = kScreenWidth * kPixelBytes;

// The five bytes a neighbourhood filter sees around one byte: the same
// channel of the pixels before and after it in storage order (so rows wrap
// into each other) and one row above and below.
struct Neighbourhood {
  uint32_t Centre, Left, Right, Above, Below;
  // The left neighbour was only just computed: add it last.
  uint32_t Sum() const { return (Right + Above + Below) + Left; }
};

// Every kernel works on 32-bit unsigned sums; the byte stored is the low 8
// bits, so the subtractions of modes 65..67 wrap around on purpose (a black
// band turns white) and mode 68 wraps to 0 or 1 at the top.
struct Smear {  // mode 32
  static uint32_t Apply(int32_t, const Neighbourhood& n) {
    return (n.Centre + n.Centre / 2 + n.Left + n.Right) / 4;
  }
};
struct Blur {  // mode 64
  static uint32_t Apply(int32_t, const Neighbourhood& n) { return n.Sum() / 4; }
};
struct QuarterBlurWrap {  // mode 65
  static uint32_t Apply(int32_t, const Neighbourhood& n) { return (n.Sum() - 3u) / 16; }
};
struct DarkQuarterBlurWrap {  // mode 66
  static uint32_t Apply(int32_t, const Neighbourhood& n) { return (n.Sum() - 99u) / 16; }
};
struct BlurWrap {  // mode 67
  static uint32_t Apply(int32_t, const Neighbourhood& n) { return (n.Sum() - 1u) / 4; }
};
struct BrightBlurWrap {  // mode 68
  static uint32_t Apply(int32_t, const Neighbourhood& n) { return (n.Sum() + 11u) / 4; }
};
struct BlurLow7Bits {  // mode 70
  static uint32_t Apply(int32_t, const Neighbourhood& n) { return (n.Sum() / 4) & 0x7Fu; }
};
struct Fire {  // mode 133: blue dies fast, green slowly, red rises and spreads
  static uint32_t Apply(int32_t channel, const Neighbourhood& n) {
    switch (channel) {
      case 0:
        return n.Centre > 2 ? n.Centre - 2 : 0;
      case 1:
        return n.Centre - n.Centre / 4;
      default:
        return (2 * n.Centre + n.Above + n.Below) / 4;
    }
  }
};

// Reads a byte of the picture; a neighbour outside it reads as 0.
template <bool kEdge>
uint32_t ByteAt(const uint8_t* picture, int32_t i) {
  if constexpr (kEdge) {
    if (i < 0 || i >= kBackBufferBytes) return 0;
  }
  return picture[i];
}

// Filters one byte in place and returns what it stored, the left neighbour
// of the same channel in the next pixel.
template <typename Kernel, int32_t kChannel, bool kEdge>
uint32_t FilterByte(uint8_t* picture, int32_t i, uint32_t left) {
  const Neighbourhood n{picture[i], left, ByteAt<kEdge>(picture, i + kPixelBytes),
                        ByteAt<kEdge>(picture, i - kRowBytes),
                        ByteAt<kEdge>(picture, i + kRowBytes)};
  const auto v = static_cast<uint8_t>(Kernel::Apply(kChannel, n));
  picture[i] = v;
  return v;
}

// Filters pixels first .. end - 1 in storage order, blue, green, red in turn,
// each result written back at once: the left and upper neighbours a byte sees
// are already filtered, the right and lower ones are not. The left values are
// carried from one pixel to the next instead of being read back, which keeps
// the pass from waiting on its own stores.
template <typename Kernel, bool kEdge>
void FilterRun(uint8_t* picture, int32_t first, int32_t end) {
  if (first >= end) return;
  const int32_t start = first * kPixelBytes;
  uint32_t blue = ByteAt<kEdge>(picture, start - 3);
  uint32_t green = ByteAt<kEdge>(picture, start - 2);
  uint32_t red = ByteAt<kEdge>(picture, start - 1);
  for (int32_t i = start; i < end * kPixelBytes; i += kPixelBytes) {
    blue = FilterByte<Kernel, 0, kEdge>(picture, i, blue);
    green = FilterByte<Kernel, 1, kEdge>(picture, i + 1, green);
    red = FilterByte<Kernel, 2, kEdge>(picture, i + 2, red);
  }
}

// A band starts one pixel into firstRow and runs rowCount whole rows in
// storage order, so it ends with the first pixel of the row after it. Only the
// first and last rows of the picture have neighbours outside it; the rows
// between take the unchecked path.
template <typename Kernel>
void FilterBand(uint8_t* picture, int32_t firstRow, int32_t rowCount) {
  const int64_t start = int64_t{firstRow} * kScreenWidth + 1;
  const int64_t stop = start + int64_t{rowCount} * kScreenWidth;
  const auto first = static_cast<int32_t>(std::clamp<int64_t>(start, 0, kScreenPixels));
  const auto end = static_cast<int32_t>(std::clamp<int64_t>(stop, 0, kScreenPixels));
  constexpr int32_t kInnerFirst = kScreenWidth;                // row 1
  constexpr int32_t kInnerEnd = kScreenPixels - kScreenWidth;  // row 319
  FilterRun<Kernel, true>(picture, first, std::min(end, kInnerFirst));
  FilterRun<Kernel, false>(picture, std::max(first, kInnerFirst), std::min(end, kInnerEnd));
  FilterRun<Kernel, true>(picture, std::max(first, kInnerEnd), end);
}

// The rows firstRow .. firstRow + rowCount - 1 that exist, as a byte range.
struct RowRange {
  int32_t FirstByte, EndByte;
};

RowRange ClipRows(int32_t firstRow, int32_t rowCount) {
  const int64_t top = std::clamp<int64_t>(firstRow, 0, kScreenHeight);
  const int64_t bottom = std::clamp<int64_t>(int64_t{firstRow} + rowCount, top, kScreenHeight);
  return {static_cast<int32_t>(top * kRowBytes), static_cast<int32_t>(bottom * kRowBytes)};
}

void HalvePicture(uint8_t* picture) {
  for (int32_t i = 0; i < kBackBufferBytes; ++i)
    picture[i] = picture[i] >> 1;
}

// The boss warning: blue and green halved, red inverted, so applying it twice
// gives the red channel back.
void FlashRows(uint8_t* picture, int32_t firstRow, int32_t rowCount) {
  const RowRange rows = ClipRows(firstRow, rowCount);
  for (int32_t i = rows.FirstByte; i < rows.EndByte; i += kPixelBytes) {
    picture[i + 0] = picture[i + 0] >> 1;
    picture[i + 1] = picture[i + 1] >> 1;
    picture[i + 2] = picture[i + 2] ^ 0xFF;
  }
}

void ClearRows(uint8_t* picture, int32_t firstRow, int32_t rowCount) {
  const RowRange rows = ClipRows(firstRow, rowCount);
  std::memset(picture + rows.FirstByte, 0, static_cast<size_t>(rows.EndByte - rows.FirstByte));
}

}  // namespace

void ApplyScreenFilter(RenderState& r, int32_t mode, int32_t firstRow, int32_t rowCount) {
  uint8_t* picture = r.BackBuffer.data();
  switch (mode) {
    case 1:
      return HalvePicture(picture);
    case 32:
      return FilterBand<Smear>(picture, firstRow, rowCount);
    case 64:
      return FilterBand<Blur>(picture, firstRow, rowCount);
    case 65:
      return FilterBand<QuarterBlurWrap>(picture, firstRow, rowCount);
    case 66:
      return FilterBand<DarkQuarterBlurWrap>(picture, firstRow, rowCount);
    case 67:
      return FilterBand<BlurWrap>(picture, firstRow, rowCount);
    case 68:
      return FilterBand<BrightBlurWrap>(picture, firstRow, rowCount);
    case 70:
      return FilterBand<BlurLow7Bits>(picture, firstRow, rowCount);
    case 81:
      return FlashRows(picture, firstRow, rowCount);
    case 99:
      return ClearRows(picture, firstRow, rowCount);
    case 133:
      return FilterBand<Fire>(picture, firstRow, rowCount);
    default:
      std::memset(picture, 0, kBackBufferBytes);  // mode 0 and every unused number
  }
}

}  // namespace voq::render
