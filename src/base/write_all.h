// Writing a whole buffer to a file descriptor, through short writes and signals.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace voq::base {

// writeSome(data, size) writes up to size bytes as ::write does. Every byte
// goes out, or the result is false with errno telling why; a write that
// puts nothing and reports no error counts as a failure, not as a loop.
template <typename WriteSome>
bool WriteAll(std::string_view bytes, WriteSome writeSome) {
  while (!bytes.empty()) {
    const ssize_t put = writeSome(bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

inline bool WriteAll(int fd, std::string_view bytes) {
  return WriteAll(bytes, [fd](const char* data, size_t size) { return ::write(fd, data, size); });
}

}  // namespace voq::base
