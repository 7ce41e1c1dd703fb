// The 256x256 sprite sheet, assembled from every picture and the font.
#pragma once

#include "assetgen/byte_writer.h"
#include "assetgen/image.h"

namespace voq::assetgen {

// The sheet in sheet coordinates: row 0 at the top, exactly as the game
// copies rows to the screen, so every sprite here is upright.
Image BuildSpriteSheet();

// The sheet's bytes as the game holds them: B, G, R per pixel, sheet row 0
// first. That is also the storage order of the bottom-up bitmap, so an image
// viewer shows the bitmap file upside down while the game shows it upright.
Bytes SheetPixelBytes(const Image& sheet);

}  // namespace voq::assetgen
