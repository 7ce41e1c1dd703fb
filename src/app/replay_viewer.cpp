#include "app/replay_viewer.h"

#include <algorithm>

#include "loop/pacing.h"
#include "replay/music_follower.h"
#include "replay/replay_seeker.h"
#include "run.h"

namespace voq::app {

namespace {

constexpr int64_t kFramesASecond = 1000000 / loop::kFramePeriodMicros;
constexpr int32_t kFastFrames = 8;  // a period's frames while the player holds fast forward

// The caller's hooks, with the music's frame told before each frame and the
// seeker's copies kept after it.
class ViewerHooks final : public loop::LoopHooks {
 public:
  ViewerHooks(loop::LoopHooks& outer, replay::ReplaySeeker& seeker, replay::MusicFollower& music)
      : outer_(outer), seeker_(seeker), music_(music) {}
  void BeforeFrame(Run& run, int64_t frame) override {
    music_.SetFrame(frame);
    outer_.BeforeFrame(run, frame);
  }
  void AfterFrame(Run& run, int64_t frame) override {
    seeker_.AfterFrame(run, frame);
    outer_.AfterFrame(run, frame);
  }
  bool HoldsSteps(int64_t frame) const override { return outer_.HoldsSteps(frame); }

 private:
  loop::LoopHooks& outer_;
  replay::ReplaySeeker& seeker_;
  replay::MusicFollower& music_;
};

}  // namespace

void WatchReplayInWindow(Run& run, loop::Platform& platform, replay::InputReplay& replay,
                         int64_t first, int64_t last, loop::LoopHooks& hooks) {
  replay::ReplaySeeker seeker;
  replay::MusicFollower music;
  music.Attach(run, platform);
  seeker.FollowMusic(&music);
  seeker.Begin(run);
  ViewerHooks viewer(hooks, seeker, music);
  int64_t frame = first > 1 ? replay::RunFramesUnseen(run, viewer, first - 1, music) : 0;
  uint64_t frameStart = platform.NowMicros();
  for (;;) {
    const loop::ReplayControls asked = platform.TakeReplayControls();
    if (asked.Restart || asked.JumpSeconds != 0) {
      const int64_t wanted = asked.Restart ? first - 1 : frame + asked.JumpSeconds * kFramesASecond;
      frame = replay::SeekReplay(run, replay, seeker, std::clamp(wanted, first - 1, last - 1));
    }
    platform.ShowReplayClock((std::max(frame, first - 1) - (first - 1)) / kFramesASecond,
                             asked.Fast);
    // Fast forward: all but the last of a period's frames are not shown.
    for (int32_t k = 1; asked.Fast && k < kFastFrames && frame + 1 < last; ++k) {
      loop::Platform* shown = run.platform;
      run.platform = nullptr;
      ++frame;
      viewer.BeforeFrame(run, frame);
      loop::RunFrame(run);
      viewer.AfterFrame(run, frame);
      run.platform = shown;
    }
    const loop::FrameOutcome outcome = loop::RunLoopFrame(run, platform, viewer, frame);
    platform.ShowPendingMessages();
    if (outcome == loop::FrameOutcome::Quit) break;
    if (outcome == loop::FrameOutcome::Held) {
      platform.WaitForEvents(platform.NowMicros() + loop::kHeldWakeMicros);
      frameStart = platform.NowMicros();
      continue;
    }
    const loop::PaceDecision pace = loop::DecidePacing(frameStart, platform.NowMicros());
    platform.SleepUntil(pace.WakeAt);
    frameStart = pace.NextFrameStart;
  }
  base::PlayMusic(run.sound, base::Music::Stop);
  run.sound = &platform;
  platform.ShowReplayClock(-1, false);
}

}  // namespace voq::app
