// Right-aligned number text of a fixed width, without allocation.
#pragma once

#include <cstdint>
#include <string_view>

namespace voq::render {

// Holds a short text built in place (scores, report lines, floating texts).
struct TextBuffer {
  static constexpr int32_t kCapacity = 64;
  char Chars[kCapacity];
  int32_t Length;

  std::string_view View() const { return {Chars, static_cast<size_t>(Length)}; }
};

void ClearText(TextBuffer& out);
void AppendText(TextBuffer& out, std::string_view text);
void AppendNumber(TextBuffer& out, int32_t value);  // decimal, "-" for negatives

// Appends the last pad.size() characters of (pad followed by the decimal text of
// value): a number right-aligned in a field as wide as pad, filled with pad's characters.
void PadNumber(TextBuffer& out, std::string_view pad, int32_t value);

}  // namespace voq::render
