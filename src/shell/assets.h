// The game's embedded assets, made by our own generator at build time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/platform.h"

namespace voq::assets {

struct Blob {
  const uint8_t* Data;
  size_t Size;
};

// 196608 bytes: the 256x256 sheet, B G R, rows in storage order (bottom-up image).
Blob SpriteSheetPixels();

// A complete RIFF WAVE file (8-bit unsigned PCM) for effect 0..10.
Blob SoundEffectWave(int32_t index);

// A complete RIFF WAVE file for one of the built-in music tracks.
Blob BuiltinMusicWave(shell::BuiltinMusic music);

}  // namespace voq::assets
