// The settings as one table, a row for each: the settings file is read and
// written from it, the command line takes its options for them and --help
// lists those from it, and the change bits are its row numbers. Adding a
// setting is adding its field to Settings and its row here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "settings/settings.h"
#include "window/volume.h"

namespace voq::settings {

// A flag is true or false in the file and its option takes no value; a
// number is a whole number in its row's range in both; a word is one of its
// row's words, stored as its place among them.
enum class SettingForm { Flag, Number, Word };

// Where a setting lives in Settings, read and written as a number (a flag
// as 0 or 1) so that every row is handled alike.
struct SettingField {
  int32_t (*Read)(const Settings& settings);
  void (*Write)(Settings& settings, int32_t value);
};

template <auto... Path>
constexpr int32_t ReadSettingField(const Settings& settings) {
  return static_cast<int32_t>((settings.*....*Path));
}

template <auto... Path>
constexpr void WriteSettingField(Settings& settings, int32_t value) {
  auto& field = (settings.*....*Path);
  field = static_cast<std::remove_reference_t<decltype(field)>>(value);
}

// The field reached from Settings through the members in Path.
template <auto... Path>
inline constexpr SettingField kSettingField{ReadSettingField<Path...>, WriteSettingField<Path...>};

struct SettingRow {
  std::string_view Key;  // in the file, which lists the settings in the table's order
  SettingForm Form;
  int32_t Min = 0;  // a number's range; a flag's is 0..1
  int32_t Max = 1;
  std::string_view Auto = {};    // the file's word for a default outside Min..Max; empty: none
  std::string_view Option = {};  // on the command line; empty: none
  std::string_view Value = {};   // what --help calls the option's value; empty for a flag
  int32_t OptionSets = 1;        // what a flag's option sets
  std::string_view Help = {};    // the option's text in --help, '\n' before each further line
  SettingField Field;
  std::span<const std::string_view> Words = {};  // a word's choices, in the order of their values
};

inline constexpr std::array<std::string_view, 2> kScalingWords = {"integer", "fill"};

// Each setting's default is the one Settings starts with.
inline constexpr auto kSettingRows = std::to_array<SettingRow>({
    {.Key = "scale",
     .Form = SettingForm::Number,
     .Min = kMinScale,
     .Max = kMaxScale,
     .Auto = "auto",
     .Option = "--scale",
     .Value = "N",
     .Help = "window scale, an integer from 1 to 8 (default: the largest scale\n"
             "up to 3 whose window fits the desktop)",
     .Field = kSettingField<&Settings::Scale>},
    {.Key = "fullscreen",
     .Form = SettingForm::Flag,
     .Option = "--fullscreen",
     .Help = "start full screen (F11 or Alt+Enter toggle it while running)",
     .Field = kSettingField<&Settings::Fullscreen>},
    {.Key = "volume",
     .Form = SettingForm::Number,
     .Min = window::kVolumeMin,
     .Max = window::kVolumeMax,
     .Option = "--volume",
     .Value = "N",
     .Help = "effects volume, 0 to 10 (default 10, or the settings file's)",
     .Field = kSettingField<&Settings::Volume, &window::VolumeLevels::Effects>},
    {.Key = "music-volume",
     .Form = SettingForm::Number,
     .Min = window::kVolumeMin,
     .Max = window::kVolumeMax,
     .Option = "--music-volume",
     .Value = "N",
     .Help = "music volume, 0 to 10 (default 8, or the settings file's)",
     .Field = kSettingField<&Settings::Volume, &window::VolumeLevels::Music>},
    // M's soft mute has no option: --mute opens no sound device at all, for
    // one run, and is no setting.
    {.Key = "mute",
     .Form = SettingForm::Flag,
     .Field = kSettingField<&Settings::Volume, &window::VolumeLevels::Muted>},
    {.Key = "focus-pause",
     .Form = SettingForm::Flag,
     .Option = "--no-focus-pause",
     .OptionSets = 0,
     .Help = "losing the window's focus does not pause the game",
     .Field = kSettingField<&Settings::FocusPause>},
    {.Key = "scaling",
     .Form = SettingForm::Word,
     .Max = static_cast<int32_t>(kScalingWords.size()) - 1,
     .Option = "--scaling",
     .Value = "S",
     .Help = "integer (default): the picture at the largest whole scale that fits\n"
             "the window or screen; fill: as large as fits, its shape kept",
     .Field = kSettingField<&Settings::Scaling>,
     .Words = kScalingWords},
    {.Key = "swap-buttons",
     .Form = SettingForm::Flag,
     .Option = "--swap-buttons",
     .Help = "swap the mouse buttons, for left-handed play",
     .Field = kSettingField<&Settings::SwapButtons>},
    {.Key = "pad-speed",
     .Form = SettingForm::Number,
     .Min = window::kPadSpeedMin,
     .Max = window::kPadSpeedMax,
     .Option = "--pad-speed",
     .Value = "N",
     .Help = "how fast a pad's stick moves the pointer, 1 to 10 (default 5)",
     .Field = kSettingField<&Settings::PadSpeed>},
});

inline constexpr size_t kSettingCount = kSettingRows.size();
static_assert(kSettingCount <= 32, "the change bits are one uint32_t");

// A value for each row, as the command line gives them; nullopt: not given.
using SettingChoices = std::array<std::optional<int32_t>, kSettingCount>;

// The row whose file key is key; kSettingCount for none.
constexpr size_t SettingIndex(std::string_view key) {
  size_t index = 0;
  while (index < kSettingCount && kSettingRows[index].Key != key)
    ++index;
  return index;
}

// Not constexpr: reaching it while a constant is worked out stops the build.
void NoSuchSetting();

// The change bit of the setting whose file key is key: a key that names no
// setting does not compile.
consteval uint32_t SettingBit(std::string_view key) {
  const size_t index = SettingIndex(key);
  if (index == kSettingCount) NoSuchSetting();
  return uint32_t{1} << index;
}

constexpr int32_t DefaultSetting(const SettingRow& row) {
  return row.Field.Read(Settings{});
}

// The row whose command-line option is name; nullptr for none.
const SettingRow* FindSettingOption(std::string_view name);

// A number's range or a word's choices as messages name them: "an integer
// from 0 to 10", "integer or fill".
std::string DescribeSettingValues(const SettingRow& row);

// text as a number in the row's range or as the place of one of its words,
// the whole of it; nullopt otherwise.
std::optional<int32_t> ParseSettingValue(const SettingRow& row, std::string_view text);

// A word row's word for value.
std::string_view SettingWord(const SettingRow& row, int32_t value);

}  // namespace voq::settings
