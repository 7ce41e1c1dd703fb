/*
 * EscapeField does the byte work; the other functions choose its limit and whether quotes go round
 * the result.
 */
#include "files/quoted_field.h"

#include <array>
#include <cstdio>

namespace voq::files {

std::string EscapeField(std::string_view value, size_t max) {
  std::string out;
  for (size_t i = 0; i < value.size() && i < max; ++i) {
    // Unsigned, because a negative char would widen to ffffffe9 instead of e9 and be cut short by
    // the buffer.
    const auto c = static_cast<unsigned char>(value[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      std::array<char, 5> hex;
      std::snprintf(hex.data(), hex.size(), "\\x%02x", c);
      out += hex.data();
    }
  }
  // max counts input bytes, not output: 40 escaped bytes and the dots come to 163 characters.
  if (value.size() > max) out += "...";
  return out;
}

namespace {

std::string InQuotes(std::string_view value, size_t max) {
  std::string out(1, '\'');
  out += EscapeField(value, max);
  out.push_back('\'');
  return out;
}

}  // namespace

std::string QuoteField(std::string_view value) {
  return InQuotes(value, kQuotedFieldMax);
}

std::string QuoteFileName(std::string_view path) {
  return InQuotes(path, kShownFileNameMax);
}

std::string ShowFileName(std::string_view path) {
  return EscapeField(path, kShownFileNameMax);
}

}  // namespace voq::files
