// The renderer's state: the frame buffer, the sprite sheet with its masks, the
// saturation table and the display settings every drawing pass consults.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

namespace voq::render {

inline constexpr int32_t kScreenWidth = 320;
inline constexpr int32_t kScreenHeight = 320;
inline constexpr int32_t kScreenPixels = kScreenWidth * kScreenHeight;
inline constexpr int32_t kPixelBytes = 3;  // blue, green, red
inline constexpr int32_t kScreenRowBytes = kScreenWidth * kPixelBytes;
inline constexpr int32_t kBackBufferBytes = kScreenPixels * kPixelBytes;
inline constexpr int32_t kSheetWidth = 256;
inline constexpr int32_t kSheetHeight = 256;
inline constexpr int32_t kSheetBytes = kSheetWidth * kSheetHeight * kPixelBytes;
inline constexpr int32_t kSheetPixels = kSheetWidth * kSheetHeight;
inline constexpr int32_t kClampTableSize = 768;  // channel + delta + 256, delta in -256..511
inline constexpr uint8_t kMaskTransparent = 0xFF;
inline constexpr uint8_t kMaskOpaque = 0x00;

// Detail settings chosen on the title menu; every pass that draws or spawns
// optional eye candy reads them.
struct DisplaySettings {
  int32_t BackgroundMode;  // 1: trails (halve the playfield each frame), else clear
  int32_t ParticleMode;    // 0 off, 1 dots, 2 dots with glow cross, 3 streaks with glow cross
  int32_t SpriteMode;      // 1: additive scalable effects, else masked at natural size
  int32_t TrailSetting;    // base number for particle trail lengths
  int32_t ParticleAmount;  // particle count factor for bursts and trails, 0..8
};

// The drawn pixels of each sheet row as runs of columns, left to right. The
// sheet is fixed after start-up, and so are these. Drawn and see-through
// pixels at most alternate, so a row holds at most half its width in runs.
inline constexpr int32_t kMaxRowRuns = kSheetWidth / 2;
inline constexpr int32_t kRunBlockColumns = 16;  // sprites start on these boundaries
inline constexpr int32_t kRunBlocks = kSheetWidth / kRunBlockColumns;

struct OpaqueRun {
  uint8_t First, Last;  // columns, both drawn
};

struct OpaqueRuns {
  std::array<std::array<OpaqueRun, kMaxRowRuns>, kSheetHeight> Runs;
  std::array<uint8_t, kSheetHeight> Count;
  // Per row and block of kRunBlockColumns columns, the first run that ends
  // at or after the block's first column (Count when none does), so a copy
  // starting anywhere finds its first run in a step or two.
  std::array<std::array<uint8_t, kRunBlocks>, kSheetHeight> FirstFromBlock;
};

// A row stretch that averages fewer columns than this to a run (with its
// gap) has its bytes selected by the mask instead of moved run by run: one
// vector step then does what would take several short moves.
inline constexpr int32_t kColumnsPerRunToMove = 8;

// The drawn runs of each sprite entry, row by row and in place within its
// rectangle, for drawing an entry that lies wholly on screen: a list to copy
// with no clipping and no look-up per row. An entry is listed only when
// IndexSpriteMask has run since the sheet last changed, its runs are long
// enough to move (see kColumnsPerRunToMove) and they fit the table; any
// other draws by the sheet's rows.
struct SpriteRun {
  uint8_t Row, Column, Pixels;  // entries are at most 160 rows and 96 columns
};
inline constexpr int32_t kMaxSpriteRuns = 8192;
inline constexpr int32_t kSpriteEntries = 57;  // the sprite table's, render/sprite_rects.h

struct SpriteEntryRuns {
  std::array<SpriteRun, kMaxSpriteRuns> Runs;
  std::array<uint16_t, kSpriteEntries + 1> Begin;  // entry e's runs: Begin[e] .. Begin[e + 1]
  std::array<bool, kSpriteEntries> Listed;
};

struct RenderState {
  std::array<uint8_t, kBackBufferBytes> BackBuffer;  // 320x320, rows top-down, B G R
  std::array<uint8_t, kSheetBytes> SpriteSheet;      // 256x256, storage order, B G R
  std::array<uint8_t, kSheetPixels> SpriteMask;      // 0xFF where the sheet pixel is pure black
  // SpriteMask as runs of drawn pixels, and turned inside out and spread
  // over the three bytes of each pixel (0xFF where the pixel is drawn): the
  // masked copy moves the runs of a row that has few and selects the bytes of
  // one that has many, testing no pixel either way.
  OpaqueRuns SheetRuns;
  SpriteEntryRuns EntryRuns;
  std::array<uint8_t, kSheetBytes> SpriteOpaqueBytes;
  std::array<int32_t, kClampTableSize> ClampTable;  // entry v + 256 holds v clamped to 0..255
  DisplaySettings Display;
};

static_assert(std::is_trivially_copyable_v<RenderState>);

}  // namespace voq::render
