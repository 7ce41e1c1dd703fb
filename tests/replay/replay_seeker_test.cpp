#include "replay/replay_seeker.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "loop/main_loop.h"
#include "loop/start_options.h"
#include "replay/state_dump.h"

namespace voq::replay {
namespace {

constexpr uint32_t kSeed = 4242;
constexpr int64_t kFrames = 2000;

std::unique_ptr<Run> StartedRun() {
  auto run = MakeRun();
  run->seed = kSeed;
  loop::FormCreate(*run);
  loop::StartLoop(*run);
  loop::ApplyStartOptions(*run, loop::StartPoint::Game, front::DisplayPreset::None);
  return run;
}

std::string DumpLine(const Run& run, int64_t frame) {
  std::array<char, kDumpLineCapacity> line{};
  return std::string(line.data(), FormatStateDump(run, frame, line));
}

// The built-in player's game as an input log: a line for every change.
InputReplay RecordBuiltInGame() {
  auto run = StartedRun();
  autoplay::AutoplayState player{};
  InputReplay log;
  for (int64_t frame = 1; frame <= kFrames; ++frame) {
    autoplay::DriveAutoplay(*run, player);
    const InputSample sample = SampleInput(run->loop.Input);
    if (log.Entries.empty() || !(log.Entries.back().State == sample)) {
      log.Entries.push_back({frame, sample});
    }
    loop::RunFrame(*run);
  }
  return log;
}

class ReplaySeekerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = RecordBuiltInGame();
    auto run = StartedRun();
    InputReplay replay = log_;
    for (int64_t frame = 1; frame <= kFrames; ++frame) {
      ApplyReplayFrame(*run, replay, frame);
      loop::RunFrame(*run);
      straight_.push_back(DumpLine(*run, frame));
    }
  }

  // Plays the log to frame `played` keeping copies, seeks to target and runs
  // on to the end: every line from there must be the straight run's.
  void ExpectSeekMatches(int64_t played, int64_t target) {
    auto run = StartedRun();
    InputReplay replay = log_;
    ReplaySeeker seeker;
    seeker.Begin(*run);
    for (int64_t frame = 1; frame <= played; ++frame) {
      ApplyReplayFrame(*run, replay, frame);
      loop::RunFrame(*run);
      seeker.AfterFrame(*run, frame);
    }
    ASSERT_EQ(SeekReplay(*run, replay, seeker, target), target);
    if (target > 0) {
      EXPECT_EQ(DumpLine(*run, target), straight_[target - 1]);
    }
    for (int64_t frame = target + 1; frame <= kFrames; ++frame) {
      ApplyReplayFrame(*run, replay, frame);
      loop::RunFrame(*run);
      ASSERT_EQ(DumpLine(*run, frame), straight_[frame - 1]) << "frame " << frame;
    }
  }

  InputReplay log_;
  std::vector<std::string> straight_;
};

TEST_F(ReplaySeekerTest, SeekingBackOrForwardAndRunningOnGivesTheSameFrames) {
  struct Case {
    int64_t played, target;
  };
  for (const Case c :
       {Case{1800, 900}, Case{1800, 0}, Case{300, 1700}, Case{kFrames, 1333}, Case{1000, 1000}}) {
    SCOPED_TRACE(testing::Message() << "played " << c.played << ", to " << c.target);
    ExpectSeekMatches(c.played, c.target);
  }
}

TEST(ReplaySeeker, KeepsAFewCopiesWhateverTheLengthAndTheStartAlways) {
  auto run = StartedRun();
  ReplaySeeker seeker;
  seeker.Begin(*run);
  for (int64_t frame = 1; frame <= 20000; ++frame)
    seeker.AfterFrame(*run, frame);
  EXPECT_LE(seeker.KeptCount(), ReplaySeeker::kMaxSnapshots);
  EXPECT_LE(seeker.Spacing(), 20000 / 4);  // a jump re-runs at most a quarter of the log
  EXPECT_EQ(seeker.RestoreAtOrBefore(*run, 10), 0);
  EXPECT_EQ(seeker.RestoreAtOrBefore(*run, 20000) % seeker.Spacing(), 0);
}

}  // namespace
}  // namespace voq::replay
