// The frame loop: one pass per frame lets input in, runs the gameplay steps
// or the current scene and presents the frame; the paced loop around it
// waits for the next period.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::base {
class SoundRequests;
class MessageRequests;
}  // namespace voq::base

namespace voq::loop {

class Platform;

// Start-up of the game: the one-time tables and ranking, a black frame buffer,
// the sprite sheet with its mask, and the table of optional music files.
void FormCreate(Run& run);

// Flags and scene for the first frame: scene 1 (the intro), tick 0.
void StartLoop(Run& run);

// Advances SceneTick (halving it past 2^30) and runs the current scene's step.
void SceneDispatch(Run& run);

// The eight gameplay steps in their fixed order.
void RunGameplaySteps(Run& run);

// One frame: FrameCounter, then gameplay or scene, then presentation.
void RunFrame(Run& run);

// What a driver of the loop may add around each frame (input logs, dumps,
// screenshots, frame limits).
class LoopHooks {
 public:
  virtual ~LoopHooks() = default;
  // After events were pumped, before the frame's steps. frame counts from 1.
  virtual void BeforeFrame(Run& run, int64_t frame) { (void)run, (void)frame; }
  // After the frame was presented.
  virtual void AfterFrame(Run& run, int64_t frame) { (void)run, (void)frame; }
  // True: this frame's steps do not run and the last frame is shown again, so
  // a test can look at a picture that holds still in a live window.
  virtual bool HoldsSteps(int64_t frame) const { return (void)frame, false; }
};

// What one call of RunLoopFrame did.
enum class FrameOutcome {
  Ran,   // a frame ran and was presented
  Held,  // the platform holds frames (paused): the still picture was shown again
  Quit,  // the run is over: QuitRequested, after the frame that asked for it
};

// One pass of the loop, for whoever owns the clock (the desktop's paced loop
// below, a page's animation callback, a replay viewer running frames
// unseen): events, then the frame's steps or scene, presenting, and the hooks
// around them. frame is the number of the last frame run, counted from 1; a
// held pass runs none and leaves it.
FrameOutcome RunLoopFrame(Run& run, Platform& platform, LoopHooks& hooks, int64_t& frame);

// While the platform holds frames the loop looks at its events this often.
inline constexpr uint64_t kHeldWakeMicros = 100000;

// Runs frames at the design's pace until the run is over, the first of them
// frame afterFrame + 1; then stops the music.
void RunMainLoop(Run& run, Platform& platform, LoopHooks& hooks, int64_t afterFrame = 0);

// While one lives the run has no outside world: frames run unseen show
// nothing, sound nothing and stop at no message box.
class UnseenRun {
 public:
  explicit UnseenRun(Run& run);
  ~UnseenRun();
  UnseenRun(const UnseenRun&) = delete;
  UnseenRun& operator=(const UnseenRun&) = delete;

 private:
  Run& run_;
  Platform* platform_;
  base::SoundRequests* sound_;
  base::MessageRequests* messages_;
};

}  // namespace voq::loop
