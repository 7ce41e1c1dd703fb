#include "replay/music_follower.h"

#include "loop/pacing.h"
#include "loop/platform.h"
#include "run.h"

namespace voq::replay {

void MusicFollower::Attach(Run& run, loop::Platform& platform) {
  platform_ = &platform;
  files_ = &run.musicFiles;
  run.sound = this;
}

void MusicFollower::Resume(int64_t frame) {
  audible_ = true;
  if (platform_ == nullptr) return;
  const int64_t played = frame >= since_ ? frame - since_ : 0;
  platform_->PlayMusicCueFrom(cue_, static_cast<uint64_t>(played) * loop::kFramePeriodMicros);
}

void MusicFollower::Restore(const loop::MusicCue& cue, int64_t since) {
  cue_ = cue;
  since_ = since;
}

void MusicFollower::PlaySfx(base::Sfx sfx) {
  if (audible_ && platform_ != nullptr) platform_->PlaySfx(sfx);
}

void MusicFollower::PlayMusic(base::Music music) {
  const loop::MusicChange change = loop::ResolveMusic(music, files_);
  if (change.Changes) {
    cue_ = change.Next;
    since_ = frame_;
  }
  if (audible_ && platform_ != nullptr) platform_->PlayMusic(music);
}

}  // namespace voq::replay
