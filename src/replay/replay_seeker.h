// Any frame of a replay, reached exactly and at once: as the replay plays,
// copies of the run are kept every so often, and a jump back or forward puts
// the run at the nearest copy before the target and runs the log's frames
// from there unseen (no picture, no sound) to the target. The copies start
// five seconds apart; when their room runs out every other one goes and the
// spacing doubles, so a replay of any length keeps a few megabytes of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "loop/main_loop.h"
#include "replay/input_log.h"
#include "replay/run_snapshot.h"

namespace voq::replay {

class ReplaySeeker {
 public:
  static constexpr size_t kMaxSnapshots = 8;
  static constexpr int64_t kFirstSpacing = 250;  // frames: five seconds

  ReplaySeeker();

  // The run's sound goes through music: its copies keep the music too, and
  // a seek ends with the music that would be playing at the target.
  void FollowMusic(MusicFollower* music) { music_ = music; }
  MusicFollower* Music() const { return music_; }

  // The run as the replay begins, before its first frame.
  void Begin(const Run& run);
  // After frame (counted from 1) has run: keeps a copy when one is due.
  void AfterFrame(const Run& run, int64_t frame);

  // Puts run at the latest copy at or before target; returns its frame.
  int64_t RestoreAtOrBefore(Run& run, int64_t target) const;

  size_t KeptCount() const { return kept_.size(); }
  int64_t Spacing() const { return spacing_; }

 private:
  void Thin();

  std::vector<RunSnapshot> kept_;  // in frame order; room for all made once
  MusicFollower* music_ = nullptr;
  int64_t spacing_ = kFirstSpacing;
};

// Takes run from the seeker's copy nearest before target to the end of
// frame target, the log's input applied frame by frame, unseen, keeping
// copies on the way; replay's place in the log follows. Returns target (or
// the start, 0, for a target before it).
int64_t SeekReplay(Run& run, InputReplay& replay, ReplaySeeker& seeker, int64_t target);

// A replay's frames 1 to last, as any frames with hooks around them, but
// unseen and as fast as they run (what a window shows of a kept replay starts
// at its game); music keeps their music and starts it, part-way, after the
// last. Returns the last frame run.
int64_t RunFramesUnseen(Run& run, loop::LoopHooks& hooks, int64_t last, MusicFollower& music);

}  // namespace voq::replay
