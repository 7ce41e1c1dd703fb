// What a message shows of anything it did not write itself (a field of a
// file, an option's value, a key, a file name): cut short, with every byte
// that is not printable ASCII escaped, so that a huge or hostile value can
// neither flood the terminal nor drive it. One escaping rule for them all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace voq::files {

inline constexpr size_t kQuotedFieldMax = 40;     // bytes of a field shown; "..." marks the rest
inline constexpr size_t kShownFileNameMax = 200;  // a file name is shown in full up to this

// value's first max bytes, a byte that is not printable ASCII (or a
// backslash) as \xNN, "..." after them when there was more.
std::string EscapeField(std::string_view value, size_t max);

// "'abc'", "'\x1b[2J'", "'0123...'".
std::string QuoteField(std::string_view value);

// A file name in quotes, as a sentence names it: "'my file.log'".
std::string QuoteFileName(std::string_view path);

// A file name where a message line starts with it ("voq: FILE: reason"): escaped, not quoted.
std::string ShowFileName(std::string_view path);

}  // namespace voq::files
