// The game's embedded assets, made by our own generator at build time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/sound.h"

namespace voq::assets {

struct Blob {
  const uint8_t* Data;
  size_t Size;
};

// A small picture for the window system: R, G, B, A bytes, rows top-down, and
// the pixel that marks its position (the pointer's hot spot).
struct RgbaImage {
  const uint8_t* Pixels;
  int32_t Width;
  int32_t Height;
  int32_t HotX;
  int32_t HotY;
};

// 196608 bytes: the 256x256 sheet, B G R, rows in storage order (bottom-up image).
Blob SpriteSheetPixels();

// A complete RIFF WAVE file (8-bit unsigned PCM) for effect 0..10.
Blob SoundEffectWave(int32_t index);

// A complete RIFF WAVE file for one of the built-in music tracks.
Blob BuiltinMusicWave(base::BuiltinMusic music);

// The up-arrow pointer at its natural size (one pixel per playfield pixel; a
// scaled window scales it by the same factor). The hot spot is the arrow's tip.
RgbaImage CursorImage();

// The window's own font (the menus and notes the window draws; the game's
// frames use the sheet's font): kWindowFontCount characters from
// kWindowFontFirst on, eight row bytes each, the left column in bit 7, an
// 8x8 cell with the glyph in its top-left 7x7.
inline constexpr int32_t kWindowFontFirst = 32;
inline constexpr int32_t kWindowFontCount = 96;
inline constexpr int32_t kWindowGlyphSize = 8;
Blob WindowFontRows();

// The window icon, 64x64, drawn from the sheet's art.
RgbaImage WindowIcon();

}  // namespace voq::assets
