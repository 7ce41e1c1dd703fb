// Feeds arbitrary bytes to the settings file's reader and writer. What inih
// calls the first bad line must be the first line the reader tells as not a
// setting; the warnings must stay few and printable; writing the settings it
// read back must leave the text as it was; and writing other settings (all of
// them, or one) must read back as exactly those, the rest unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/setting_table.h"
#include "settings/settings_text.h"

namespace {

using namespace voq::settings;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Other settings, each in its row's range, drawn from the input's bytes.
Settings OtherSettings(std::string_view text) {
  Settings other;
  for (size_t row = 0; row < kSettingCount; ++row) {
    const SettingRow& setting = kSettingRows[row];
    const auto byte = text.empty() ? 0u : static_cast<unsigned char>(text[row % text.size()]);
    const int32_t span = setting.Max - setting.Min + 1;
    setting.Field.Write(other, setting.Min + static_cast<int32_t>((byte + row) % span));
  }
  return other;
}

void CheckWarnings(const SettingsText& parsed) {
  const auto notASetting = parsed.Problems[static_cast<size_t>(SettingsProblem::NotASetting)];
  Check(parsed.InihFirstError == (notASetting.Count > 0 ? notASetting.FirstLine : 0));
  const auto warnings = DescribeSettingsProblems(parsed, "fuzz.ini");
  Check(warnings.size() <= 2 * kSettingsProblemKinds);
  for (const std::string& warning : warnings) {
    Check(warning.size() < 1000);
    for (const char c : warning)
      Check(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SettingsText parsed = ParseSettingsText(text, "fuzz.ini");
  CheckWarnings(parsed);
  Check(UpdateSettingsText(text, parsed.Values, ~0u) == text);

  const Settings other = OtherSettings(text);
  Check(ParseSettingsText(UpdateSettingsText(text, other, ~0u), "fuzz.ini").Values == other);
  for (size_t row = 0; row < kSettingCount; ++row) {
    Settings expected = parsed.Values;
    const SettingField& field = kSettingRows[row].Field;
    field.Write(expected, field.Read(other));
    const std::string one = UpdateSettingsText(text, other, uint32_t{1} << row);
    Check(ParseSettingsText(one, "fuzz.ini").Values == expected);
  }
  return 0;
}
