#include "loop/main_loop.h"

#include "loop/pacing.h"
#include "loop/platform.h"
#include "loop/scene_table.h"
#include "run.h"

namespace voq::loop {

namespace {

constexpr int32_t kFrameCounterMask = 0xFFFF;
constexpr int32_t kSceneTickLimit = 0x40000000;  // 2^30: past it the tick is halved

}  // namespace

void StartLoop(Run& run) {
  run.loop.QuitRequested = false;
  run.loop.LoopPending = false;
  run.loop.Playing = false;
  run.loop.SceneId = Scene::Intro;
  run.loop.SceneTick = 0;
}

void SceneDispatch(Run& run) {
  int32_t tick = run.loop.SceneTick + 1;
  if (tick > kSceneTickLimit) tick >>= 1;
  run.loop.SceneTick = tick;
  const int32_t scene = static_cast<int32_t>(run.loop.SceneId);
  if (scene < 0 || scene >= kSceneCount) return;
  if (const StepFn step = SceneSteps[static_cast<size_t>(scene)]) step(run);
}

void RunGameplaySteps(Run& run) {
  // A step may end the game; the rest of the frame's steps still run.
  for (const StepFn step : GameplaySteps) {
    if (step != nullptr) step(run);
  }
}

void RunFrame(Run& run) {
  run.loop.FrameCounter = (run.loop.FrameCounter + 1) & kFrameCounterMask;
  if (run.loop.Playing) {
    RunGameplaySteps(run);
  } else {
    SceneDispatch(run);
  }
  if (run.platform != nullptr) run.platform->PresentFrame(ShownFrameOf(run));
}

FrameOutcome RunLoopFrame(Run& run, Platform& platform, LoopHooks& hooks, int64_t& frame) {
  if (run.loop.QuitRequested) return FrameOutcome::Quit;
  // Input is taken right before the steps, so a frame sees it at its freshest.
  platform.PumpEvents(run);
  // Closing a paused game still runs the frame that sees the close.
  if (platform.HoldsFrames() && !run.loop.QuitRequested) {
    platform.PresentFrame(ShownFrameOf(run));
    return FrameOutcome::Held;
  }
  ++frame;
  hooks.BeforeFrame(run, frame);
  if (!hooks.HoldsSteps(frame)) {
    RunFrame(run);
  } else if (run.platform != nullptr) {
    run.platform->PresentFrame(ShownFrameOf(run));
  }
  hooks.AfterFrame(run, frame);
  return run.loop.QuitRequested ? FrameOutcome::Quit : FrameOutcome::Ran;
}

UnseenRun::UnseenRun(Run& run)
    : run_(run), platform_(run.platform), sound_(run.sound), messages_(run.messages) {
  run.platform = nullptr;
  run.sound = nullptr;
  run.messages = nullptr;
}

UnseenRun::~UnseenRun() {
  run_.platform = platform_;
  run_.sound = sound_;
  run_.messages = messages_;
}

void RunMainLoop(Run& run, Platform& platform, LoopHooks& hooks, int64_t afterFrame) {
  int64_t frame = afterFrame;
  uint64_t frameStart = platform.NowMicros();
  for (;;) {
    const FrameOutcome outcome = RunLoopFrame(run, platform, hooks, frame);
    platform.ShowPendingMessages();
    if (outcome == FrameOutcome::Quit) break;
    if (outcome == FrameOutcome::Held) {
      platform.WaitForEvents(platform.NowMicros() + kHeldWakeMicros);
      // The frame after a pause gets a whole period, not a burst to catch up.
      frameStart = platform.NowMicros();
      continue;
    }
    const PaceDecision pace = DecidePacing(frameStart, platform.NowMicros());
    platform.SleepUntil(pace.WakeAt);
    frameStart = pace.NextFrameStart;
  }
  base::PlayMusic(run.sound, base::Music::Stop);
}

}  // namespace voq::loop
