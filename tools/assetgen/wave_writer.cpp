#include "assetgen/wave_writer.h"

namespace voq::assetgen {

namespace {

constexpr uint32_t kFmtChunkSize = 16;
constexpr uint32_t kPcmFormat = 1;
constexpr uint32_t kBitsPerSample = 8;

}  // namespace

Bytes EncodeWave(const PcmWave& wave) {
  const auto dataSize = static_cast<uint32_t>(wave.Samples.size());
  const auto channels = static_cast<uint32_t>(wave.Channels);
  Bytes out;
  PutText(out, "RIFF");
  // An odd data chunk is followed by a pad byte, which the RIFF size counts.
  PutLe32(out, 4 + (8 + kFmtChunkSize) + (8 + dataSize + (dataSize & 1u)));
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  PutLe32(out, kFmtChunkSize);
  PutLe16(out, kPcmFormat);
  PutLe16(out, channels);
  PutLe32(out, static_cast<uint32_t>(wave.Rate));
  PutLe32(out, static_cast<uint32_t>(wave.Rate) * channels);  // bytes per second
  PutLe16(out, channels);                                     // bytes per sample frame
  PutLe16(out, kBitsPerSample);
  PutText(out, "data");
  PutLe32(out, dataSize);
  out.insert(out.end(), wave.Samples.begin(), wave.Samples.end());
  if (dataSize & 1u) out.push_back(0);
  return out;
}

}  // namespace voq::assetgen
