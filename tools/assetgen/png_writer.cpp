#include "assetgen/png_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace voq::assetgen {

namespace {

constexpr size_t kMaxStoredBlock = 65535;  // a stored deflate block holds at most this much
constexpr uint32_t kAdlerModulus = 65521;

std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i)
    c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const Bytes& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % kAdlerModulus;
    b = (b + a) % kAdlerModulus;
  }
  return (b << 16) | a;
}

void PutChunk(Bytes& out, const char* type, const Bytes& body) {
  PutBe32(out, static_cast<uint32_t>(body.size()));
  const size_t typeAt = out.size();
  PutText(out, type);
  out.insert(out.end(), body.begin(), body.end());
  PutBe32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

Bytes StoredZlib(const Bytes& raw) {
  Bytes z = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t n = std::min(kMaxStoredBlock, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    PutLe16(z, static_cast<uint32_t>(n));
    PutLe16(z, static_cast<uint32_t>(~n & 0xFFFFu));
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at),
             raw.begin() + static_cast<ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  PutBe32(z, Adler32(raw));
  return z;
}

// The PNG around rows already prefixed with their filter byte.
Bytes EncodeFilteredRows(int width, int height, uint8_t colourType, const Bytes& raw) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  PutBe32(header, static_cast<uint32_t>(width));
  PutBe32(header, static_cast<uint32_t>(height));
  // 8 bits a channel, deflate, no filter, no interlace
  header.insert(header.end(), {8, colourType, 0, 0, 0});
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", StoredZlib(raw));
  PutChunk(out, "IEND", {});
  return out;
}

constexpr uint8_t kColourRgb = 2;
constexpr uint8_t kColourRgba = 6;

}  // namespace

Bytes EncodePng(const Image& image) {
  Bytes raw;
  raw.reserve(static_cast<size_t>(image.Height()) * (1 + 3 * image.Width()));
  for (int y = 0; y < image.Height(); ++y) {
    raw.push_back(0);  // filter type: none
    for (int x = 0; x < image.Width(); ++x) {
      const Rgb c = image.At(x, y);
      raw.insert(raw.end(), {c.R, c.G, c.B});
    }
  }
  return EncodeFilteredRows(image.Width(), image.Height(), kColourRgb, raw);
}

Bytes EncodePngRgba(int width, int height, const Bytes& rgba) {
  const size_t stride = static_cast<size_t>(width) * 4;
  Bytes raw;
  raw.reserve(static_cast<size_t>(height) * (1 + stride));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter type: none
    const auto row = rgba.begin() + static_cast<ptrdiff_t>(y * stride);
    raw.insert(raw.end(), row, row + static_cast<ptrdiff_t>(stride));
  }
  return EncodeFilteredRows(width, height, kColourRgba, raw);
}

}  // namespace voq::assetgen
