// One frame of the playfield: background, stars, particles, shots, enemies,
// effects, the HEB and the playfield's overlays.
#pragma once

namespace voq {
struct Run;
}

namespace voq::present {

void DrawPlayfield(Run& run);

}  // namespace voq::present
