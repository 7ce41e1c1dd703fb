#include "assetgen/bmp_writer.h"

namespace voq::assetgen {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dpi

}  // namespace

Bytes EncodeBmp(const Bytes& pixels, int width, int height) {
  const uint32_t rowBytes = static_cast<uint32_t>(width) * 3;
  const uint32_t stride = (rowBytes + 3u) & ~3u;
  const uint32_t imageSize = stride * static_cast<uint32_t>(height);
  Bytes out;
  PutText(out, "BM");
  PutLe32(out, kFileHeaderSize + kInfoHeaderSize + imageSize);
  PutLe32(out, 0);
  PutLe32(out, kFileHeaderSize + kInfoHeaderSize);
  PutLe32(out, kInfoHeaderSize);
  PutLe32(out, static_cast<uint32_t>(width));
  PutLe32(out, static_cast<uint32_t>(height));  // positive: stored bottom-up
  PutLe16(out, 1);
  PutLe16(out, 24);
  PutLe32(out, 0);  // uncompressed
  PutLe32(out, imageSize);
  PutLe32(out, kPixelsPerMetre);
  PutLe32(out, kPixelsPerMetre);
  PutLe32(out, 0);
  PutLe32(out, 0);
  for (int y = 0; y < height; ++y) {
    const auto* row = pixels.data() + static_cast<size_t>(y) * rowBytes;
    out.insert(out.end(), row, row + rowBytes);
    out.insert(out.end(), stride - rowBytes, 0);
  }
  return out;
}

}  // namespace voq::assetgen
