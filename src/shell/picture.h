// The window's logical picture: the 480x413 client area with the playfield at
// (80, 40) on navy. Screenshots are always this picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace voq::shell {

inline constexpr int32_t kPictureWidth = 480;
inline constexpr int32_t kPictureHeight = 413;
inline constexpr int32_t kPictureBytes = kPictureWidth * kPictureHeight * 3;

// R, G, B bytes, rows top-down.
using WindowPicture = std::array<uint8_t, kPictureBytes>;

// Composes the client area from a BackBuffer (B, G, R bytes, 320x320).
void ComposeWindowPicture(const uint8_t* backBuffer, WindowPicture& out);

// Writes rgb (width x height, R G B) as a PNG file; false on any failure,
// with "voq: FILE: reason" in error (see OutputFile for what is removed).
bool WritePng(const std::string& path, const uint8_t* rgb, int32_t width, int32_t height,
              std::string& error);

}  // namespace voq::shell
