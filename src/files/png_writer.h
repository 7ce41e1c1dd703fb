// Screenshots as PNG files, written with libpng.
#pragma once

#include <cstdint>
#include <string>

namespace voq::files {

// Writes rgb (width x height, R G B) as a PNG file; false on any failure,
// with "voq: FILE: reason" in error (see OutputFile for what is removed).
bool WritePng(const std::string& path, const uint8_t* rgb, int32_t width, int32_t height,
              std::string& error);

}  // namespace voq::files
