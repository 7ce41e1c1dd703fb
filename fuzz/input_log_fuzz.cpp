// Feeds arbitrary bytes, through a file and the game's file reader, to the
// input-log parser and to the reader of a recording's header. A log it
// accepts must have rising frames and values in range, must read back the
// same when written out as a recording would write it, and replayed into a
// fresh run must leave exactly the last line's input in place. A header it
// accepts must read back the same when written out.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "replay/input_log.h"
#include "replay/replay_header.h"
#include "run.h"

namespace {

using namespace voq;

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckEntries(const std::vector<replay::InputLogEntry>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const replay::InputLogEntry& e = entries[i];
    Check(e.Frame >= 1 && (i == 0 || e.Frame > entries[i - 1].Frame));
    Check(e.State.X >= replay::kLogCoordinateMin && e.State.X <= replay::kLogCoordinateMax);
    Check(e.State.Y >= replay::kLogCoordinateMin && e.State.Y <= replay::kLogCoordinateMax);
    Check(e.State.Buttons <= replay::kLogButtonsMax && e.State.Keys <= replay::kLogKeysMax);
  }
}

void CheckRewrite(const std::vector<replay::InputLogEntry>& entries) {
  std::string text;
  std::array<char, replay::kLogLineCapacity> line;
  for (const replay::InputLogEntry& e : entries)
    text.append(line.data(), replay::FormatInputLogLine(e, line));
  std::vector<replay::InputLogEntry> again;
  std::string error;
  Check(replay::ParseInputLog(text, "rewritten", again, error));
  Check(again.size() == entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    Check(again[i].Frame == entries[i].Frame && again[i].State == entries[i].State);
  }
}

void CheckReplay(const std::vector<replay::InputLogEntry>& entries) {
  if (entries.empty()) return;
  auto run = voq::MakeRun();
  replay::InputReplay replay{entries, 0};
  replay::ApplyReplayFrame(*run, replay, entries.back().Frame);
  Check(replay.Next == entries.size());
  Check(replay::SampleInput(run->loop.Input) == entries.back().State);
}

void CheckHeader(std::string_view text) {
  replay::ReplayHeader header;
  std::string error;
  if (!replay::ParseReplayHeader(text, "fuzz.log", header, error)) {
    Check(error.rfind("voq: fuzz.log:", 0) == 0);
    return;
  }
  const std::string written = replay::FormatReplayHeader(header);
  replay::ReplayHeader again;
  Check(replay::ParseReplayHeader(written, "rewritten", again, error));
  Check(replay::FormatReplayHeader(again) == written);
}

// The bytes go to a file and come back through the game's own file reader,
// which must hand them over unchanged.
std::string ReadBackThroughAFile(std::string_view bytes) {
  // One file for the whole run, removed when the fuzzer exits.
  struct TempFile {
    TempFile() {
      const int fd = ::mkstemp(path.data());
      Check(fd >= 0);
      ::close(fd);
    }
    ~TempFile() { ::unlink(path.c_str()); }
    std::string path = "/tmp/voq-input-log-fuzz-XXXXXX";
  };
  static const TempFile temp;
  const std::string& path = temp.path;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr);
  Check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  Check(std::fclose(file) == 0);
  std::string text;
  std::string error;
  Check(replay::ReadInputLogText(path, text, error));
  Check(text == bytes);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string read = ReadBackThroughAFile({reinterpret_cast<const char*>(data), size});
  const std::string_view text(read);
  CheckHeader(text);
  std::vector<replay::InputLogEntry> entries;
  std::string error;
  if (!replay::ParseInputLog(text, "fuzz.log", entries, error)) {
    Check(error.rfind("voq: fuzz.log:", 0) == 0);
    return 0;
  }
  CheckEntries(entries);
  CheckRewrite(entries);
  CheckReplay(entries);
  return 0;
}
