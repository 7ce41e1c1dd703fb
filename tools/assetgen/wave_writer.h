// RIFF WAVE files of 8-bit unsigned PCM, the format of every built-in sound.
#pragma once

#include <cstdint>
#include <vector>

#include "assetgen/byte_writer.h"

namespace voq::assetgen {

struct PcmWave {
  int Channels = 1;
  int Rate = 8000;
  std::vector<uint8_t> Samples;  // interleaved, 128 is silence
};

Bytes EncodeWave(const PcmWave& wave);

}  // namespace voq::assetgen
