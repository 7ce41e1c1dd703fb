#include "settings/setting_table.h"

#include "files/parse_integer.h"

namespace voq::settings {

const SettingRow* FindSettingOption(std::string_view name) {
  for (const SettingRow& row : kSettingRows) {
    if (!row.Option.empty() && row.Option == name) return &row;
  }
  return nullptr;
}

std::string DescribeSettingValues(const SettingRow& row) {
  if (row.Form == SettingForm::Word) {
    std::string words;
    for (size_t i = 0; i < row.Words.size(); ++i) {
      if (i > 0) words += i + 1 == row.Words.size() ? " or " : ", ";
      words += row.Words[i];
    }
    return words;
  }
  return "an integer from " + std::to_string(row.Min) + " to " + std::to_string(row.Max);
}

std::optional<int32_t> ParseSettingValue(const SettingRow& row, std::string_view text) {
  if (row.Form == SettingForm::Word) {
    for (size_t i = 0; i < row.Words.size(); ++i) {
      if (row.Words[i] == text) return static_cast<int32_t>(i);
    }
    return std::nullopt;
  }
  int32_t value = 0;
  if (!files::ParseInRange<int32_t>(text, row.Min, row.Max, value)) return std::nullopt;
  return value;
}

std::string_view SettingWord(const SettingRow& row, int32_t value) {
  return row.Words[static_cast<size_t>(value)];
}

}  // namespace voq::settings
