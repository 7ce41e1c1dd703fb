/*
 * Finding a folder reads only the environment and touches no disk; MakeUserDir is the separate
 * step that creates it, and it takes the empty string of a failed lookup as an error.
 */
#include "files/user_dirs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "files/quoted_field.h"

namespace voq::files {
namespace {

bool IsAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

std::string FindUserDir(const EnvironmentLookup& env, const char* variable,
                        const char* homeRelative) {
  if (const char* base = env(variable); IsAbsolute(base)) return std::string(base) + "/voq";
  if (const char* home = env("HOME"); IsAbsolute(home)) {
    std::string dir(home);
    // HOME=/ gives /.local/share/voq, without a doubled slash.
    if (dir.back() != '/') dir += '/';
    return dir + homeRelative + "/voq";
  }
  return {};
}

bool IsDir(const std::string& path) {
  // stat follows links, so a link to a folder counts as one.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string FindUserDataDir(const EnvironmentLookup& env) {
  return FindUserDir(env, "XDG_DATA_HOME", ".local/share");
}

std::string FindUserConfigDir(const EnvironmentLookup& env) {
  return FindUserDir(env, "XDG_CONFIG_HOME", ".config");
}

bool MakeUserDir(const std::string& dir, std::string& error) {
  if (dir.empty()) {
    error = "voq: no folder for the player's files (HOME is not set)";
    return false;
  }
  // Walk down from the root, making each missing folder in turn.
  for (std::size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
    // For /home/p/voq this yields /home, /home/p and, once end is npos, the whole path.
    const std::string prefix = dir.substr(0, end);
    // A prefix ending in a slash comes from a doubled or trailing one, and its folder was handled
    // a step earlier.
    if (!prefix.empty() && prefix.back() != '/' && ::mkdir(prefix.c_str(), 0700) != 0 &&
        errno != EEXIST) {
      error = "voq: cannot create folder " + QuoteFileName(prefix) + ": " + std::strerror(errno);
      return false;
    }
    if (end == std::string::npos) break;
  }
  // EEXIST is also what mkdir reports for a plain file, so only this check proves dir is a folder.
  if (!IsDir(dir)) {
    error = "voq: " + QuoteFileName(dir) + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace voq::files
