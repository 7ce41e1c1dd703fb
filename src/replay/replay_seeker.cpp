#include "replay/replay_seeker.h"

#include <algorithm>

#include "loop/main_loop.h"

namespace voq::replay {

namespace {

// The first entry of the log not yet applied after frame.
size_t NextEntryAfter(const InputReplay& replay, int64_t frame) {
  const auto after =
      std::upper_bound(replay.Entries.begin(), replay.Entries.end(), frame,
                       [](int64_t f, const InputLogEntry& entry) { return f < entry.Frame; });
  return static_cast<size_t>(after - replay.Entries.begin());
}

}  // namespace

ReplaySeeker::ReplaySeeker() {
  kept_.reserve(kMaxSnapshots + 1);
}

void ReplaySeeker::Begin(const Run& run) {
  kept_.clear();
  spacing_ = kFirstSpacing;
  kept_.emplace_back();
  TakeSnapshot(run, music_, 0, kept_.back());
}

void ReplaySeeker::AfterFrame(const Run& run, int64_t frame) {
  if (kept_.empty() || frame % spacing_ != 0 || frame <= kept_.back().Frame) return;
  kept_.emplace_back();
  TakeSnapshot(run, music_, frame, kept_.back());
  if (kept_.size() > kMaxSnapshots) Thin();
}

// Every other copy goes (the start stays), and the spacing doubles so the
// copies to come fall where the kept ones are.
void ReplaySeeker::Thin() {
  spacing_ *= 2;
  const auto stray = std::remove_if(kept_.begin() + 1, kept_.end(), [this](const RunSnapshot& s) {
    return s.Frame % spacing_ != 0;
  });
  kept_.erase(stray, kept_.end());
}

int64_t ReplaySeeker::RestoreAtOrBefore(Run& run, int64_t target) const {
  const auto after =
      std::upper_bound(kept_.begin(), kept_.end(), target,
                       [](int64_t f, const RunSnapshot& snapshot) { return f < snapshot.Frame; });
  const RunSnapshot& nearest = after == kept_.begin() ? kept_.front() : *(after - 1);
  return RestoreSnapshot(run, music_, nearest);
}

int64_t SeekReplay(Run& run, InputReplay& replay, ReplaySeeker& seeker, int64_t target) {
  int64_t frame = seeker.RestoreAtOrBefore(run, target);
  replay.Next = NextEntryAfter(replay, frame);
  MusicFollower* music = seeker.Music();
  {
    const loop::UnseenRun unseen(run);
    if (music != nullptr) {
      music->Silence();
      run.sound = music;  // kept, not heard
    }
    while (frame < target) {
      ++frame;
      if (music != nullptr) music->SetFrame(frame);
      ApplyReplayFrame(run, replay, frame);
      loop::RunFrame(run);
      seeker.AfterFrame(run, frame);
    }
  }
  if (music != nullptr) music->Resume(frame);
  return frame;
}

int64_t RunFramesUnseen(Run& run, loop::LoopHooks& hooks, int64_t last, MusicFollower& music) {
  int64_t frame = 0;
  {
    const loop::UnseenRun unseen(run);
    music.Silence();
    run.sound = &music;  // kept, not heard
    while (frame < last && !run.loop.QuitRequested) {
      ++frame;
      music.SetFrame(frame);
      hooks.BeforeFrame(run, frame);
      loop::RunFrame(run);
      hooks.AfterFrame(run, frame);
    }
  }
  music.Resume(frame);
  return frame;
}

}  // namespace voq::replay
