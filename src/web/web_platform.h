// The browser's platform: the frame drawn on the page's canvas at the
// largest whole scale that fits (the window layer's arithmetic and
// overlays), sound through the page's WebAudio bridge, the player's pause and
// volumes, and message boxes as a dialog that never holds the frames up.
// Input reaches it from the page's events (web_input.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loop/platform.h"
#include "window/overlay_canvas.h"
#include "window/pause_state.h"
#include "window/volume.h"
#include "window/window_layout.h"
#include "window/window_overlays.h"

namespace voq::web {

struct WebOptions {
  bool sound = true;         // false: headless, or --mute
  bool deliverInput = true;  // false while an input log or the built-in player drives
  bool focusPause = true;
  window::VolumeLevels volume;
  window::Scaling scaling = window::Scaling::Integer;  // how the picture fills the page
  // The player changed the volumes in play: the levels to keep.
  std::function<void(const window::VolumeLevels&)> keepVolume;
};

class WebPlatform final : public loop::Platform {
 public:
  explicit WebPlatform(WebOptions options);
  ~WebPlatform() override;

  uint64_t NowMicros() override;
  void SleepUntil(uint64_t) override {}  // the page's animation callback paces the frames
  void PumpEvents(Run& run) override;
  bool HoldsFrames() const override { return pause_.Paused; }
  void PresentFrame(const loop::ShownFrame& frame) override;
  void StartEffect(int32_t index) override;
  void StopEffects() override;
  void PlayMusicFile(const std::string&, bool) override {}  // the page has no music files
  void PlayBuiltinMusic(base::BuiltinMusic music, bool loop) override;
  void StopMusic() override;
  void ShowMessage(std::string_view text) override;
  std::string ExecutableDir() override { return "/"; }
  bool FileExists(const std::string& path) override;

  bool DeliversInput() const { return options_.deliverInput; }
  // The page's size changed: the canvas takes the largest whole scale that fits.
  void FitCanvas();
  // The client pixel under a point of the canvas (CSS pixels from its corner).
  void MapToClient(double canvasX, double canvasY, int32_t& x, int32_t& y) const;

  // The window's own keys and events.
  void TogglePause();
  void PauseForLostFocus();
  void PressVolumeKey(window::VolumeKey key);

 private:
  void ShowStill();
  double EffectsGain() const;
  double MusicGain() const;

  WebOptions options_;
  window::PauseState pause_;
  std::vector<uint32_t> pixels_;  // the 480x413 client area, R G B A bytes
  window::OverlayCanvas canvas_;
  window::WindowOverlays overlays_;
  window::OverlayState overlayState_;
  uint64_t noteUntil_ = 0;
  loop::ShownFrame last_{};  // the frame shown last, drawn again while paused
  double cssScale_ = 1;      // CSS pixels a client pixel takes on the page
};

}  // namespace voq::web
