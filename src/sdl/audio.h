// Sound effects and music through SDL2_mixer. Every failure leaves that sound
// silent and the game untouched.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "loop/platform.h"
#include "window/volume.h"

namespace voq::sdl {

class SdlAudio {
 public:
  SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio();

  // Opens the audio subsystem on its own (its failure leaves video alone) and
  // loads the effect waves. Returns false when there is no sound; every call
  // below is then a no-op.
  bool Open();
  void Close();

  void StartEffect(int32_t index);
  void StopEffects();
  void PlayMusicFile(const std::string& path, bool loop);
  void PlayBuiltinMusic(base::BuiltinMusic music, bool loop);
  void StopMusic();
  // A music started as if it had played for micros already.
  void PlayMusicFrom(const loop::MusicCue& cue, uint64_t micros);
  // Whether music sounds now: a looping track until stopped, one played once
  // until its end.
  bool MusicPlaying() const;

  // The player's levels, now and for a device opened later.
  void SetLevels(const window::VolumeLevels& levels);
  // Holds every sound where it is, and lets it go on.
  void Pause(bool paused);

 private:
  window::VolumeLevels levels_;
  struct Impl;
  std::unique_ptr<Impl> impl_;  // while a device is open
};

}  // namespace voq::sdl
