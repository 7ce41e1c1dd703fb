// PNG files of upright RGB pictures, for review. The image data is stored
// uncompressed inside a valid zlib stream, so no compression library is needed.
#pragma once

#include "assetgen/byte_writer.h"
#include "assetgen/image.h"

namespace voq::assetgen {

Bytes EncodePng(const Image& image);
// 8-bit R, G, B, A pixels, rows top-down: pictures with soft edges.
Bytes EncodePngRgba(int width, int height, const Bytes& rgba);

}  // namespace voq::assetgen
