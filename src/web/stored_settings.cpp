#include "web/stored_settings.h"

namespace voq::web {

namespace {

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

bool IsSkipped(std::string_view line) {
  return line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[';
}

}  // namespace

settings::Settings ParseStoredSettings(std::string_view text, std::vector<std::string>& warnings) {
  settings::Settings out;
  int32_t number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (IsSkipped(line)) continue;
    const size_t equals = line.find('=');
    const std::string where = "voq: settings:" + std::to_string(number) + ": ";
    if (equals == std::string_view::npos) {
      warnings.push_back(where + "not a 'key = value' line");
      continue;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    std::string reason;
    if (!settings::ApplySetting(out, key, Trim(line.substr(equals + 1)), reason)) {
      warnings.push_back(where + std::string(key) + ": " + reason);
    }
  }
  return out;
}

}  // namespace voq::web
