// Whole-field integer parsing for the text files the game reads.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace voq::files {

// True when text is exactly one decimal integer in lo..hi (stored in out).
template <typename Int>
bool ParseInRange(std::string_view text, Int lo, Int hi, Int& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

}  // namespace voq::files
