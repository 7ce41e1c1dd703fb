#include "loop/fixed_step.h"

namespace voq::loop {

int32_t TakeDueFrames(FixedStepClock& clock, uint64_t nowMicros, uint64_t period) {
  const bool restart = !clock.Started || nowMicros < clock.LastMicros ||
                       nowMicros - clock.LastMicros > kFixedStepGapMicros;
  if (restart) {
    // Half a period in hand: a callback a little early or late then still
    // runs one frame, rather than none now and two at the next.
    clock = {true, nowMicros, period / 2};
    return 1;
  }
  clock.OwedMicros += nowMicros - clock.LastMicros;
  clock.LastMicros = nowMicros;
  uint64_t due = clock.OwedMicros / period;
  clock.OwedMicros -= due * period;
  if (due > static_cast<uint64_t>(kFixedStepMaxFrames)) due = kFixedStepMaxFrames;
  return static_cast<int32_t>(due);
}

}  // namespace voq::loop
