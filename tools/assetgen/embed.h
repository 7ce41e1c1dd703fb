// Writes the generated assets as a C++ source implementing assets/assets.h.
#pragma once

#include <array>
#include <string>

#include "assetgen/byte_writer.h"
#include "assetgen/window_art.h"

namespace voq::assetgen {

struct AssetSet {
  Bytes SheetPixels;              // B, G, R, storage order
  std::array<Bytes, 11> Effects;  // complete WAVE files
  std::array<Bytes, 3> Music;     // boss, title, ranking: complete WAVE files
  RgbaPicture Cursor;
  RgbaPicture Icon;
  Bytes WindowFont;  // window_font.h
};

bool WriteEmbeddedSource(const std::string& path, const AssetSet& assets);

}  // namespace voq::assetgen
