#include "loop/fixed_step.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace voq::loop {
namespace {

// Frames run over a second of callbacks every interval micros, after a first one.
int64_t FramesOverOneSecond(uint64_t interval, uint64_t jitter = 0) {
  FixedStepClock clock;
  int64_t frames = TakeDueFrames(clock, 0);
  for (uint64_t t = interval, i = 0; t <= 1000000; t += interval, ++i) {
    // Every other callback a little late and the next one as early.
    const uint64_t now = (i % 2 == 0) ? t + jitter : t - jitter;
    frames += TakeDueFrames(clock, now);
  }
  return frames;
}

TEST(TakeDueFrames, RunsFiftyFramesASecondAtAnyDisplayRate) {
  struct Case {
    uint64_t interval;  // between callbacks
    int64_t frames;     // in the first second, the first callback's frame included
  };
  // 60, 75, 144, 50 and 30 Hz displays: the game's 50 frames a second, one
  // more for the first callback that starts the clock.
  for (const Case c :
       {Case{16667, 51}, Case{13333, 51}, Case{6944, 51}, Case{20000, 51}, Case{33333, 51}}) {
    EXPECT_NEAR(FramesOverOneSecond(c.interval), c.frames, 1) << c.interval;
  }
}

TEST(TakeDueFrames, AbsorbsJitterAtFiftyHertzWithoutDoubleFrames) {
  FixedStepClock clock;
  TakeDueFrames(clock, 0);
  for (uint64_t i = 1; i <= 500; ++i) {
    const uint64_t now = i * 20000 + (i % 2 == 0 ? 4000 : 0);
    ASSERT_EQ(TakeDueFrames(clock, now), 1) << i;
  }
}

TEST(TakeDueFrames, NoDriftOverAnHourAtSixtyHertz) {
  FixedStepClock clock;
  int64_t frames = TakeDueFrames(clock, 0);
  const uint64_t hour = 3600ull * 1000000;
  uint64_t now = 0;
  for (uint64_t i = 1; now < hour; ++i) {
    now = i * 1000000 / 60;
    frames += TakeDueFrames(clock, now);
  }
  EXPECT_NEAR(frames, 3600 * 50, 1);
}

TEST(TakeDueFrames, AfterAGapRunsOneFrameAndNoBurst) {
  FixedStepClock clock;
  TakeDueFrames(clock, 0);
  EXPECT_EQ(TakeDueFrames(clock, 20000), 1);
  // The tab was hidden for ten seconds.
  EXPECT_EQ(TakeDueFrames(clock, 10020000), 1);
  EXPECT_EQ(TakeDueFrames(clock, 10040000), 1);
  // A clock that went back is a new start too.
  EXPECT_EQ(TakeDueFrames(clock, 5000), 1);
}

TEST(TakeDueFrames, LateCallbackRunsAtMostTwoFrames) {
  FixedStepClock clock;
  TakeDueFrames(clock, 0);
  EXPECT_EQ(TakeDueFrames(clock, 90000), kFixedStepMaxFrames);
  EXPECT_LT(clock.OwedMicros, kFramePeriodMicros);
}

}  // namespace
}  // namespace voq::loop
