#include "audio/wave_format.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace voq::audio {

namespace {

constexpr uint64_t kRiffHeaderBytes = 12;  // "RIFF", size, "WAVE"
constexpr uint64_t kChunkHeaderBytes = 8;  // id, size
constexpr uint32_t kMinFmtBytes = 16;
// A real file has a handful of chunks; a long run of empty ones is garbage,
// and walking it must not take forever.
constexpr int kMaxChunks = 1024;
constexpr uint16_t kMaxChannels = 8;
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 384000;
constexpr uint16_t kMaxBits = 64;

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadExactly(const WaveReader& read, uint64_t offset, uint8_t* out, size_t n) {
  return read(offset, out, n) == n;
}

bool ParseFmt(const uint8_t* p, WaveFormat& out) {
  out.FormatTag = Le16(p);
  out.Channels = Le16(p + 2);
  out.Rate = Le32(p + 4);
  out.BlockAlign = Le16(p + 12);
  out.BitsPerSample = Le16(p + 14);
  return out.Channels >= 1 && out.Channels <= kMaxChannels && out.Rate >= kMinRate &&
         out.Rate <= kMaxRate && out.BitsPerSample >= 1 && out.BitsPerSample <= kMaxBits &&
         out.BlockAlign >= 1;
}

}  // namespace

bool ParseWave(uint64_t fileSize, const WaveReader& read, WaveFormat& out) {
  out = WaveFormat{};
  std::array<uint8_t, kRiffHeaderBytes> riff{};
  if (fileSize < kRiffHeaderBytes || !ReadExactly(read, 0, riff.data(), riff.size())) return false;
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  bool haveFmt = false, haveData = false;
  uint64_t at = kRiffHeaderBytes;
  for (int chunks = 0; at + kChunkHeaderBytes <= fileSize; ++chunks) {
    if (chunks == kMaxChunks) return false;
    std::array<uint8_t, kChunkHeaderBytes> header{};
    if (!ReadExactly(read, at, header.data(), header.size())) return false;
    const uint32_t size = Le32(header.data() + 4);
    const uint64_t body = at + kChunkHeaderBytes;
    if (std::memcmp(header.data(), "data", 4) == 0) {
      // Samples come after the format; a data chunk cut short keeps what it has.
      if (!haveFmt || haveData) return false;
      haveData = true;
      out.DataOffset = body;
      out.DeclaredDataBytes = size;
      out.DataBytes = std::min<uint64_t>(size, fileSize - body);
    } else if (body + size > fileSize) {
      return false;
    } else if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      std::array<uint8_t, kMinFmtBytes> fmt{};
      if (haveFmt || size < kMinFmtBytes || !ReadExactly(read, body, fmt.data(), fmt.size()) ||
          !ParseFmt(fmt.data(), out)) {
        return false;
      }
      haveFmt = true;
    }
    at = body + size + (size & 1u);  // chunks are padded to an even length
  }
  return haveData && out.DataBytes >= out.BlockAlign;
}

bool ParseWave(const uint8_t* bytes, size_t size, WaveFormat& out) {
  const WaveReader read = [bytes, size](uint64_t offset, uint8_t* dst, size_t n) -> size_t {
    if (bytes == nullptr || offset >= size) return 0;
    const size_t count = std::min<size_t>(n, size - static_cast<size_t>(offset));
    std::memcpy(dst, bytes + offset, count);
    return count;
  };
  return ParseWave(size, read, out);
}

}  // namespace voq::audio
