// What the game needs from the outside world. The SDL2 implementation opens a
// window and a sound device; the headless one runs on a virtual clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace voq {
struct Run;
}

namespace voq::shell {

// The three music waves built into the program.
enum class BuiltinMusic { BossDefault, Title, Ranking };

class Platform {
 public:
  virtual ~Platform() = default;

  // Monotonic clock in microseconds and a sleep until such a time.
  virtual uint64_t NowMicros() = 0;
  virtual void SleepUntil(uint64_t micros) = 0;

  // Delivers pending window events to the input handlers of run.
  virtual void PumpEvents(Run& run) = 0;

  // Shows the 320x320 frame (B, G, R bytes, rows top-down) in the window.
  virtual void PresentFrame(const uint8_t* backBuffer) = 0;

  // Sound effects 0..10 play on top of each other; StopEffects silences them all.
  virtual void StartEffect(int32_t index) = 0;
  virtual void StopEffects() = 0;

  // One music at a time; a new request replaces what plays.
  virtual void PlayMusicFile(const std::string& path, bool loop) = 0;
  virtual void PlayBuiltinMusic(BuiltinMusic music, bool loop) = 0;
  virtual void StopMusic() = 0;

  // A modal message; returns when it has been answered.
  virtual void ShowMessage(std::string_view text) = 0;

  // Directory of the executable, with a trailing separator.
  virtual std::string ExecutableDir() = 0;
  virtual bool FileExists(const std::string& path) = 0;
};

}  // namespace voq::shell
