/*
 * Reads a text log of mouse and arrow-key input and plays it back into a run, and records a live
 * run's input in the same format. ReadInputLog loads the whole text and parses it line by line,
 * stopping at the first error. ApplyReplayFrame then walks the entries frame by frame and passes
 * the differences between neighbouring samples to the form's handlers. On the recording side,
 * InputRecorder writes a line only when the sampled input changes. Its Open comes first, since the
 * other methods do nothing while the file is closed.
 */
#include "replay/input_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "files/parse_integer.h"
#include "files/quoted_field.h"
#include "loop/input_handlers.h"
#include "run.h"
#include "window/client_area.h"

namespace voq::replay {

namespace {

constexpr size_t kFieldCount = 5;  // frame x y buttons keys

struct ArrowBit {
  uint8_t Bit;
  loop::ArrowKey Key;
};
// The order here is the order in which key events reach the form when several arrows change in one
// sample.
constexpr std::array<ArrowBit, 4> kArrowBits = {{
    {kLogKeyLeft, loop::ArrowKey::Left},
    {kLogKeyRight, loop::ArrowKey::Right},
    {kLogKeyUp, loop::ArrowKey::Up},
    {kLogKeyDown, loop::ArrowKey::Down},
}};

bool IsBlank(char c) {
  // Taking '\r' as a blank lets lines that end in "\r\n" parse like those that end in "\n".
  return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line (comment already cut off) into at most kFieldCount + 1 fields;
// returns how many there were in all.
size_t SplitFields(std::string_view line, std::array<std::string_view, kFieldCount>& fields) {
  size_t count = 0;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i]))
      ++i;
    if (i == line.size()) break;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i]))
      ++i;
    // Fields past the fifth are counted but not stored, so ParseInputLog can reject the line and
    // say how many it found.
    if (count < kFieldCount) fields[count] = line.substr(start, i - start);
    ++count;
  }
  return count;
}

// "x '1e3' is not an integer from -32768 to 32767"
std::string FieldError(std::string_view name, std::string_view field, std::string_view expects) {
  std::string what(name);
  what += ' ';
  what += files::QuoteField(field);
  what += " is not ";
  what += expects;
  return what;
}

// Parses one line's fields; returns an empty string or what is wrong.
std::string ParseEntry(const std::array<std::string_view, kFieldCount>& f, InputLogEntry& e) {
  int32_t buttons = 0;
  int32_t keys = 0;
  if (!files::ParseInRange<int64_t>(f[0], 1, std::numeric_limits<int64_t>::max(), e.Frame)) {
    return FieldError("frame", f[0], "a positive integer");
  }
  constexpr std::string_view kCoordinate = "an integer from -32768 to 32767";
  if (!files::ParseInRange(f[1], kLogCoordinateMin, kLogCoordinateMax, e.State.X)) {
    return FieldError("x", f[1], kCoordinate);
  }
  if (!files::ParseInRange(f[2], kLogCoordinateMin, kLogCoordinateMax, e.State.Y)) {
    return FieldError("y", f[2], kCoordinate);
  }
  if (!files::ParseInRange<int32_t>(f[3], 0, kLogButtonsMax, buttons)) {
    return FieldError("buttons", f[3], "an integer from 0 to 3");
  }
  if (!files::ParseInRange<int32_t>(f[4], 0, kLogKeysMax, keys)) {
    return FieldError("keys", f[4], "an integer from 0 to 15");
  }
  // Both values passed their range checks above, so narrowing them to a byte loses nothing.
  e.State.Buttons = static_cast<uint8_t>(buttons);
  e.State.Keys = static_cast<uint8_t>(keys);
  return {};
}

}  // namespace

std::string LineError(std::string_view name, size_t lineNumber, std::string_view what) {
  std::string error = "voq: ";
  error += files::ShowFileName(name);
  error += ':';
  error += std::to_string(lineNumber);
  error += ": ";
  error += what;
  return error;
}

std::string_view TakeLogLine(std::string_view& text) {
  const size_t newline = text.find('\n');
  const std::string_view line = text.substr(0, newline);
  // A last line without a newline is taken whole. "a\nb\n" gives "a", then "b", and then leaves
  // the text empty, so the final newline does not count as one more line.
  text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
  return line;
}

bool ParseInputLog(std::string_view text, std::string_view name,
                   std::vector<InputLogEntry>& entries, std::string& error) {
  entries.clear();
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    std::string_view line = TakeLogLine(text);
    // A '#' starts a comment anywhere in the line. A line that is all comment ends up with no
    // fields and is skipped, but it still counts towards the line numbers in errors.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }

    std::array<std::string_view, kFieldCount> fields;
    const size_t count = SplitFields(line, fields);
    if (count == 0) continue;
    if (count != kFieldCount) {
      error =
          LineError(name, lineNumber,
                    "expected 5 fields (frame x y buttons keys), found " + std::to_string(count));
      return false;
    }
    InputLogEntry entry{};
    if (std::string what = ParseEntry(fields, entry); !what.empty()) {
      error = LineError(name, lineNumber, what);
      return false;
    }
    // Frames must strictly rise: after frame 5, another 5 is refused as well as a 4.
    // ApplyReplayFrame relies on this order, as it stops at the first entry that lies ahead. On an
    // error the entries parsed so far stay in the vector.
    if (!entries.empty() && entry.Frame <= entries.back().Frame) {
      error = LineError(name, lineNumber,
                        "frame " + std::to_string(entry.Frame) + " does not come after frame " +
                            std::to_string(entries.back().Frame));
      return false;
    }
    entries.push_back(entry);
  }
  return true;
}

size_t FormatInputLogLine(const InputLogEntry& entry, std::span<char, kLogLineCapacity> out) {
  const int length = std::snprintf(out.data(), out.size(), "%-8lld %-4d %-4d %-8u %u\n",
                                   static_cast<long long>(entry.Frame), entry.State.X,
                                   entry.State.Y, static_cast<unsigned>(entry.State.Buttons),
                                   static_cast<unsigned>(entry.State.Keys));
  // snprintf returns the length the full line would have had, which can exceed the buffer. The
  // result is therefore capped at the characters really stored, without the closing NUL, and a
  // failed call gives 0.
  return length > 0 ? std::min(static_cast<size_t>(length), out.size() - 1) : 0;
}

bool ReadInputLogText(const std::string& path, std::string& text, std::string& error) {
  auto fail = [&](int cause) {
    error =
        "voq: --replay: cannot read " + files::QuoteFileName(path) + ": " + std::strerror(cause);
    return false;
  };
  text.clear();
  // Opened without waiting: a FIFO with no writer is an empty log. Reads may
  // then wait for a writer that is there.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  // Only the open must not wait. With O_NONBLOCK still set, reading a FIFO whose writer has sent
  // nothing yet would fail with EAGAIN instead of waiting.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // Saved first, because close may overwrite errno.
    const int cause = errno;
    ::close(fd);
    return fail(cause);
  }
  std::array<char, 65536> chunk;
  int cause = 0;
  while (true) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    // A signal interrupted the read before any data came, so it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      cause = got < 0 ? errno : 0;
      break;
    }
    // Tested before appending, so the text never grows past the limit; a log of exactly the limit
    // is accepted.
    if (text.size() + static_cast<size_t>(got) > kInputLogReadLimit) {
      ::close(fd);
      text.clear();
      error = "voq: " + files::ShowFileName(path) + ": larger than 64 MiB";
      return false;
    }
    text.append(chunk.data(), static_cast<size_t>(got));
  }
  ::close(fd);
  if (cause != 0) {
    // Drops what was read before the error, so that a failed read never leaves part of a log
    // behind.
    text.clear();
    return fail(cause);
  }
  return true;
}

bool ReadInputLog(const std::string& path, std::vector<InputLogEntry>& entries,
                  std::string& error) {
  std::string text;
  // A failed read skips the parse, which leaves `entries` as the caller passed it.
  return ReadInputLogText(path, text, error) && ParseInputLog(text, path, entries, error);
}

InputSample SampleInput(const loop::InputState& input) {
  uint8_t buttons = 0;
  if (input.MouseLeft) buttons |= kLogButtonLeft;
  if (input.MouseRight) buttons |= kLogButtonRight;
  uint8_t keys = 0;
  if (input.KeyLeft) keys |= kLogKeyLeft;
  if (input.KeyRight) keys |= kLogKeyRight;
  if (input.KeyUp) keys |= kLogKeyUp;
  if (input.KeyDown) keys |= kLogKeyDown;
  // The offsets are added here so that the log holds positions in the form DeliverInputChange
  // passes to FormMouseMove.
  return {input.MouseX + window::kPointerOffsetX, input.MouseY + window::kPointerOffsetY, buttons,
          keys};
}

void DeliverInputChange(Run& run, const InputSample* previous, const InputSample& next) {
  const InputSample idle{};
  const InputSample& before = previous != nullptr ? *previous : idle;
  // The first entry has no predecessor and always sends a move, even to 0, 0. Its buttons and keys
  // are compared with an idle sample.
  if (previous == nullptr || next.X != before.X || next.Y != before.Y) {
    loop::FormMouseMove(run, next.X, next.Y);
  }
  if (next.Buttons != before.Buttons) {
    loop::FormMouseButtons(run, (next.Buttons & kLogButtonLeft) != 0,
                           (next.Buttons & kLogButtonRight) != 0);
  }
  for (const ArrowBit& arrow : kArrowBits) {
    const bool was = (before.Keys & arrow.Bit) != 0;
    const bool now = (next.Keys & arrow.Bit) != 0;
    // Only changes are sent, so a key held across both samples gives no event. Going from Left and
    // Up to Right and Up sends Left up, then Right down.
    if (now && !was) loop::FormKeyDown(run, arrow.Key);
    if (was && !now) loop::FormKeyUp(run, arrow.Key);
  }
}

void ApplyReplayFrame(Run& run, InputReplay& replay, int64_t frame) {
  // Entries whose frame has already passed are delivered too, in order, rather than skipped. With
  // entries at frames 3, 5 and 9 and Next at 0, a call for frame 6 delivers the first two and
  // leaves Next at 2, so none is sent twice.
  while (replay.Next < replay.Entries.size() && replay.Entries[replay.Next].Frame <= frame) {
    const InputSample* previous =
        replay.Next == 0 ? nullptr : &replay.Entries[replay.Next - 1].State;
    DeliverInputChange(run, previous, replay.Entries[replay.Next].State);
    ++replay.Next;
  }
}

bool InputRecorder::Open(const std::string& path, std::string& error) {
  // Forgets the last sample of an earlier recording, so the first RecordFrame after opening always
  // writes a line.
  hasLast_ = false;
  return file_.Open(path, error, files::OutputFile::Started::Later);
}

void InputRecorder::Begin(std::string_view header) {
  if (!file_.IsOpen()) return;
  file_.Write(header);
  file_.Write(kLogColumnHeader);
}

void InputRecorder::WriteComment(std::string_view line) {
  if (!file_.IsOpen()) return;
  file_.Start();
  file_.Write(line, files::OutputFile::Flush::Now);
}

void InputRecorder::RecordFrame(const loop::InputState& input, int64_t frame) {
  if (!file_.IsOpen()) return;
  file_.Start();
  const InputSample sample = SampleInput(input);
  // Unchanged input needs no line, as replay keeps the state until the next entry. If frames 1 to
  // 10 share one sample and frame 11 differs, only frames 1 and 11 are written.
  if (hasLast_ && sample == last_) return;
  hasLast_ = true;
  last_ = sample;
  std::array<char, kLogLineCapacity> line;
  const size_t size = FormatInputLogLine({frame, sample}, line);
  // Lines are rare: each is flushed, so that a run killed mid-way keeps its log.
  file_.Write({line.data(), size}, files::OutputFile::Flush::Now);
}

}  // namespace voq::replay
