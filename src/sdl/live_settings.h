// The player's settings as a window run changes them (the volume keys, F11,
// the options screen): each takes effect at once, in the window, the sound
// and the input, and is kept in the settings file through the table's
// change bits.
#pragma once

#include <cstdint>
#include <functional>

#include "sdl/audio.h"
#include "sdl/input.h"
#include "sdl/window.h"
#include "settings/settings.h"
#include "window/pause_state.h"
#include "window/session_menu.h"

namespace voq::sdl {

// The settings changed: the run's settings now, and which of them changed.
using KeepSettingsFn = std::function<void(const settings::Settings& now, uint32_t changed)>;

class LiveSettings {
 public:
  LiveSettings(SdlWindow& window, SdlInput& input, SdlAudio& audio, window::PauseState& pause)
      : window_(window), input_(input), audio_(audio), pause_(pause) {}

  // The run's settings as it opens, and who keeps them.
  void Start(const settings::Settings& start, KeepSettingsFn keep);

  const settings::Settings& Settings() const { return settings_; }
  const window::VolumeLevels& Volume() const { return settings_.Volume; }
  // As the options screen shows them.
  window::OptionValues Options() const;

  void Apply(const window::OptionValues& chosen);
  void PressVolumeKey(window::VolumeKey key);
  void ToggleFullscreen();

 private:
  settings::Settings Now() const;
  void KeepChanges(const settings::Settings& before);

  SdlWindow& window_;
  SdlInput& input_;
  SdlAudio& audio_;
  window::PauseState& pause_;
  settings::Settings settings_;  // full screen is the window's own
  KeepSettingsFn keep_;
};

}  // namespace voq::sdl
