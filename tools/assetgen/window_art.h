// Pictures for the window system: the pointer and the window icon.
#pragma once

#include <cstdint>
#include <vector>

#include "assetgen/image.h"

namespace voq::assetgen {

struct RgbaPicture {
  int Width = 0, Height = 0;
  int HotX = 0, HotY = 0;
  std::vector<uint8_t> Pixels;  // R, G, B, A; rows top-down
};

// The up-arrow pointer, hot spot at the tip.
RgbaPicture DrawCursor();
// 64x64: the boss warship over a starry navy badge, drawn from the sheet.
RgbaPicture DrawWindowIcon(const Image& sheet);

}  // namespace voq::assetgen
