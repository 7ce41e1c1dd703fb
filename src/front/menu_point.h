// A point on a scene's menu row, in whole playfield pixels: where a player
// puts the pointer to pick the row.
#pragma once

#include <cstdint>

namespace voq::front {

struct MenuPoint {
  int32_t X, Y;
};

}  // namespace voq::front
