/*
 * Counts microseconds from a monotonic reading taken at construction, and turns such a count back
 * into an absolute time to sleep until.
 */
#include "sdl/frame_clock.h"

#include <time.h>

#include <cerrno>

namespace voq::sdl {

namespace {

loop::MonotonicTime ReadMonotonicClock() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return {now.tv_sec, now.tv_nsec};
}

}  // namespace

FrameClock::FrameClock() : origin_(ReadMonotonicClock()) {}

uint64_t FrameClock::NowMicros() const {
  return loop::MicrosBetween(origin_, ReadMonotonicClock());
}

void FrameClock::SleepUntil(uint64_t micros) const {
  const loop::MonotonicTime wake = loop::MonotonicAfter(origin_, micros);
  const timespec deadline{static_cast<time_t>(wake.Seconds), static_cast<long>(wake.Nanos)};
  // A signal can end the sleep early; the deadline is absolute, so going back to sleep adds no
  // time.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

}  // namespace voq::sdl
