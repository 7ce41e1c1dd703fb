// The settings a player keeps between runs (voq.ini in the config folder):
// scale, full screen, both volumes, mute, focus pause, how the picture is
// scaled, swapped buttons and the pad pointer's speed. The file holds
// "key = value" lines; the command line wins over it for one run, and what
// changes in play is written back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "window/pad_pointer.h"
#include "window/volume.h"
#include "window/window_layout.h"

namespace voq::settings {

inline constexpr int32_t kMinScale = 1;
inline constexpr int32_t kMaxScale = 8;

// Each field has its row in the table (setting_table.h).
struct Settings {
  int32_t Scale = 0;  // 1..8; 0 lets the window pick the largest up to 3 that fits
  bool Fullscreen = false;
  window::VolumeLevels Volume;  // Muted is the soft mute: the device stays open
  bool FocusPause = true;
  window::Scaling Scaling = window::Scaling::Integer;
  bool SwapButtons = false;  // the right mouse button is the game's left, for left hands
  int32_t PadSpeed = window::kPadSpeedDefault;
  bool operator==(const Settings&) const = default;
};

// One "key = value" of the file. False with what the value should be in
// reason ("expects an integer from 0 to 10, got 'x'", "is not a setting").
bool ApplySetting(Settings& settings, std::string_view key, std::string_view value,
                  std::string& reason);

// The whole file as it is written, every setting on a line of its own.
std::string FormatSettings(const Settings& settings);

// The change bits name settings: bit i is row i of the table, SettingBit("volume")
// the bit of the row with that key (setting_table.h).

// The settings to write back: stored, with the fields in changed taken from now.
Settings KeepChangedSettings(Settings stored, const Settings& now, uint32_t changed);

// Which fields differ between two settings, as change bits.
uint32_t DifferentSettings(const Settings& a, const Settings& b);

}  // namespace voq::settings
