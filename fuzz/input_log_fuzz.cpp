// Feeds arbitrary bytes to the input-log parser and to the reader of a
// recording's header. A log it accepts must have rising frames and values in
// range, must read back the same when written out as a recording would write
// it, and replayed into a fresh run must leave exactly the last line's input
// in place. A header it accepts must read back the same when written out.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "run.h"
#include "shell/input_log.h"
#include "shell/replay_header.h"

namespace {

using namespace voq::shell;

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckEntries(const std::vector<InputLogEntry>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const InputLogEntry& e = entries[i];
    Check(e.Frame >= 1 && (i == 0 || e.Frame > entries[i - 1].Frame));
    Check(e.State.X >= kLogCoordinateMin && e.State.X <= kLogCoordinateMax);
    Check(e.State.Y >= kLogCoordinateMin && e.State.Y <= kLogCoordinateMax);
    Check(e.State.Buttons <= kLogButtonsMax && e.State.Keys <= kLogKeysMax);
  }
}

void CheckRewrite(const std::vector<InputLogEntry>& entries) {
  std::string text;
  std::array<char, kLogLineCapacity> line;
  for (const InputLogEntry& e : entries)
    text.append(line.data(), FormatInputLogLine(e, line));
  std::vector<InputLogEntry> again;
  std::string error;
  Check(ParseInputLog(text, "rewritten", again, error));
  Check(again.size() == entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    Check(again[i].Frame == entries[i].Frame && again[i].State == entries[i].State);
  }
}

void CheckReplay(const std::vector<InputLogEntry>& entries) {
  if (entries.empty()) return;
  auto run = voq::MakeRun();
  InputReplay replay{entries, 0};
  ApplyReplayFrame(*run, replay, entries.back().Frame);
  Check(replay.Next == entries.size());
  Check(SampleInput(run->shell.Input) == entries.back().State);
}

void CheckHeader(std::string_view text) {
  ReplayHeader header;
  std::string error;
  if (!ParseReplayHeader(text, "fuzz.log", header, error)) {
    Check(error.rfind("voq: fuzz.log:", 0) == 0);
    return;
  }
  const std::string written = FormatReplayHeader(header);
  ReplayHeader again;
  Check(ParseReplayHeader(written, "rewritten", again, error));
  Check(FormatReplayHeader(again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckHeader(text);
  std::vector<InputLogEntry> entries;
  std::string error;
  if (!ParseInputLog(text, "fuzz.log", entries, error)) {
    Check(error.rfind("voq: fuzz.log:", 0) == 0);
    return 0;
  }
  CheckEntries(entries);
  CheckRewrite(entries);
  CheckReplay(entries);
  return 0;
}
