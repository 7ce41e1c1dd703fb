#include "settings/settings_text.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "files/quoted_field.h"

namespace voq::settings {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCommentStarts = ";#";  // at the start of a line, as inih takes them
constexpr char kInlineComment = ';';               // after a space, as inih takes it

bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The line as inih sees it: up to a NUL, the first line without its byte
// order mark.
std::string_view InihView(std::string_view line, size_t index) {
  line = line.substr(0, line.find('\0'));
  if (index == 0 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    line.remove_prefix(kByteOrderMark.size());
  }
  return line;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

// Whether "[name]" closes before an inline comment, as inih's section test.
bool ClosesSection(std::string_view trimmed) {
  bool wasSpace = false;
  for (size_t i = 1; i < trimmed.size(); ++i) {
    if (trimmed[i] == ']') return true;
    if (wasSpace && trimmed[i] == kInlineComment) return false;
    wasSpace = IsSpace(trimmed[i]);
  }
  return false;
}

struct ParseState {
  std::string_view name;
  std::vector<std::string_view> lines;
  size_t next = 0;  // the line the reader hands over next
  SettingsText out;
  std::vector<bool> taken;  // lines inih passed to the handler
  std::vector<bool> tooLong;
  bool hasPreviousName = false;  // inih's: a continuation line continues it
  size_t lastRow = kSettingCount;
  std::string buffer;
};

void Report(ParseState& state, SettingsProblem kind, size_t index, const std::string& what) {
  SettingsProblemCount& problem = state.out.Problems[static_cast<size_t>(kind)];
  if (problem.Count++ > 0) return;
  problem.FirstLine = static_cast<int32_t>(index + 1);
  problem.First =
      "voq: " + files::ShowFileName(state.name) + ":" + std::to_string(index + 1) + ": " + what;
}

// A line the handler did not get: a comment, a blank, a section, or a line
// that is not a setting.
void ClassifyUntaken(ParseState& state, size_t index) {
  if (state.taken[index] || state.tooLong[index]) return;
  const std::string_view line = Trim(InihView(state.lines[index], index));
  if (line.empty() || kCommentStarts.find(line.front()) != std::string_view::npos) return;
  if (line.front() == '[' && ClosesSection(line)) {
    state.hasPreviousName = false;
    state.lastRow = kSettingCount;
    if (state.out.FirstSectionLine < 0) state.out.FirstSectionLine = static_cast<int32_t>(index);
    return;
  }
  Report(state, SettingsProblem::NotASetting, index,
         "not a setting (expected 'key = value'); ignored");
}

// inih's reader: one of our lines at a time, so that its line numbers are
// ours; a line longer than its buffer is told here and read as a blank one.
char* ReadLine(char* str, int num, void* stream) {
  auto& state = *static_cast<ParseState*>(stream);
  if (state.next > 0) ClassifyUntaken(state, state.next - 1);
  if (state.next >= state.lines.size()) return nullptr;
  const size_t index = state.next++;
  const std::string_view line = state.lines[index];
  if (num < 2) return nullptr;
  // The limit leaves out the LF, so that ending the last line does not change it.
  const size_t limit = static_cast<size_t>(num) - 2;
  if (line.size() - (line.ends_with('\n') ? 1 : 0) > limit) {
    state.tooLong[index] = true;
    Report(state, SettingsProblem::TooLong, index,
           "longer than " + std::to_string(limit) + " characters; ignored");
    std::memcpy(str, "\n", 2);
    return str;
  }
  std::memcpy(str, line.data(), line.size());
  str[line.size()] = '\0';
  return str;
}

int TakeSetting(void* user, const char* /*section*/, const char* name, const char* value) {
  auto& state = *static_cast<ParseState*>(user);
  const size_t index = state.next - 1;
  state.taken[index] = true;
  const std::string_view raw = InihView(state.lines[index], index);
  const bool continuation = state.hasPreviousName && !raw.empty() && IsSpace(raw.front());
  state.hasPreviousName = true;
  size_t row = continuation ? state.lastRow : SettingIndex(name);
  if (!continuation) state.lastRow = row;
  std::string reason;
  if (row == kSettingCount) {
    if (!continuation && !ApplySetting(state.out.Values, name, value, reason)) {
      Report(state, SettingsProblem::UnknownKey, index, files::QuoteField(name) + " " + reason);
    }
    return 1;
  }
  SettingLines& lines = state.out.Lines[row];
  if (continuation) {
    lines.Continuations.push_back(static_cast<int32_t>(index));
  } else {
    lines.KeyLine = static_cast<int32_t>(index);
    lines.Continuations.clear();
  }
  if (!ApplySetting(state.out.Values, kSettingRows[row].Key, value, reason)) {
    Report(state, SettingsProblem::BadValue, index,
           std::string(kSettingRows[row].Key) + ": " + reason);
  }
  return 1;  // a bad value is reported here, not as a bad line
}

}  // namespace

std::vector<std::string_view> SplitSettingsLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

SettingsText ParseSettingsText(std::string_view text, std::string_view name) {
  ParseState state;
  state.name = name;
  state.lines = SplitSettingsLines(text);
  state.taken.assign(state.lines.size(), false);
  state.tooLong.assign(state.lines.size(), false);
  state.out.InihFirstError = ini_parse_stream(ReadLine, &state, TakeSetting, &state);
  return std::move(state.out);
}

std::vector<std::string> DescribeSettingsProblems(const SettingsText& parsed,
                                                  std::string_view name) {
  std::vector<std::string> warnings;
  for (const SettingsProblemCount& problem : parsed.Problems) {
    if (problem.Count == 0) continue;
    warnings.push_back(problem.First);
    if (problem.Count > 1) {
      warnings.push_back("voq: " + files::ShowFileName(name) + ": " +
                         std::to_string(problem.Count - 1) + " more like line " +
                         std::to_string(problem.FirstLine));
    }
  }
  return warnings;
}

namespace {

size_t LastLineOf(const SettingLines& lines) {
  return static_cast<size_t>(lines.Continuations.empty() ? lines.KeyLine
                                                         : lines.Continuations.back());
}

// Where a setting the text lacks goes: after the last setting it gives, else
// before its first section (where a key would belong to no section), else
// at the end. Never before an indented line, which would continue the new
// setting, nor before the first line, which may carry the byte order mark.
size_t InsertionPoint(const SettingsText& parsed, const std::vector<std::string_view>& lines) {
  size_t after = 0;
  bool any = false;
  for (const SettingLines& lines : parsed.Lines) {
    if (lines.KeyLine < 0) continue;
    after = std::max(after, LastLineOf(lines) + 1);
    any = true;
  }
  if (any) return after;
  const int32_t section = parsed.FirstSectionLine;
  if (section > 0 && lines[static_cast<size_t>(section)].starts_with('[')) {
    return static_cast<size_t>(section);
  }
  return lines.size();
}

std::string_view EndOfLine(std::string_view line) {
  if (line.ends_with("\r\n")) return "\r\n";
  return line.ends_with('\n') ? "\n" : "";
}

void AppendLines(std::string& out, const std::string& lines) {
  if (lines.empty()) return;
  if (!out.empty() && out.back() != '\n') out += '\n';
  out += lines;
}

}  // namespace

std::string UpdateSettingsText(std::string_view text, const Settings& settings, uint32_t which) {
  const SettingsText parsed = ParseSettingsText(text, {});
  const std::vector<std::string_view> lines = SplitSettingsLines(text);
  std::vector<std::string> replaced(lines.size());
  std::vector<bool> changed(lines.size(), false);
  std::string added;
  for (size_t row = 0; row < kSettingCount; ++row) {
    const SettingField& field = kSettingRows[row].Field;
    if ((which & (uint32_t{1} << row)) == 0 || field.Read(parsed.Values) == field.Read(settings)) {
      continue;
    }
    const SettingLines& at = parsed.Lines[row];
    if (at.KeyLine < 0) {
      added += FormatSettingLine(row, settings) + "\n";
      continue;
    }
    const auto key = static_cast<size_t>(at.KeyLine);
    const std::string_view mark =
        key == 0 && lines[0].starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view();
    replaced[key] =
        std::string(mark) + FormatSettingLine(row, settings) + std::string(EndOfLine(lines[key]));
    changed[key] = true;
    for (const int32_t continuation : at.Continuations)
      changed[static_cast<size_t>(continuation)] = true;  // dropped: replaced by nothing
  }
  const size_t insertAt = InsertionPoint(parsed, lines);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == insertAt) AppendLines(out, added);
    out += changed[i] ? std::string_view(replaced[i]) : lines[i];
  }
  if (insertAt >= lines.size()) AppendLines(out, added);
  return out;
}

}  // namespace voq::settings
