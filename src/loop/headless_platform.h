// The platform of a run without a window: a virtual clock that a frame's
// pacing moves on by exactly one period, no sound device, and message boxes
// printed to stderr and answered at once. Input comes from an input log or
// the built-in player, through the loop's hooks.
#pragma once

#include <cstdint>
#include <string>

#include "loop/platform.h"

namespace voq::loop {

class HeadlessPlatform : public Platform {
 public:
  // Frames presented so far.
  int64_t PresentedFrames() const { return presented_; }

  uint64_t NowMicros() override { return now_; }
  // Nothing sleeps: the clock simply jumps to the wake-up time.
  void SleepUntil(uint64_t micros) override;
  void PumpEvents(Run&) override {}
  void PresentFrame(const ShownFrame&) override { ++presented_; }
  void StartEffect(int32_t) override {}
  void StopEffects() override {}
  void PlayMusicFile(const std::string&, bool) override {}
  void PlayBuiltinMusic(base::BuiltinMusic, bool) override {}
  void StopMusic() override {}
  // Each line of text as "voq: <line>" on stderr.
  void ShowMessage(std::string_view text) override;
  std::string ExecutableDir() override;
  bool FileExists(const std::string& path) override;

 private:
  uint64_t now_ = 0;
  int64_t presented_ = 0;
};

}  // namespace voq::loop
