#include "replay/replay_seeker.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "loop/main_loop.h"
#include "loop/pacing.h"
#include "loop/platform.h"
#include "loop/start_options.h"
#include "replay/state_dump.h"
#include "support/fake_platform.h"

namespace voq::replay {
namespace {

constexpr uint32_t kSeed = 4242;
constexpr int64_t kFrames = 2000;

std::unique_ptr<Run> StartedRun(loop::StartPoint start = loop::StartPoint::Game) {
  auto run = MakeRun();
  run->seed = kSeed;
  loop::FormCreate(*run);
  loop::StartLoop(*run);
  loop::ApplyStartOptions(*run, start, front::DisplayPreset::None);
  return run;
}

std::string DumpLine(const Run& run, int64_t frame) {
  std::array<char, kDumpLineCapacity> line{};
  return std::string(line.data(), FormatStateDump(run, frame, line));
}

// The built-in player's game as an input log: a line for every change.
InputReplay RecordBuiltInGame(loop::StartPoint start = loop::StartPoint::Game) {
  auto run = StartedRun(start);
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
    SCOPED_TRACE(::testing::Message() << "played " << c.played << ", to " << c.target);
    ExpectSeekMatches(c.played, c.target);
  }
}

// Notes the music a seek starts, and from where.
class ResumingPlatform : public testing::FakePlatform {
 public:
  void PlayMusicCueFrom(const loop::MusicCue& cue, uint64_t micros) override {
    resumed = cue;
    resumedAt = micros;
    ++resumes;
  }
  loop::MusicCue resumed;
  uint64_t resumedAt = 0;
  int resumes = 0;
};

// The boss fight's music loops from its first frame: a seek must end with
// the music that was playing at its target, started as far in as it had
// played.
TEST(ReplaySeekerMusic, ASeekEndsWithTheMusicOfItsTargetFromWhereItWouldBe) {
  const InputReplay log = RecordBuiltInGame(loop::StartPoint::Boss);
  auto run = StartedRun(loop::StartPoint::Boss);
  ResumingPlatform platform;
  loop::AttachPlatform(*run, platform);
  MusicFollower music;
  music.Attach(*run, platform);
  InputReplay replay = log;
  ReplaySeeker seeker;
  seeker.FollowMusic(&music);
  seeker.Begin(*run);
  std::vector<std::pair<loop::MusicCue, int64_t>> heard;  // after each frame
  for (int64_t frame = 1; frame <= kFrames; ++frame) {
    music.SetFrame(frame);
    ApplyReplayFrame(*run, replay, frame);
    loop::RunFrame(*run);
    seeker.AfterFrame(*run, frame);
    heard.emplace_back(music.Cue(), music.Since());
  }
  ASSERT_NE(heard.back().first.From, loop::MusicCue::Source::None);  // the game's music plays
  const size_t logged = platform.log.size();
  for (const int64_t target : {int64_t{1500}, int64_t{77}, int64_t{1999}}) {
    SCOPED_TRACE(target);
    ASSERT_EQ(SeekReplay(*run, replay, seeker, target), target);
    const auto& [cue, since] = heard[static_cast<size_t>(target - 1)];
    EXPECT_EQ(platform.resumed, cue);
    EXPECT_EQ(platform.resumedAt, static_cast<uint64_t>(target - since) * loop::kFramePeriodMicros);
  }
  EXPECT_EQ(platform.resumes, 3);
  EXPECT_EQ(platform.log.size(), logged);  // the unseen frames made no sound
  EXPECT_EQ(platform.presented, kFrames);  // and showed nothing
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
