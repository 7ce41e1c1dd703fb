#include "render/pad_number.h"

#include <algorithm>
#include <cstring>

namespace voq::render {
namespace {

constexpr int32_t kMaxDigits = 11;  // "-2147483648"

// The decimal text of value, written backwards from the end of digits;
// returns where it starts.
char* FormatDecimal(int32_t value, char (&digits)[kMaxDigits]) {
  char* p = digits + kMaxDigits;
  // Through 64 bits, so the most negative value has a magnitude too.
  int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = '-';
  return p;
}

}  // namespace

void ClearText(TextBuffer& out) {
  out.Length = 0;
}

void AppendText(TextBuffer& out, std::string_view text) {
  // A full buffer keeps what fits; the game's texts are far shorter.
  const auto room = static_cast<size_t>(TextBuffer::kCapacity - out.Length);
  const size_t count = std::min(text.size(), room);
  std::memcpy(out.Chars + out.Length, text.data(), count);
  out.Length += static_cast<int32_t>(count);
}

void AppendNumber(TextBuffer& out, int32_t value) {
  char digits[kMaxDigits];
  const char* start = FormatDecimal(value, digits);
  AppendText(out, std::string_view(start, static_cast<size_t>(digits + kMaxDigits - start)));
}

void PadNumber(TextBuffer& out, std::string_view pad, int32_t value) {
  char digits[kMaxDigits];
  const char* start = FormatDecimal(value, digits);
  const std::string_view number(start, static_cast<size_t>(digits + kMaxDigits - start));
  // The last pad.size() characters of pad followed by number.
  if (number.size() >= pad.size()) {
    AppendText(out, number.substr(number.size() - pad.size()));
  } else {
    AppendText(out, pad.substr(number.size()));
    AppendText(out, number);
  }
}

}  // namespace voq::render
