// One button or key as the frames see it. The game samples its input once a
// frame, so a click quicker than a frame (a touchpad's tap, an assistive
// tool's press and release with no gap) would fall between two samples and
// be lost. The latch lets what the game sees change at most once a period:
// a press released before the next sample still reaches that frame as held
// and is released on the frame after, and a release and press again inside
// one period shows as one frame released, then held.
#pragma once

namespace voq::loop {

class HeldLatch {
 public:
  // The control went down or up; returns what the game sees now.
  constexpr bool Set(bool held) {
    wanted_ = held;
    if (!changed_ && held != shown_) {
      shown_ = held;
      changed_ = true;
    }
    return shown_;
  }

  // The frame has taken its sample: a change held back takes effect now.
  constexpr bool NextPeriod() {
    changed_ = false;
    return Set(wanted_);
  }

  constexpr bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
  bool wanted_ = false;
  bool changed_ = false;  // shown_ already changed in this period
};

}  // namespace voq::loop
