// Sound requests by number. Every other part of the game makes sound only
// through these two.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::shell {

inline constexpr int32_t kSfxCount = 11;
inline constexpr int32_t kSfxStopAll = -9;  // any index outside 0..99 stops the effects

// 0..10 start that effect on top of whatever sounds; below 0 or above 99 stop all effects.
void PlaySfx(Run& run, int32_t index);

// <= 0 stop; 1..7 boss music (file, else the built-in track by the fallback rule);
// 8 the ending file; 9 the title jingle once; 10 the ranking loop.
void PlayMusic(Run& run, int32_t number);

}  // namespace voq::shell
