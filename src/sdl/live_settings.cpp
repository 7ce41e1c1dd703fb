#include "sdl/live_settings.h"

#include <utility>

namespace voq::sdl {

void LiveSettings::Start(const settings::Settings& start, KeepSettingsFn keep) {
  settings_ = start;
  keep_ = std::move(keep);
  audio_.SetLevels(settings_.Volume);
  pause_.FocusPause = settings_.FocusPause;
  input_.SetSwappedButtons(settings_.SwapButtons);
  input_.SetPadSpeed(settings_.PadSpeed);
}

window::OptionValues LiveSettings::Options() const {
  const settings::Settings& s = settings_;
  return {s.Volume, window_.IsFullscreen(), s.Scaling, s.FocusPause, s.SwapButtons, s.PadSpeed};
}

void LiveSettings::Apply(const window::OptionValues& chosen) {
  const settings::Settings before = Now();
  if (chosen.Fullscreen != window_.IsFullscreen()) window_.ToggleFullscreen();
  settings_.Volume = chosen.Volume;
  audio_.SetLevels(chosen.Volume);
  if (chosen.Scaling != settings_.Scaling) window_.SetScaling(chosen.Scaling);
  settings_.Scaling = chosen.Scaling;
  settings_.FocusPause = pause_.FocusPause = chosen.FocusPause;
  settings_.SwapButtons = chosen.SwapButtons;
  input_.SetSwappedButtons(chosen.SwapButtons);
  settings_.PadSpeed = chosen.PadSpeed;
  input_.SetPadSpeed(chosen.PadSpeed);
  KeepChanges(before);
}

void LiveSettings::PressVolumeKey(window::VolumeKey key) {
  const settings::Settings before = Now();
  settings_.Volume = window::PressVolumeKey(settings_.Volume, key);
  audio_.SetLevels(settings_.Volume);
  KeepChanges(before);
}

void LiveSettings::ToggleFullscreen() {
  const settings::Settings before = Now();
  window_.ToggleFullscreen();
  KeepChanges(before);
}

settings::Settings LiveSettings::Now() const {
  settings::Settings now = settings_;
  now.Fullscreen = window_.IsFullscreen();
  return now;
}

void LiveSettings::KeepChanges(const settings::Settings& before) {
  const uint32_t changed = settings::DifferentSettings(before, Now());
  if (keep_ && changed != 0) keep_(Now(), changed);
}

}  // namespace voq::sdl
