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

struct RenderState {
  std::array<uint8_t, kBackBufferBytes> BackBuffer;  // 320x320, rows top-down, B G R
  std::array<uint8_t, kSheetBytes> SpriteSheet;      // 256x256, storage order, B G R
  std::array<uint8_t, kSheetPixels> SpriteMask;      // 0xFF where the sheet pixel is pure black
  // SpriteMask as runs of drawn pixels, and turned inside out and spread
  // over the three bytes of each pixel (0xFF where the pixel is drawn): the
  // masked copy moves the runs of a row that has few and selects the bytes of
  // one that has many, testing no pixel either way.
  OpaqueRuns SheetRuns;
  std::array<uint8_t, kSheetBytes> SpriteOpaqueBytes;
  std::array<int32_t, kClampTableSize> ClampTable;  // entry v + 256 holds v clamped to 0..255
  DisplaySettings Display;
};

static_assert(std::is_trivially_copyable_v<RenderState>);

}  // namespace voq::render
