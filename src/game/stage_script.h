// The level: 811 entries of (kind, x, y, direction) read in order by the wave step.
#pragma once

#include <array>
#include <cstdint>

namespace voq::game {

inline constexpr int32_t kScriptEntries = 811;
inline constexpr int32_t kScriptValues = kScriptEntries * 4;  // 3244

// kind 1..12; x pixels 0..319; y pixels -160..0; direction in 256ths of a turn (x16 = Angle).
extern const std::array<int32_t, kScriptValues> StageScript;

}  // namespace voq::game
