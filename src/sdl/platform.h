// The desktop platform: one SDL2 window (window.h) showing the frame at a
// whole scale, the game's input from mouse, keys and pads (input.h),
// SDL2_mixer sound (audio.h), the player's pause, menu (menu_input.h) and
// volume, notes in the window and modal message boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "loop/platform.h"
#include "settings/settings.h"
#include "window/volume.h"

namespace voq::sdl {

struct SdlOptions {
  // The player's settings as the run starts; a scale of 0 picks the largest
  // up to 3 that fits the desktop.
  settings::Settings settings;
  bool gpuRenderer = false;     // an SDL renderer instead of our scaler into the window surface
  bool mute = false;            // open no audio device at all
  bool deliverInput = true;     // false while an input log or the built-in player drives input
  bool watchingReplay = false;  // a replay plays: its keys run it fast, jump and restart
  std::string screenshotDir;    // where F12 saves voq-YYYYMMDD-HHMMSS.png
  std::string dataFolder;       // the player's files, for the controls screen
  std::string openingNote;      // shown as the window opens (a settings file's warning)
  // The player changed a setting in play (F11, a volume key, M): the run's
  // settings now, and which of them changed (their change bits).
  std::function<void(const settings::Settings& now, uint32_t changed)> keepSettings;
};

// The program loads this platform from a module of its own, and SDL2,
// SDL2_mixer and the dozens of libraries they bring with it, only when a run
// opens a window: a headless run starts without them (main.cpp,
// window_entry.cpp).
class SdlPlatform final : public loop::WindowPlatform {
 public:
  explicit SdlPlatform(SdlOptions options);
  ~SdlPlatform() override;

  bool Open(std::string& error) override;

  uint64_t NowMicros() override;
  void SleepUntil(uint64_t micros) override;
  void PumpEvents(Run& run) override;
  bool HoldsFrames() const override;
  void WaitForEvents(uint64_t untilMicros) override;
  void PresentFrame(const loop::ShownFrame& frame) override;
  void StartEffect(int32_t index) override;
  void StopEffects() override;
  void PlayMusicFile(const std::string& path, bool loop) override;
  void PlayBuiltinMusic(base::BuiltinMusic music, bool loop) override;
  void StopMusic() override;
  void PlayMusicCueFrom(const loop::MusicCue& cue, uint64_t micros) override;
  void ShowMessage(std::string_view text) override;
  void ShowPendingMessages() override;
  void ShowNote(std::string_view text) override;
  loop::ReplayControls TakeReplayControls() override;
  std::string TakeReplayChoice() override;
  void ShowReplayClock(int64_t seconds, bool fast) override;
  std::string ExecutableDir() override;
  bool FileExists(const std::string& path) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace voq::sdl
