// PNG files of upright RGB pictures, for review. The image data is stored
// uncompressed inside a valid zlib stream, so no compression library is needed.
#pragma once

#include "assetgen/byte_writer.h"
#include "assetgen/image.h"

namespace voq::assetgen {

Bytes EncodePng(const Image& image);

}  // namespace voq::assetgen
