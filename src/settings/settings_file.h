// The settings file on disk, read with inih. A file that cannot be read, or
// reads only in part, costs the player a warning and the defaults for what
// was lost, never the start of the game.
#pragma once

#include <string>
#include <vector>

#include "settings/settings.h"

namespace voq::settings {

// The settings in the file at path, over the defaults. Each problem adds one
// line to warnings: "voq: FILE:LINE: ..." for the first line that is not
// "key = value", "voq: FILE: key: reason" for each value that cannot be used.
// A missing file is no problem: nothing has been changed yet.
Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& warnings);

// Replaces the file at path with settings, creating its folder if need be.
// The new file takes the old one's place in one step, so a crash while
// writing leaves the old settings, never half of them. False with a reason.
bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string& error);

// Keeps a run's settings: the file's as read, and writes back what changes
// in play, leaving what came from the command line out of the file.
class SettingsKeeper {
 public:
  // path empty: nothing is ever written.
  SettingsKeeper(std::string path, Settings stored) : path_(std::move(path)), stored_(stored) {}

  // now: the run's settings after a change of the fields in changed. A
  // failure to write is one line on stderr; play goes on.
  void Keep(const Settings& now, uint32_t changed);

  const Settings& Stored() const { return stored_; }

 private:
  std::string path_;
  Settings stored_;
};

}  // namespace voq::settings
