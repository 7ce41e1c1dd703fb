/*
 * Checks the loop from the inside out: the scene tick, one frame, the whole main loop with its
 * hooks and platform, then pacing arithmetic and start-up state. Most loop tests use scene 2,
 * which has no step, so that only counters and the order of calls show. The fakes write into one
 * shared log, which makes the order of platform calls and hooks comparable as a single list.
 */
#include "loop/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "loop/input_handlers.h"
#include "loop/pacing.h"
#include "support/fake_platform.h"
#include "support/print_types.h"

namespace voq::loop {
namespace {

TEST(SceneDispatch, RaisesTickBeforeTheStepAndHalvesPastTwoToTheThirty) {
  struct Case {
    int32_t before, after;
  };
  // The tick is raised first and halved only when the result exceeds 0x40000000: 0x3FFFFFFF
  // becomes 0x40000000 and stays, while 0x40000000 becomes 0x40000001 and is halved to 0x20000000.
  for (const Case c : {Case{0, 1}, Case{0x3FFFFFFF, 0x40000000}, Case{0x40000000, 0x20000000}}) {
    auto run = MakeRun();
    run->loop.SceneId = Scene{2};  // no scene: only the tick moves
    run->loop.SceneTick = c.before;
    SceneDispatch(*run);
    EXPECT_EQ(run->loop.SceneTick, c.after) << c.before;
  }
}

TEST(RunFrame, KeepsFrameCounterToSixteenBitsAndPresentsEveryFrame) {
  auto run = MakeRun();
  testing::FakePlatform platform;
  loop::AttachPlatform(*run, platform);
  run->loop.SceneId = Scene{0};
  // 65535 + 1 = 65536 no longer fits in sixteen bits, so the counter wraps to 0.
  run->loop.FrameCounter = 65535;
  RunFrame(*run);
  EXPECT_EQ(run->loop.FrameCounter, 0);
  EXPECT_EQ(platform.presented, 1);
}

TEST(RunFrame, SceneWithoutStepLeavesThePictureAlone) {
  auto run = MakeRun();
  run->loop.SceneId = Scene{2};
  // A marker pixel: a frame that cleared or redrew the buffer would lose it.
  run->render.BackBuffer[123] = 77;
  RunFrame(*run);
  EXPECT_EQ(run->render.BackBuffer[123], 77);
  EXPECT_EQ(run->loop.SceneTick, 1);
}

TEST(StartLoop, BeginsWithTheIntroAtTickZero) {
  auto run = MakeRun();
  // Stale values, so that the checks below prove StartLoop resets them.
  run->loop.LoopPending = true;
  run->loop.SceneTick = 55;
  StartLoop(*run);
  EXPECT_EQ(run->loop.SceneId, Scene::Intro);
  EXPECT_EQ(run->loop.SceneTick, 0);
  EXPECT_FALSE(run->loop.LoopPending);
  EXPECT_FALSE(run->loop.Playing);
}

// Asks to quit after the given frame, once it has been presented, and keeps the number of the last
// frame seen.
class QuitAfter : public LoopHooks {
 public:
  explicit QuitAfter(int64_t frames) : frames_(frames) {}
  void AfterFrame(Run& run, int64_t frame) override {
    last = frame;
    if (frame >= frames_) run.loop.QuitRequested = true;
  }
  int64_t last = 0;

 private:
  int64_t frames_;
};

TEST(RunMainLoop, RunsAtFiftyFramesASecondAndStopsTheMusicAtTheEnd) {
  auto run = MakeRun();
  testing::FakePlatform platform;
  platform.workPerFrame = 3000;
  loop::AttachPlatform(*run, platform);
  run->loop.SceneId = Scene{2};
  QuitAfter hooks(10);
  RunMainLoop(*run, platform, hooks);
  // The quit skips the tenth frame's sleep, which is why the clock ends at 9 * 20000 + 3000 =
  // 183000 and not at a full tenth period.
  EXPECT_EQ(hooks.last, 10);
  EXPECT_EQ(platform.presented, 10);
  // Nine full periods lie between the first and the tenth frame's start, plus the tenth's work.
  EXPECT_EQ(platform.now, 9 * kFramePeriodMicros + 3000);
  EXPECT_EQ(platform.log.back(), "music stop");
}

// Notes each part of a frame as the loop reaches it.
class OrderPlatform : public testing::FakePlatform {
 public:
  void PumpEvents(Run&) override { log.push_back("pump"); }
  void PresentFrame(const loop::ShownFrame&) override { log.push_back("present"); }
  // Only logged, so sleeping does not move the fake clock here.
  void SleepUntil(uint64_t) override { log.push_back("sleep"); }
};

// Writes to the platform's own log, so hooks and platform calls form one sequence. The tick in
// each entry shows that the step ran between the two hooks.
class OrderHooks : public LoopHooks {
 public:
  explicit OrderHooks(OrderPlatform& platform) : platform_(platform) {}
  void BeforeFrame(Run& run, int64_t) override {
    platform_.log.push_back("before tick " + std::to_string(run.loop.SceneTick));
  }
  void AfterFrame(Run& run, int64_t frame) override {
    platform_.log.push_back("after tick " + std::to_string(run.loop.SceneTick));
    if (frame == 2) run.loop.QuitRequested = true;
  }

 private:
  OrderPlatform& platform_;
};

TEST(RunMainLoop, TakesInputThenRunsThePresentsAndPacesEachFrameAndQuitsWithoutSleeping) {
  auto run = MakeRun();
  OrderPlatform platform;
  loop::AttachPlatform(*run, platform);
  run->loop.SceneId = Scene{2};  // no scene: only the tick moves
  OrderHooks hooks(platform);
  RunMainLoop(*run, platform, hooks);
  EXPECT_EQ(platform.log, (std::vector<std::string>{
                              "pump", "before tick 0", "present", "after tick 1", "sleep", "pump",
                              "before tick 1", "present", "after tick 2", "music stop"}));
}

// Holds the steps from frame 3 on. Frames held this way still count, so the quit at frame 5 is
// reached.
class HoldAfterTwo : public QuitAfter {
 public:
  HoldAfterTwo() : QuitAfter(5) {}
  bool HoldsSteps(int64_t frame) const override { return frame > 2; }
};

TEST(RunMainLoop, HeldStepsStopTheGameButTheWindowGoesOnPresenting) {
  auto run = MakeRun();
  testing::FakePlatform platform;
  run->platform = &platform;
  run->loop.SceneId = Scene{2};
  HoldAfterTwo hooks;
  RunMainLoop(*run, platform, hooks);
  EXPECT_EQ(platform.presented, 5);
  // Only frames 1 and 2 ran their steps; the three held ones moved neither counter.
  EXPECT_EQ(run->loop.SceneTick, 2);
  EXPECT_EQ(run->loop.FrameCounter, 2);
}

// Holds frames from its second pump to its fourth, as a window paused by
// the player; closeAt closes the window on that pump.
class PausingPlatform : public OrderPlatform {
 public:
  int pumps = 0;
  // 0 means never: pumps is already at least 1 when the two are compared.
  int closeAt = 0;
  void PumpEvents(Run& run) override {
    ++pumps;
    log.push_back("pump");
    if (pumps == closeAt) FormClose(run);
  }
  // Depends on the loop pumping events before it asks, and on held frames pumping too; otherwise
  // the count would never pass 4 and the pause would not end.
  bool HoldsFrames() const override { return pumps >= 2 && pumps <= 4; }
  void WaitForEvents(uint64_t) override { log.push_back("wait"); }
  void ShowPendingMessages() override { log.push_back("messages"); }
};

// BeforeFrame's entry appears only for frames that really run, so its absence from the log marks a
// held one.
class FrameNumbers : public LoopHooks {
 public:
  explicit FrameNumbers(std::vector<std::string>& log) : log_(log) {}
  void BeforeFrame(Run&, int64_t frame) override {
    log_.push_back("frame " + std::to_string(frame));
  }
  void AfterFrame(Run& run, int64_t frame) override {
    if (frame == 2) run.loop.QuitRequested = true;
  }

 private:
  std::vector<std::string>& log_;
};

TEST(RunMainLoop, AHeldFrameRunsNoStepsCountsNoFrameAndWaitsForEvents) {
  auto run = MakeRun();
  PausingPlatform platform;
  loop::AttachPlatform(*run, platform);
  run->loop.SceneId = Scene{2};
  FrameNumbers hooks(platform.log);
  RunMainLoop(*run, platform, hooks);
  // A held pass still presents and shows messages, but it waits for events where a normal frame
  // sleeps, and no hook runs.
  const std::vector<std::string> held = {"pump", "present", "messages", "wait"};
  std::vector<std::string> expected = {"pump", "frame 1", "present", "messages", "sleep"};
  for (int i = 0; i < 3; ++i)
    expected.insert(expected.end(), held.begin(), held.end());
  // The fifth pump ends the pause, and the frame it runs is number 2, since the three held passes
  // were not counted.
  for (const char* step : {"pump", "frame 2", "present", "messages", "music stop"})
    expected.emplace_back(step);
  EXPECT_EQ(platform.log, expected);
  EXPECT_EQ(run->loop.SceneTick, 2);
}

TEST(RunLoopFrame, ClosingAPausedGameStillRunsTheFrameThatSeesTheClose) {
  auto run = MakeRun();
  PausingPlatform platform;
  platform.closeAt = 3;
  loop::AttachPlatform(*run, platform);
  run->loop.SceneId = Scene{2};
  FrameNumbers hooks(platform.log);
  // The caller keeps the frame number between calls; RunLoopFrame advances it only when a frame
  // runs.
  int64_t frame = 0;
  EXPECT_EQ(RunLoopFrame(*run, platform, hooks, frame), FrameOutcome::Ran);
  EXPECT_EQ(RunLoopFrame(*run, platform, hooks, frame), FrameOutcome::Held);
  EXPECT_EQ(frame, 1);
  // The third pump closes the window while HoldsFrames still answers true. The close wins, so
  // frame 2 runs and the hooks see it before the loop ends.
  EXPECT_EQ(RunLoopFrame(*run, platform, hooks, frame), FrameOutcome::Quit);
  EXPECT_EQ(frame, 2);
  EXPECT_EQ(RunLoopFrame(*run, platform, hooks, frame), FrameOutcome::Quit);
  EXPECT_EQ(platform.pumps, 3);  // nothing more happens once the run is over
}

TEST(RunFrame, WhilePlayingRunsTheGameplayStepsAndNotTheScene) {
  auto run = MakeRun();
  FormCreate(*run);
  game::NewGame(*run);
  run->loop.Playing = true;
  // Scene and tick are set to show that play ignores them: the tick stays at 5 while GameTime
  // advances.
  run->loop.SceneId = Scene::Title;
  run->loop.SceneTick = 5;
  RunFrame(*run);
  EXPECT_EQ(run->loop.SceneTick, 5);
  EXPECT_EQ(run->game.GameTime, 1);
}

TEST(DecidePacing, NormalFrameOverrunAndStall) {
  struct Case {
    const char* what;
    uint64_t start, now, wake, next;
  };
  // The deadline is start plus 20000, so 21000 here. Up to it, the next frame starts on the
  // deadline; past it, the next frame starts at now, and the lost time is dropped rather than made
  // up.
  const Case cases[] = {
      {"normal frame sleeps to the deadline", 1000, 6000, 21000, 21000},
      {"frame ending on the deadline does not sleep", 1000, 21000, 21000, 21000},
      {"overrun re-bases without sleeping", 1000, 26000, 26000, 26000},
      {"long stall brings no catch-up burst", 1000, 5'001'000, 5'001'000, 5'001'000},
  };
  for (const Case& c : cases) {
    const PaceDecision d = DecidePacing(c.start, c.now);
    EXPECT_EQ(d.WakeAt, c.wake) << c.what;
    EXPECT_EQ(d.NextFrameStart, c.next) << c.what;
  }
}

TEST(MonotonicAfter, CarriesDeadlinesToTheKernelClockAndBack) {
  struct Case {
    MonotonicTime origin;
    uint64_t micros;
    MonotonicTime wake;
  };
  // In the third case 20,000 micros are 20,000,000 nanos; added to 999,999,999 they give
  // 1,019,999,999, which is one more second and 19,999,999 nanos.
  const Case cases[] = {
      {{5, 0}, 0, {5, 0}},
      {{5, 999'999'000}, 1, {6, 0}},  // nanoseconds carry into seconds
      {{5, 999'999'999}, 20'000, {6, 19'999'999}},
      {{7, 123'456'789}, 3'000'000'500, {3007, 123'956'789}},  // long runs: whole seconds apart
  };
  for (const Case& c : cases) {
    const MonotonicTime wake = MonotonicAfter(c.origin, c.micros);
    EXPECT_EQ(wake.Seconds, c.wake.Seconds) << c.micros;
    EXPECT_EQ(wake.Nanos, c.wake.Nanos) << c.micros;
    // The way back must give the same micros, whatever nanos the origin started with.
    EXPECT_EQ(MicrosBetween(c.origin, wake), c.micros);
  }
  EXPECT_EQ(MicrosBetween({5, 500}, {5, 1499}), 0u);       // truncated
  // The difference is unsigned, so an earlier time has to be clamped to 0 or it would wrap to a
  // huge value.
  EXPECT_EQ(MicrosBetween({5, 0}, {4, 999'000'000}), 0u);  // never before the origin
}

}  // namespace
}  // namespace voq::loop

namespace voq::loop {
namespace {

// A free entry has Kind -1 in the enemy, shot, effect and impact tables; a particle is free when
// its Life is 0 or less.
TEST(FormCreate, LeavesEveryTableFreeAndTheFrameBlack) {
  auto run = MakeRun();
  testing::FakePlatform platform;
  loop::AttachPlatform(*run, platform);
  FormCreate(*run);
  for (const auto& enemy : run->game.Enemies)
    EXPECT_EQ(enemy.Kind, -1);
  for (const auto& shot : run->game.Shots)
    EXPECT_EQ(shot.Kind, -1);
  for (const auto& effect : run->effects.EffectTable)
    EXPECT_EQ(effect.Kind, -1);
  for (const auto& particle : run->effects.ParticleTable)
    EXPECT_LE(particle.Life, 0);
  for (const auto& impact : run->game.Impacts)
    EXPECT_EQ(impact.Kind, -1);
  // ASSERT stops at the first wrong byte instead of reporting every pixel of the frame.
  for (uint8_t byte : run->render.BackBuffer)
    ASSERT_EQ(byte, 0);
  EXPECT_EQ(run->musicFiles[0], "DUMMY");
  for (int slot = 1; slot < base::kMusicSlots; ++slot)
    EXPECT_EQ(run->musicFiles[slot], "") << slot;
}

TEST(FormCreate, FindsTheOptionalMusicBesideTheExecutable) {
  auto run = MakeRun();
  testing::FakePlatform platform;
  platform.exeDir = "/opt/voq";  // no trailing separator: one is added
  platform.files = {"/opt/voq/musivoq2.wav", "/opt/voq/musivoqE.wav"};
  loop::AttachPlatform(*run, platform);
  FormCreate(*run);
  EXPECT_EQ(run->musicFiles[1], "");
  EXPECT_EQ(run->musicFiles[2], "/opt/voq/musivoq2.wav");
  // The slot number is not always the file's suffix: slot 2 takes the file ending in 2, but slot 8
  // the one ending in E.
  EXPECT_EQ(run->musicFiles[8], "/opt/voq/musivoqE.wav");
}

}  // namespace
}  // namespace voq::loop
