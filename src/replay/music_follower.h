// Music is state the frames do not hold: a looped song plays on, unrestarted,
// across scenes. To show a replay from any frame with the music that would
// be playing there, the viewer's run asks for its sound through this, which
// keeps what the music requests came to and the frame it began, and passes
// everything on to the platform while the frames are seen.
#pragma once

#include <cstdint>

#include "base/sound.h"
#include "loop/music_cue.h"

namespace voq {
struct Run;
}
namespace voq::loop {
class Platform;
}

namespace voq::replay {

class MusicFollower final : public base::SoundRequests {
 public:
  // The run's sound requests come here from now on; platform plays them.
  void Attach(Run& run, loop::Platform& platform);

  // The frame about to run, counted from 1.
  void SetFrame(int64_t frame) { frame_ = frame; }

  // Unseen frames make no sound, and their music is only kept.
  void Silence() { audible_ = false; }
  // The frames are seen again from after frame: the music that would be
  // playing then starts where it would be.
  void Resume(int64_t frame);

  const loop::MusicCue& Cue() const { return cue_; }
  int64_t Since() const { return since_; }
  void Restore(const loop::MusicCue& cue, int64_t since);

  void PlaySfx(base::Sfx sfx) override;
  void PlayMusic(base::Music music) override;

 private:
  loop::Platform* platform_ = nullptr;
  const base::MusicFiles* files_ = nullptr;
  loop::MusicCue cue_;
  int64_t since_ = 0;  // the frame the music began in
  int64_t frame_ = 0;
  bool audible_ = true;
};

}  // namespace voq::replay
