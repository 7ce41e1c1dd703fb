// Input logs: plain text, one line per change of input,
//
//   # frame  x    y    buttons  keys
//   1        248  208  0        0
//   37       248  208  1        0
//
// A line's state is in place before that frame's steps run and stays until
// the next line. x, y are the pointer in the 480x413 client area; buttons has
// bit 1 left and bit 2 right; keys bit 1 left, 2 right, 4 up and 8 down arrow.
// '#' starts a comment. Replaying a recording with the same seed and start
// reproduces the run exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/output_file.h"
#include "loop/loop_state.h"

namespace voq {
struct Run;
}

namespace voq::replay {

inline constexpr uint8_t kLogButtonLeft = 1;
inline constexpr uint8_t kLogButtonRight = 2;
inline constexpr uint8_t kLogButtonsMax = 3;
inline constexpr uint8_t kLogKeyLeft = 1;
inline constexpr uint8_t kLogKeyRight = 2;
inline constexpr uint8_t kLogKeyUp = 4;
inline constexpr uint8_t kLogKeyDown = 8;
inline constexpr uint8_t kLogKeysMax = 15;
// Client coordinates are taken as signed 16-bit, as a window system reports
// them; a pointer captured during a drag may be outside the window.
inline constexpr int32_t kLogCoordinateMin = -32768;
inline constexpr int32_t kLogCoordinateMax = 32767;

// The input as one line of a log writes it.
struct InputSample {
  int32_t X, Y;  // client pixels
  uint8_t Buttons, Keys;
  bool operator==(const InputSample&) const = default;
};

struct InputLogEntry {
  int64_t Frame;  // from 1, strictly rising from line to line
  InputSample State;
};

// "voq: NAME:LINE: what", the error of a malformed line.
std::string LineError(std::string_view name, size_t lineNumber, std::string_view what);

// The next line of text (without its newline); text moves past it.
std::string_view TakeLogLine(std::string_view& text);

// Parses a whole log. On a malformed line returns false with
// error = "voq: NAME:LINE: <what is wrong>"; entries then holds the lines before it.
bool ParseInputLog(std::string_view text, std::string_view name,
                   std::vector<InputLogEntry>& entries, std::string& error);

// Room for the longest line a recording writes.
inline constexpr size_t kLogLineCapacity = 64;

// One line as a recording writes it, columns lined up under the header,
// ending in a newline; returns its length.
size_t FormatInputLogLine(const InputLogEntry& entry, std::span<char, kLogLineCapacity> out);

// The column header a recording writes above its first line.
inline constexpr std::string_view kLogColumnHeader = "# frame  x    y    buttons  keys\n";

// No log a recording writes comes near this; an endless source stops here.
inline constexpr size_t kInputLogReadLimit = 64 * 1024 * 1024;

// Reads the file at path whole, never waiting on a FIFO without a writer;
// false with the reason it cannot be read, or when it is larger than
// kInputLogReadLimit ("voq: FILE: larger than 64 MiB").
bool ReadInputLogText(const std::string& path, std::string& text, std::string& error);

// Reads and parses the file at path; errors as above, or the reason it cannot be read.
bool ReadInputLog(const std::string& path, std::vector<InputLogEntry>& entries, std::string& error);

// The current input in log terms: x = MouseX + 88, y = MouseY + 48.
InputSample SampleInput(const loop::InputState& input);

// Delivers the change from previous to next through the input handlers, as a
// window would: a pointer move only when x, y differ, the buttons when they
// changed, one key event per arrow that changed. With previous null (the first
// line) the pointer move is always delivered, buttons and keys against an idle
// start.
void DeliverInputChange(Run& run, const InputSample* previous, const InputSample& next);

// Plays a parsed log back into a run, one frame at a time.
struct InputReplay {
  std::vector<InputLogEntry> Entries;
  size_t Next = 0;  // the first entry not yet applied
};

// Before the steps of frame: applies the line written for it, if any.
void ApplyReplayFrame(Run& run, InputReplay& replay, int64_t frame);

// Writes a run's input as a log: the first frame and every frame whose input
// differs from the frame before. Each line reaches the file as it happens, so
// a run that is killed keeps the log up to its last change.
class InputRecorder {
 public:
  // Creates the file, or opens what is there; nothing is written, and a file
  // that was there is left as it was, until the first frame is recorded (the
  // run has really begun). False with a reason in error.
  bool Open(const std::string& path, std::string& error);
  bool IsOpen() const { return file_.IsOpen(); }

  // Before the first frame: the header lines (comments that say how to
  // reproduce the run), then the column header.
  void Begin(std::string_view header);

  // After the frame's input was applied, before its steps.
  void RecordFrame(const loop::InputState& input, int64_t frame);

  // A comment line of the run's own (one ending in a newline), written at once.
  void WriteComment(std::string_view line);

  // Flushes and closes; false with a reason when anything failed to write.
  bool Close(std::string& error) { return file_.Close(error); }
  void Discard() { file_.Discard(); }

 private:
  files::OutputFile file_;
  bool hasLast_ = false;
  InputSample last_{};
};

}  // namespace voq::replay
