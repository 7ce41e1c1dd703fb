#include "settings/setting_table.h"

#include "files/parse_integer.h"

namespace voq::settings {

const SettingRow* FindSettingOption(std::string_view name) {
  for (const SettingRow& row : kSettingRows) {
    if (!row.Option.empty() && row.Option == name) return &row;
  }
  return nullptr;
}

std::string DescribeSettingRange(const SettingRow& row) {
  return "an integer from " + std::to_string(row.Min) + " to " + std::to_string(row.Max);
}

std::optional<int32_t> ParseSettingNumber(const SettingRow& row, std::string_view text) {
  int32_t value = 0;
  if (!files::ParseInRange<int32_t>(text, row.Min, row.Max, value)) return std::nullopt;
  return value;
}

}  // namespace voq::settings
