// Stretched sheet rows put together sixteen bytes at a time. Each 16-byte
// block of a stretched row holds bytes of a few neighbouring source pixels,
// so it comes out of the 16 sheet bytes at one offset by one byte shuffle.
// The shuffles are planned once per copy, from the source offsets of its
// columns, and serve every row of it; a row is then picked and added to the
// screen rows that show it without ever being written out.
#pragma once

#include <array>
#include <cstdint>

#include "render/render_state.h"

namespace voq::render {

inline constexpr int32_t kPickBlockBytes = 16;
inline constexpr int32_t kMostPickBlocks = kScreenRowBytes / kPickBlockBytes + 1;

// Blocks 0 .. Whole - 1 lie end to end from the stretched row's first byte.
// When the row is not a whole number of blocks, entry Whole is one more that
// ends at the row's last byte, overlapping the one before it.
struct PickPlan {
  int32_t Bytes;  // of the stretched row
  int32_t Whole;
  bool Tail;
  std::array<int32_t, kMostPickBlocks> From;  // sheet-row offset of each block's 16 bytes
  std::array<std::array<uint8_t, kPickBlockBytes>, kMostPickBlocks> Pick;  // 0..15 each
};

// Plans the blocks holding bytes [lo, hi) of the row of `columns` pixels
// whose source byte offsets in a sheet row are sourceOffset[0 ..], in rising
// order; AddPickedRows may then add any part of those bytes. False when it cannot be picked:
// the processor has no byte shuffle, the row is shorter than a block, or the
// columns lie too far apart for 16 bytes to hold a block's pixels (a picture
// shrunk well below its size). Every stretch of at most 1:1 can be picked.
bool PlanPicks(const int32_t* sourceOffset, int32_t columns, int32_t lo, int32_t hi,
               PickPlan& plan);

// Adds bytes [lo, hi) (within the planned ones) of the stretched row of sheetRow to `rows`
// screen rows, the first at dst, saturating at 255. A block reads up to 15
// bytes past its last pixel: sheetRow is any row of the sheet but its last.
void AddPickedRows(uint8_t* dst, const uint8_t* sheetRow, const PickPlan& plan, int32_t lo,
                   int32_t hi, int32_t rows);

}  // namespace voq::render
