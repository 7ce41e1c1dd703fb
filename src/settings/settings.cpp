#include "settings/settings.h"

#include <array>
#include <charconv>

#include "files/quoted_field.h"

namespace voq::settings {

namespace {

constexpr std::array<std::string_view, 4> kTrueWords = {"true", "yes", "on", "1"};
constexpr std::array<std::string_view, 4> kFalseWords = {"false", "no", "off", "0"};

bool ParseBool(std::string_view text, bool& out) {
  for (const bool value : {true, false}) {
    for (const std::string_view word : value ? kTrueWords : kFalseWords) {
      if (text != word) continue;
      out = value;
      return true;
    }
  }
  return false;
}

bool ParseLevel(std::string_view text, int32_t low, int32_t high, int32_t& out) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) return false;
  out = value;
  return true;
}

bool ParseScale(std::string_view text, int32_t& out) {
  if (text == "auto") {
    out = 0;
    return true;
  }
  return ParseLevel(text, kMinScale, kMaxScale, out);
}

const char* BoolWord(bool value) {
  return value ? "true" : "false";
}

}  // namespace

bool ApplySetting(Settings& s, std::string_view key, std::string_view value, std::string& reason) {
  bool ok = false;
  const char* expects = nullptr;
  if (key == "scale") {
    ok = ParseScale(value, s.Scale);
    expects = "auto or an integer from 1 to 8";
  } else if (key == "fullscreen") {
    ok = ParseBool(value, s.Fullscreen);
    expects = "true or false";
  } else if (key == "volume") {
    ok = ParseLevel(value, window::kVolumeMin, window::kVolumeMax, s.Volume.Effects);
    expects = "an integer from 0 to 10";
  } else if (key == "music-volume") {
    ok = ParseLevel(value, window::kVolumeMin, window::kVolumeMax, s.Volume.Music);
    expects = "an integer from 0 to 10";
  } else if (key == "mute") {
    ok = ParseBool(value, s.Volume.Muted);
    expects = "true or false";
  } else if (key == "focus-pause") {
    ok = ParseBool(value, s.FocusPause);
    expects = "true or false";
  } else {
    reason = "is not a setting (scale, fullscreen, volume, music-volume, mute, focus-pause)";
    return false;
  }
  if (!ok) reason = std::string("expects ") + expects + ", got " + files::QuoteField(value);
  return ok;
}

std::string FormatSettings(const Settings& s) {
  std::string text =
      "# VOQ settings. The game writes this file when a setting changes in play;\n"
      "# options on the command line win over it for that run.\n";
  text += "scale = " + (s.Scale == 0 ? std::string("auto") : std::to_string(s.Scale)) + "\n";
  text += std::string("fullscreen = ") + BoolWord(s.Fullscreen) + "\n";
  text += "volume = " + std::to_string(s.Volume.Effects) + "\n";
  text += "music-volume = " + std::to_string(s.Volume.Music) + "\n";
  text += std::string("mute = ") + BoolWord(s.Volume.Muted) + "\n";
  text += std::string("focus-pause = ") + BoolWord(s.FocusPause) + "\n";
  return text;
}

Settings ApplyCommandLine(Settings s, const CommandLine& o) {
  if (o.Scale != 0) s.Scale = o.Scale;
  if (o.Fullscreen) s.Fullscreen = true;
  if (o.EffectsVolume >= 0) s.Volume.Effects = o.EffectsVolume;
  if (o.MusicVolume >= 0) s.Volume.Music = o.MusicVolume;
  if (o.NoFocusPause) s.FocusPause = false;
  return s;
}

Settings KeepChangedSettings(Settings stored, const Settings& now, uint32_t changed) {
  if (changed & kSettingScale) stored.Scale = now.Scale;
  if (changed & kSettingFullscreen) stored.Fullscreen = now.Fullscreen;
  if (changed & kSettingEffectsVolume) stored.Volume.Effects = now.Volume.Effects;
  if (changed & kSettingMusicVolume) stored.Volume.Music = now.Volume.Music;
  if (changed & kSettingMute) stored.Volume.Muted = now.Volume.Muted;
  if (changed & kSettingFocusPause) stored.FocusPause = now.FocusPause;
  return stored;
}

uint32_t DifferentSettings(const Settings& a, const Settings& b) {
  uint32_t bits = 0;
  if (a.Scale != b.Scale) bits |= kSettingScale;
  if (a.Fullscreen != b.Fullscreen) bits |= kSettingFullscreen;
  if (a.Volume.Effects != b.Volume.Effects) bits |= kSettingEffectsVolume;
  if (a.Volume.Music != b.Volume.Music) bits |= kSettingMusicVolume;
  if (a.Volume.Muted != b.Volume.Muted) bits |= kSettingMute;
  if (a.FocusPause != b.FocusPause) bits |= kSettingFocusPause;
  return bits;
}

}  // namespace voq::settings
