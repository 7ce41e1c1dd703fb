// The window's logical picture: the 480x413 client area with the playfield at
// (80, 40) on navy. Screenshots are always this picture.
#pragma once

#include <array>
#include <cstdint>
#include "window/client_area.h"

namespace voq::window {

inline constexpr int32_t kPictureBytes = kClientWidth * kClientHeight * 3;

// R, G, B bytes, rows top-down.
using WindowPicture = std::array<uint8_t, kPictureBytes>;

// Composes the client area from a BackBuffer (B, G, R bytes, 320x320).
void ComposeWindowPicture(const uint8_t* backBuffer, WindowPicture& out);

}  // namespace voq::window
