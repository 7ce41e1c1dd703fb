#include "files/quoted_field.h"

#include <array>
#include <cstdio>

namespace voq::files {

std::string QuoteField(std::string_view value) {
  std::string out = "'";
  for (size_t i = 0; i < value.size() && i < kQuotedFieldMax; ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      std::array<char, 5> hex;
      std::snprintf(hex.data(), hex.size(), "\\x%02x", c);
      out += hex.data();
    }
  }
  if (value.size() > kQuotedFieldMax) out += "...";
  out.push_back('\'');
  return out;
}

}  // namespace voq::files
