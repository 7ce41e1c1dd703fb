// A value from a file, as an error line shows it: in single quotes, cut
// short, with every byte that is not printable ASCII escaped, so that a huge
// or hostile field can neither flood the terminal nor drive it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace voq::files {

inline constexpr size_t kQuotedFieldMax = 40;  // bytes of the value shown; "..." marks the rest

// "'abc'", "'\x1b[2J'", "'0123...'".
std::string QuoteField(std::string_view value);

}  // namespace voq::files
