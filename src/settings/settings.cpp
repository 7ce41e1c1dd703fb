#include "settings/settings.h"

#include <array>

#include "files/quoted_field.h"
#include "settings/setting_table.h"

namespace voq::settings {

namespace {

constexpr std::array<std::string_view, 4> kTrueWords = {"true", "yes", "on", "1"};
constexpr std::array<std::string_view, 4> kFalseWords = {"false", "no", "off", "0"};

std::optional<int32_t> ParseFlag(std::string_view text) {
  for (const bool value : {true, false}) {
    for (const std::string_view word : value ? kTrueWords : kFalseWords) {
      if (text == word) return value;
    }
  }
  return std::nullopt;
}

std::optional<int32_t> ParseFileValue(const SettingRow& row, std::string_view text) {
  if (row.Form == SettingForm::Flag) return ParseFlag(text);
  if (!row.Auto.empty() && text == row.Auto) return DefaultSetting(row);
  return ParseSettingValue(row, text);
}

std::string DescribeFileValue(const SettingRow& row) {
  if (row.Form == SettingForm::Flag) return "true or false";
  if (row.Auto.empty()) return DescribeSettingValues(row);
  return std::string(row.Auto) + " or " + DescribeSettingValues(row);
}

std::string FormatFileValue(const SettingRow& row, int32_t value) {
  if (row.Form == SettingForm::Flag) return value != 0 ? "true" : "false";
  if (row.Form == SettingForm::Word) return std::string(SettingWord(row, value));
  if (!row.Auto.empty() && value == DefaultSetting(row)) return std::string(row.Auto);
  return std::to_string(value);
}

std::string ListKeys() {
  std::string keys;
  for (const SettingRow& row : kSettingRows) {
    if (!keys.empty()) keys += ", ";
    keys += row.Key;
  }
  return keys;
}

}  // namespace

bool ApplySetting(Settings& s, std::string_view key, std::string_view value, std::string& reason) {
  const size_t index = SettingIndex(key);
  if (index == kSettingCount) {
    reason = "is not a setting (" + ListKeys() + ")";
    return false;
  }
  const SettingRow& row = kSettingRows[index];
  const std::optional<int32_t> parsed = ParseFileValue(row, value);
  if (!parsed) {
    reason = "expects " + DescribeFileValue(row) + ", got " + files::QuoteField(value);
    return false;
  }
  row.Field.Write(s, *parsed);
  return true;
}

std::string FormatSettings(const Settings& s) {
  std::string text =
      "# VOQ settings. The game writes this file when a setting changes in play;\n"
      "# options on the command line win over it for that run.\n";
  for (const SettingRow& row : kSettingRows) {
    text += std::string(row.Key) + " = " + FormatFileValue(row, row.Field.Read(s)) + "\n";
  }
  return text;
}

Settings KeepChangedSettings(Settings stored, const Settings& now, uint32_t changed) {
  for (size_t i = 0; i < kSettingCount; ++i) {
    const SettingField& field = kSettingRows[i].Field;
    if (changed & (uint32_t{1} << i)) field.Write(stored, field.Read(now));
  }
  return stored;
}

uint32_t DifferentSettings(const Settings& a, const Settings& b) {
  uint32_t bits = 0;
  for (size_t i = 0; i < kSettingCount; ++i) {
    const SettingField& field = kSettingRows[i].Field;
    if (field.Read(a) != field.Read(b)) bits |= uint32_t{1} << i;
  }
  return bits;
}

}  // namespace voq::settings
