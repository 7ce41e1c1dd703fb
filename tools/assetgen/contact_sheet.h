// A review picture of the sprite sheet: upright, enlarged, every entry
// outlined and numbered, transparent pixels shown as a dark checkerboard.
#pragma once

#include "assetgen/image.h"

namespace voq::assetgen {

inline constexpr int kContactScale = 4;

Image DrawContactSheet(const Image& sheet);

}  // namespace voq::assetgen
