#include "replay/replay_header.h"

#include <array>
#include <cstdio>
#include <limits>

#include "files/parse_integer.h"
#include "files/quoted_field.h"

namespace voq::replay {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

}  // namespace

bool ParseRankingScores(std::string_view text, front::RankedScores& out) {
  size_t slot = 0;
  while (true) {
    text = Trim(text);
    if (text.empty()) break;
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]))
      ++end;
    if (slot == out.size() ||
        !files::ParseInRange<int32_t>(text.substr(0, end), 0, front::kMaxStoredScore, out[slot]) ||
        (slot > 0 && out[slot] > out[slot - 1])) {
      return false;
    }
    ++slot;
    text.remove_prefix(end);
  }
  return slot == out.size();
}

std::string FormatRankingScores(const front::RankedScores& scores) {
  std::string out;
  for (const int32_t score : scores) {
    if (!out.empty()) out += ' ';
    out += std::to_string(score);
  }
  return out;
}

namespace {

bool ParseGameFrames(std::string_view text, int64_t& first, int64_t& last) {
  const size_t gap = text.find_first_of(" \t");
  if (gap == std::string_view::npos) return false;
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  int64_t a = 0;
  int64_t b = 0;
  if (!files::ParseInRange<int64_t>(text.substr(0, gap), 1, kMost, a) ||
      !files::ParseInRange<int64_t>(Trim(text.substr(gap)), 1, kMost, b) || a > b) {
    return false;
  }
  first = a;
  last = b;
  return true;
}

bool IsVersion(std::string_view text) {
  if (text.empty() || text.size() > files::kQuotedFieldMax) return false;
  for (const char c : text) {
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  return true;
}

// Reads one "key: value" comment into header; returns what is wrong, or an
// empty string (also for a comment that is no header key).
std::string ReadKey(std::string_view key, std::string_view value, ReplayHeader& h) {
  auto wrong = [&](std::string_view expects) {
    return std::string(key) + " " + files::QuoteField(value) + " is not " + std::string(expects);
  };
  if (key == "version") {
    if (!IsVersion(value)) return wrong("a version such as 1.0.0");
    h.Version = std::string(value);
  } else if (key == "seed") {
    if (!files::ParseInRange<uint32_t>(value, 0, std::numeric_limits<uint32_t>::max(), h.Seed)) {
      return wrong("an unsigned 32-bit integer (0 to 4294967295)");
    }
    h.HasSeed = true;
  } else if (key == "start") {
    if (!loop::ParseStartPointName(value, h.Start)) {
      return wrong("intro, title, game, boss or ending");
    }
    h.HasStart = true;
  } else if (key == "preset") {
    if (!loop::ParsePresetName(value, h.Preset)) {
      return wrong("none, left, right, up or down");
    }
    h.HasPreset = true;
  } else if (key == "ranking") {
    if (!ParseRankingScores(value, h.Ranking)) return wrong(kRankingScoresExpected);
    h.HasRanking = true;
  } else if (key == "frames") {
    if (!files::ParseInRange<int64_t>(value, 1, std::numeric_limits<int64_t>::max(), h.Frames)) {
      return wrong("a positive integer");
    }
  } else if (key == "game") {
    if (!ParseGameFrames(value, h.GameFirst, h.GameLast)) {
      return wrong("two frames, the game's first and its last, the first not after the last");
    }
  }
  return {};
}

// Adds "--option value" to a list of them.
void AppendOption(std::string& list, std::string_view option, std::string_view value) {
  if (!list.empty()) list += ' ';
  list += option;
  list += ' ';
  list += value;
}

}  // namespace

bool ParseReplayHeader(std::string_view text, std::string_view name, ReplayHeader& header,
                       std::string& error) {
  header = ReplayHeader{};
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t newline = text.find('\n');
    const std::string_view line = Trim(text.substr(0, newline));
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (line.empty()) continue;
    if (line.front() != '#') break;  // the first input line ends the header
    const std::string_view comment = Trim(line.substr(1));
    const size_t colon = comment.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string what =
        ReadKey(Trim(comment.substr(0, colon)), Trim(comment.substr(colon + 1)), header);
    if (!what.empty()) {
      error = "voq: " + files::ShowFileName(name) + ":" + std::to_string(lineNumber) + ": " + what;
      return false;
    }
  }
  return true;
}

std::string FormatReplayHeader(const ReplayHeader& h) {
  std::string out;
  auto line = [&](std::string_view key, std::string_view value) {
    out += "# ";
    out += key;
    out += ": ";
    out += value;
    out += '\n';
  };
  if (!h.Version.empty()) line("version", h.Version);
  if (h.HasSeed) line("seed", std::to_string(h.Seed));
  if (h.HasStart) line("start", loop::StartPointName(h.Start));
  if (h.HasPreset) line("preset", loop::PresetName(h.Preset));
  if (h.HasRanking) line("ranking", FormatRankingScores(h.Ranking));
  if (h.Frames > 0) line("frames", std::to_string(h.Frames));
  if (h.GameFirst > 0) line("game", std::to_string(h.GameFirst) + " " + std::to_string(h.GameLast));
  return out;
}

std::vector<std::string> MergeReplayHeader(const ReplayHeader& h, std::string_view name,
                                           settings::CommandLine& options, uint32_t& seed) {
  std::string given, recorded;
  auto differ = [&](std::string_view option, std::string_view mine, std::string_view theirs) {
    if (mine == theirs) return;
    AppendOption(given, option, mine);
    AppendOption(recorded, option, theirs);
  };
  if (h.HasSeed && options.Seed) {
    differ("--seed", std::to_string(*options.Seed), std::to_string(h.Seed));
  } else if (h.HasSeed) {
    seed = h.Seed;
  }
  if (h.HasStart && options.Start) {
    differ("--start", loop::StartPointName(*options.Start), loop::StartPointName(h.Start));
  } else if (h.HasStart) {
    options.Start = h.Start;
  }
  if (h.HasPreset && options.Preset) {
    differ("--preset", loop::PresetName(*options.Preset), loop::PresetName(h.Preset));
  } else if (h.HasPreset) {
    options.Preset = h.Preset;
  }
  if (h.Frames > 0 && options.Frames) {
    differ("--frames", std::to_string(*options.Frames), std::to_string(h.Frames));
  } else if (h.Frames > 0) {
    options.Frames = h.Frames;
  }

  std::vector<std::string> notes;
  const std::string prefix = "voq: " + files::ShowFileName(name) + ": ";
  if (!given.empty()) {
    notes.push_back(prefix + "recorded with " + recorded + ", played with " + given +
                    " as the command line says");
  }
  if (!h.Version.empty() && h.Version != VOQ_VERSION) {
    notes.push_back(prefix + "recorded by voq " + h.Version +
                    ", this is voq " VOQ_VERSION "; it may play differently");
  }
  return notes;
}

}  // namespace voq::replay
