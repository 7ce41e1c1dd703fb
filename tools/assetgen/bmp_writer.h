// The sprite sheet as a 24-bit Windows bitmap, for viewing or replacing it.
#pragma once

#include "assetgen/byte_writer.h"

namespace voq::assetgen {

// pixels: width x height B, G, R bytes in storage order (the first row is the
// bottom row of the stored bitmap). Rows are padded to four bytes.
Bytes EncodeBmp(const Bytes& pixels, int width, int height);

}  // namespace voq::assetgen
