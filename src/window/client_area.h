// The window's client area, in logical pixels: 480x413 of navy with the
// 320x320 playfield at (80, 40). Every size and position of the window, its
// pointer and its screenshots is measured from here.
#pragma once

#include <cstdint>

namespace voq::window {

inline constexpr int32_t kClientWidth = 480;
inline constexpr int32_t kClientHeight = 413;
inline constexpr int32_t kPlayfieldLeft = 80;
inline constexpr int32_t kPlayfieldTop = 40;

// The game reads the pointer as the top-left of the 16x16 cell it centres:
// the playfield's origin plus 8 pixels on each axis.
inline constexpr int32_t kPointerCellCentre = 8;
inline constexpr int32_t kPointerOffsetX = kPlayfieldLeft + kPointerCellCentre;
inline constexpr int32_t kPointerOffsetY = kPlayfieldTop + kPointerCellCentre;

}  // namespace voq::window
