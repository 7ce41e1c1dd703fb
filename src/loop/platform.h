// What the game needs from the outside world. A desktop or browser platform
// opens a window and a sound device; the headless one runs on a virtual clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "base/sound.h"
#include "loop/music_cue.h"
#include "render/render_state.h"

namespace voq {
struct Run;
}

namespace voq::loop {

// What a frame shows: the game's picture, the sheet whose font the window's
// own overlays write with, and where the game sees the pointer.
struct ShownFrame {
  const render::RenderState* Render;  // BackBuffer: 320x320 B, G, R bytes, rows top-down
  int32_t PointerX;                   // the pointer's tip, in client pixels
  int32_t PointerY;
};

ShownFrame ShownFrameOf(const Run& run);

// What a player watching a replay asks of it since the last time asked.
struct ReplayControls {
  bool Fast = false;        // held: the replay runs eight times as fast
  int32_t JumpSeconds = 0;  // back (below 0) or forward, all the jumps asked together
  bool Restart = false;     // back to the game's first frame
};

class Platform : public base::SoundRequests, public base::MessageRequests {
 public:
  virtual ~Platform() = default;

  // Monotonic clock in microseconds and a sleep until such a time.
  virtual uint64_t NowMicros() = 0;
  virtual void SleepUntil(uint64_t micros) = 0;

  // Delivers pending window events to the input handlers of run. Never waits.
  virtual void PumpEvents(Run& run) = 0;

  // While true the loop runs no steps and counts no frame: the player paused.
  virtual bool HoldsFrames() const { return false; }
  // Between held frames: returns at the next event, or at untilMicros.
  virtual void WaitForEvents(uint64_t untilMicros) { SleepUntil(untilMicros); }

  // Shows the frame in the window.
  virtual void PresentFrame(const ShownFrame& frame) = 0;

  // Sound effects 0..10 play on top of each other; StopEffects silences them all.
  virtual void StartEffect(int32_t index) = 0;
  virtual void StopEffects() = 0;

  // One music at a time; a new request replaces what plays.
  virtual void PlayMusicFile(const std::string& path, bool loop) = 0;
  virtual void PlayBuiltinMusic(base::BuiltinMusic music, bool loop) = 0;
  virtual void StopMusic() = 0;

  // A modal message. A platform whose boxes wait for an answer keeps them
  // until ShowPendingMessages, so that no frame's steps wait on the player.
  void ShowMessage(std::string_view text) override = 0;
  virtual void ShowPendingMessages() {}
  // A short note for the player (a game kept as a replay), which a window
  // shows for a moment; it already has its line on stderr.
  virtual void ShowNote(std::string_view text) { (void)text; }

  // The kept replay the player chose to watch (its path), once; empty when
  // none was chosen since the last call.
  virtual std::string TakeReplayChoice() { return {}; }

  // A replay's viewer asks once a pass; a platform without the keys for it
  // gives nothing.
  virtual ReplayControls TakeReplayControls() { return {}; }
  // Where the replay stands, for the window to show: seconds into its game.
  virtual void ShowReplayClock(int64_t seconds, bool fast) { (void)seconds, (void)fast; }

  // Directory of the executable, with a trailing separator.
  virtual std::string ExecutableDir() = 0;
  virtual bool FileExists(const std::string& path) = 0;

  // The game's sound requests, answered by the rules of sound_requests.cpp
  // over the effect and music calls above, with the music files of the
  // attached run.
  void PlaySfx(base::Sfx sfx) final;
  void PlayMusic(base::Music music) final;

  // Plays what a music request came to.
  void PlayMusicCue(const MusicCue& cue);
  // The same from micros into the music, as if it had played that long (a
  // looped one round its loop); a platform that cannot start part-way
  // starts it from its beginning.
  virtual void PlayMusicCueFrom(const MusicCue& cue, uint64_t micros);

 private:
  friend void AttachPlatform(Run& run, Platform& platform);
  const base::MusicFiles* musicFiles_ = nullptr;
};

// A platform with a window, made before the window opens.
class WindowPlatform : public Platform {
 public:
  // Opens the window (and sound unless muted). Until then the platform
  // already answers ShowMessage (a box without a parent window, as the
  // ranking's load message comes before the game window appears), the clock,
  // ExecutableDir and FileExists. On failure returns false with a one-line
  // cause in error; nothing is left open.
  virtual bool Open(std::string& error) = 0;
};

// Gives run its outside world: the shell reaches it through run.platform, the
// game's sound requests and messages through run.sound and run.messages.
void AttachPlatform(Run& run, Platform& platform);

}  // namespace voq::loop
