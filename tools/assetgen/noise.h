// Smooth deterministic noise for the fire and glow pictures.
#pragma once

#include <cstdint>

namespace voq::assetgen {

// Value noise in 0..1, smooth between integer lattice points.
double ValueNoise(double x, double y, uint32_t seed);
// Several octaves of value noise, 0..1.
double FractalNoise(double x, double y, uint32_t seed, int octaves);

}  // namespace voq::assetgen
