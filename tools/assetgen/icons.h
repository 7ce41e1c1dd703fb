// The application icon for desktop menus and launchers: the boss warship on
// a starry navy badge, in every size an icon theme asks for.
#pragma once

#include <array>
#include <string>

#include "assetgen/image.h"
#include "assetgen/window_art.h"

namespace voq::assetgen {

// The hicolor theme's fixed sizes from 16 to 256 pixels.
inline constexpr std::array<int, 9> kIconSizes = {16, 22, 24, 32, 48, 64, 96, 128, 256};

// The icon at size x size pixels, with a soft round edge in its alpha.
RgbaPicture DrawAppIcon(const Image& sheet, int size);

// The name desktop entries and software centres look the icon up by.
inline constexpr const char* kIconName = "io.github.voq.Voq";

// Writes the icon theme's tree, DIR/<size>x<size>/apps/<kIconName>.png for
// every size of kIconSizes, making the folders it needs; false (with a
// message on stderr) on any failure.
bool WriteIcons(const std::string& dir, const Image& sheet);

}  // namespace voq::assetgen
