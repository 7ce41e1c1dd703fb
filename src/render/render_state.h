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

// How the playfield's background is drawn: Trails halves last frame's
// picture, every other value clears it.
enum class BackgroundStyle : int32_t { Clear = 0, Trails = 1 };

// How particles are drawn, and whether they are spawned at all (not when Off).
enum class ParticleStyle : int32_t {
  Off = 0,
  Dots = 1,         // a dot with a trail of dots
  GlowDots = 2,     // the same, with a half-bright cross around the dot
  GlowStreaks = 3,  // a fading streak behind a dot with the cross
};

// How effect sprites are drawn: Additive adds them, scaled; every other
// value copies them masked at their natural size.
enum class SpriteStyle : int32_t { Masked = 0, Additive = 1 };

// Whole-picture transforms by their mode numbers. Clear and every number
// without a filter of its own clear the whole picture; the band filters work
// on rows firstRow and on.
enum class ScreenFilter : int32_t {
  Clear = 0,
  Halve = 1,   // every channel halved, which leaves trails
  Smear = 32,  // each pixel blended with its left and right
  Blur = 64,
  QuarterBlurWrap = 65,
  DarkQuarterBlurWrap = 66,
  BlurWrap = 67,
  BrightBlurWrap = 68,
  BlurLow7Bits = 70,
  Warning = 81,  // blue and green halved, red inverted
  ClearRows = 99,
  Fire = 133,
};

// Detail settings chosen on the title menu; every pass that draws or spawns
// optional eye candy reads them.
struct DisplaySettings {
  BackgroundStyle BackgroundMode;
  ParticleStyle ParticleMode;
  SpriteStyle SpriteMode;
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
inline constexpr int32_t kSpriteEntries = 57;  // the rectangles of render/sprite_rects.h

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
