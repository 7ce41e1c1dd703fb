// The player's own folders, where a desktop expects them: scores, screenshots
// and kept replays under the data folder, settings under the config folder.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>

namespace voq::files {

// Looks up one environment variable; nullptr when it is unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

inline const char* LookUpProcessEnvironment(const char* name) {
  return std::getenv(name);
}

// "$XDG_DATA_HOME/voq", or "$HOME/.local/share/voq" when the variable is unset,
// empty or not absolute. Empty when neither gives an absolute folder.
std::string FindUserDataDir(const EnvironmentLookup& env = LookUpProcessEnvironment);

// "$XDG_CONFIG_HOME/voq", or "$HOME/.config/voq", on the same terms.
std::string FindUserConfigDir(const EnvironmentLookup& env = LookUpProcessEnvironment);

// Creates dir and any missing parents, each 0700 (nothing else is changed).
// True when dir is a folder afterwards; otherwise false with a reason in error.
bool MakeUserDir(const std::string& dir, std::string& error);

}  // namespace voq::files
