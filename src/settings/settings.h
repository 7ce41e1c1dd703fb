// The settings a player keeps between runs (voq.ini in the config folder):
// scale, full screen, both volumes, mute and focus pause. The file holds
// "key = value" lines; the command line wins over it for one run, and what
// changes in play is written back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/command_line.h"
#include "window/volume.h"

namespace voq::settings {

struct Settings {
  int32_t Scale = 0;  // 1..8; 0 lets the window pick the largest up to 3 that fits
  bool Fullscreen = false;
  window::VolumeLevels Volume;  // Muted is the soft mute: the device stays open
  bool FocusPause = true;
  bool operator==(const Settings&) const = default;
};

// Which settings changed in play, as bits.
enum SettingBit : uint32_t {
  kSettingScale = 1u << 0,
  kSettingFullscreen = 1u << 1,
  kSettingEffectsVolume = 1u << 2,
  kSettingMusicVolume = 1u << 3,
  kSettingMute = 1u << 4,
  kSettingFocusPause = 1u << 5,
};

// One "key = value" of the file. False with what the value should be in
// reason ("expects an integer from 0 to 10, got 'x'", "is not a setting").
bool ApplySetting(Settings& settings, std::string_view key, std::string_view value,
                  std::string& reason);

// The whole file as it is written, every setting on a line of its own.
std::string FormatSettings(const Settings& settings);

// The settings of this run: the file's, with the command line's on top.
Settings ApplyCommandLine(Settings settings, const CommandLine& options);

// The settings to write back: stored, with the fields in changed taken from now.
Settings KeepChangedSettings(Settings stored, const Settings& now, uint32_t changed);

// Which fields differ between two settings, as SettingBit bits.
uint32_t DifferentSettings(const Settings& a, const Settings& b);

}  // namespace voq::settings
