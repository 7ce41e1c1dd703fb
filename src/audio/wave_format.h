// Reading the header of a RIFF WAVE file without trusting it: every chunk
// must lie inside the file, the format must be sane and some sound data must
// be present. The sound layer plays only files that pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace voq::audio {

inline constexpr uint16_t kWaveFormatPcm = 1;

struct WaveFormat {
  uint16_t FormatTag = 0;  // 1: integer PCM
  uint16_t Channels = 0;
  uint32_t Rate = 0;  // sample frames per second
  uint16_t BitsPerSample = 0;
  uint16_t BlockAlign = 0;         // bytes per sample frame
  uint64_t DataOffset = 0;         // where the samples start
  uint64_t DataBytes = 0;          // sample bytes present (a cut-short file counts what it has)
  uint64_t DeclaredDataBytes = 0;  // what the data chunk's header claims
};

// Reads up to n bytes at offset into out; returns how many it read.
using WaveReader = std::function<size_t(uint64_t offset, uint8_t* out, size_t n)>;

// fileSize is the real size of the file; read gives access to its bytes.
// False for anything that is not a playable WAVE file: too short, not RIFF
// WAVE, a chunk running past the end, a format chunk with impossible values,
// no data chunk or not a single whole sample frame of data.
bool ParseWave(uint64_t fileSize, const WaveReader& read, WaveFormat& out);
bool ParseWave(const uint8_t* bytes, size_t size, WaveFormat& out);

}  // namespace voq::audio
