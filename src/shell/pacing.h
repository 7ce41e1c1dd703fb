// Frame pacing: a fixed 20 ms period measured on a monotonic clock. The next
// frame starts at the previous deadline, so the rate holds at 50 per second
// instead of drifting; a frame that overruns is neither skipped nor doubled,
// and the deadline is re-based so no burst of catch-up frames follows.
#pragma once

#include <cstdint>

namespace voq::shell {

inline constexpr uint64_t kFramePeriodMicros = 20000;

struct PaceDecision {
  uint64_t WakeAt;          // sleep until this time (no sleep when it is not in the future)
  uint64_t NextFrameStart;  // the start the following frame is measured from
};

// frameStart: when this frame's period began; now: the time after its work.
constexpr PaceDecision DecidePacing(uint64_t frameStart, uint64_t now,
                                    uint64_t period = kFramePeriodMicros) {
  const uint64_t deadline = frameStart + period;
  if (now >= deadline) return {now, now};
  return {deadline, deadline};
}

}  // namespace voq::shell
