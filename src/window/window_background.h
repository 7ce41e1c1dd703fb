// The navy the window shows around the playfield, and screenshots with it.
#pragma once

#include <cstdint>

namespace voq::window {

inline constexpr uint8_t kNavyR = 0;
inline constexpr uint8_t kNavyG = 0;
inline constexpr uint8_t kNavyB = 128;

}  // namespace voq::window
