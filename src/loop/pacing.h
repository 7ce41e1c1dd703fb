// Frame pacing: a fixed 20 ms period measured on a monotonic clock. The next
// frame starts at the previous deadline, so the rate holds at 50 per second
// instead of drifting; a frame that overruns is neither skipped nor doubled,
// and the deadline is re-based so no burst of catch-up frames follows.
#pragma once

#include <cstdint>

namespace voq::loop {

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

// A reading of the monotonic clock the window sleeps on, as the kernel gives it.
struct MonotonicTime {
  int64_t Seconds = 0;
  int64_t Nanos = 0;  // 0..999,999,999
};

inline constexpr int64_t kNanosPerSecond = 1000000000;
inline constexpr int64_t kNanosPerMicro = 1000;

// The platform clock counts microseconds from origin; these carry its times to
// the kernel's and back, so a deadline becomes an absolute wake-up time.
constexpr MonotonicTime MonotonicAfter(MonotonicTime origin, uint64_t micros) {
  const int64_t nanos = origin.Nanos + static_cast<int64_t>(micros % 1000000) * kNanosPerMicro;
  return {origin.Seconds + static_cast<int64_t>(micros / 1000000) + nanos / kNanosPerSecond,
          nanos % kNanosPerSecond};
}

// Microseconds from origin to now, truncated; 0 for a now before origin.
constexpr uint64_t MicrosBetween(MonotonicTime origin, MonotonicTime now) {
  const int64_t nanos =
      (now.Seconds - origin.Seconds) * kNanosPerSecond + (now.Nanos - origin.Nanos);
  return nanos <= 0 ? 0 : static_cast<uint64_t>(nanos / kNanosPerMicro);
}

}  // namespace voq::loop
