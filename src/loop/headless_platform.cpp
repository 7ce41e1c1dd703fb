/*
 * Lets the game run without a window, on a clock that moves only when asked to sleep, with message
 * text sent to stderr and file lookups made on the real disk.
 */
#include "loop/headless_platform.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace voq::loop {

// A wake-up time already past leaves the clock alone, so time never runs backward.
void HeadlessPlatform::SleepUntil(uint64_t micros) {
  if (micros > now_) now_ = micros;
}

void HeadlessPlatform::ShowMessage(std::string_view text) {
  // A message box may hold several lines, broken by CR, LF or CR LF.
  while (true) {
    const size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    std::fprintf(stderr, "voq: %.*s\n", static_cast<int>(line.size()), line.data());
    if (end == std::string_view::npos) break;
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
    // A break at the very end adds no blank line, but two breaks in a row do print one.
    if (text.empty()) break;
  }
}

std::string HeadlessPlatform::ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return "./";
  std::string dir = exe.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

bool HeadlessPlatform::FileExists(const std::string& path) {
  // With an error code, a failed lookup gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace voq::loop
