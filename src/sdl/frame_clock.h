// The window's clock: microseconds from when the platform was made, read
// from CLOCK_MONOTONIC, and an absolute sleep to such a time on the same
// clock, so a frame's deadline is a wake-up time the kernel keeps.
#pragma once

#include <cstdint>

#include "loop/pacing.h"

namespace voq::sdl {

class FrameClock {
 public:
  FrameClock();
  uint64_t NowMicros() const;
  // One absolute sleep to the deadline: no spin, and no drift from the time
  // spent between reading the clock and going to sleep.
  void SleepUntil(uint64_t micros) const;

 private:
  loop::MonotonicTime origin_;
};

}  // namespace voq::sdl
