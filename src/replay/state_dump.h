// The state dump: one JSON object per line after a frame is presented, for
// tests and tools that follow a run from outside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "files/output_file.h"

namespace voq {
struct Run;
}

namespace voq::replay {

// Room for the longest line the dump can write.
inline constexpr size_t kDumpLineCapacity = 768;

// 64-bit FNV-1a over bytes.
uint64_t HashBytes(std::span<const uint8_t> bytes);

// Writes the dump line of the run after frame (counted from 1) into out,
// ending in a newline; returns its length.
size_t FormatStateDump(const Run& run, int64_t frame, std::span<char, kDumpLineCapacity> out);

// Writes the lines of every every-th frame to a file.
class StateDumpWriter {
 public:
  // A file that was there is left as it was until the first frame is dumped.
  bool Open(const std::string& path, int64_t every, std::string& error);
  bool IsOpen() const { return file_.IsOpen(); }

  // After the frame was presented.
  void DumpFrame(const Run& run, int64_t frame);

  // Flushes and closes; false with a reason when anything failed to write.
  bool Close(std::string& error) { return file_.Close(error); }
  void Discard() { file_.Discard(); }

 private:
  files::OutputFile file_;
  int64_t every_ = 1;
  char line_[kDumpLineCapacity];
};

}  // namespace voq::replay
