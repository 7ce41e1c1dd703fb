// Frames for a driver whose clock ticks at the display's rate (a page's
// animation callback): the time since the last callback is owed to the game
// in whole 20 ms frames. What is left over carries on, so the game runs at 50
// frames per second on a 60, 75 or 144 Hz display without drifting. After a
// gap (the tab was hidden, the machine stalled) the debt is written off: one
// frame, never a burst to catch up.
#pragma once

#include <cstdint>

#include "loop/pacing.h"

namespace voq::loop {

// A gap longer than this is a stop, not a slow display.
inline constexpr uint64_t kFixedStepGapMicros = 100000;
// The most frames one callback runs: a late callback at 30 Hz needs two.
inline constexpr int32_t kFixedStepMaxFrames = 2;

struct FixedStepClock {
  bool Started = false;
  uint64_t LastMicros = 0;  // the time of the callback before
  uint64_t OwedMicros = 0;  // time not yet run as frames, below one period after a callback
};

// How many frames to run at a callback at nowMicros.
int32_t TakeDueFrames(FixedStepClock& clock, uint64_t nowMicros,
                      uint64_t period = kFramePeriodMicros);

}  // namespace voq::loop
