// A replay in a window: shown from its game on (what comes before runs
// unseen), paced as the game is, and at the player's command run fast,
// jumped back or forward, or started again; each jump reaches its frame
// exactly from the nearest copy a seeker keeps, and the music follows.
#pragma once

#include <cstdint>

#include "loop/main_loop.h"
#include "loop/platform.h"
#include "replay/input_log.h"

namespace voq {
struct Run;
}

namespace voq::app {

// Plays run, attached to platform, until it ends (its hooks close it at the
// replay's last frame, or the player does). The game's first frame is first;
// last is the replay's last. hooks apply the log's input and whatever the
// caller adds around a frame.
void WatchReplayInWindow(Run& run, loop::Platform& platform, replay::InputReplay& replay,
                         int64_t first, int64_t last, loop::LoopHooks& hooks);

}  // namespace voq::app
