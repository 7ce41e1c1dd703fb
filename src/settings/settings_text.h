// The settings file's text, read with inih line by line and written back by
// changing only the lines of the settings that changed. Both sides split the
// text into lines the same way (after each LF), so the writer knows which
// line inih took each setting from, its continuation lines, and which lines
// it could not read; those and every comment, section and unknown key stay.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/setting_table.h"
#include "settings/settings.h"

namespace voq::settings {

// What can be wrong with a line; each kind is told once, then counted.
enum class SettingsProblem : uint8_t { TooLong, NotASetting, UnknownKey, BadValue };
inline constexpr size_t kSettingsProblemKinds = 4;

// Where a setting was last given: its key line and the continuation lines
// after it (0-based line numbers), or none.
struct SettingLines {
  int32_t KeyLine = -1;
  std::vector<int32_t> Continuations;
};

struct SettingsProblemCount {
  std::string First;  // the first one's warning, "voq: FILE:LINE: ..."
  int32_t FirstLine = 0;
  int64_t Count = 0;
};

struct SettingsText {
  Settings Values;
  std::array<SettingLines, kSettingCount> Lines;
  int32_t FirstSectionLine = -1;  // 0-based; -1 when the file has none
  int32_t InihFirstError = 0;     // what inih itself calls the first bad line (1-based)
  std::array<SettingsProblemCount, kSettingsProblemKinds> Problems;
};

// The end of each line: one past its LF, or the end of the text.
std::vector<std::string_view> SplitSettingsLines(std::string_view text);

// The settings in text over the defaults; name is the file as warnings call it.
SettingsText ParseSettingsText(std::string_view text, std::string_view name);

// The problems' warnings: each kind's first, then "voq: FILE: N more like line L".
std::vector<std::string> DescribeSettingsProblems(const SettingsText& parsed,
                                                  std::string_view name);

// text with the settings in which (change bits) set to their values in
// settings: a setting whose value the text already gives keeps its line; one
// that differs has its key line rewritten and its continuations dropped; one
// the text does not give gets a line of its own after the last setting (or
// before the first section, or at the end).
std::string UpdateSettingsText(std::string_view text, const Settings& settings, uint32_t which);

}  // namespace voq::settings
