// The settings file on disk (voq.ini), held to the ranking file's rules: only
// a regular file (or a link to one, written through) is read or replaced,
// a read never blocks and takes at most 64 KiB, and a write goes through a
// temporary file renamed over the old one, changing only the lines of the
// settings that changed. A file that cannot be read, or reads only in part,
// costs the player a warning and the defaults for what was lost, never the
// start of the game, and is not written in that run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/player_file.h"
#include "settings/settings.h"

namespace voq::settings {

inline constexpr size_t kSettingsReadLimit = 64 * 1024;
inline constexpr uint32_t kAllSettings = ~uint32_t{0};

// The settings in the file at path, over the defaults, with a warning for
// each kind of problem (settings_text.h). A missing file is no problem:
// nothing has been changed yet. writable, when given, is false when the file
// is there but could not be read whole: it must not be written over.
Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& warnings,
                          bool* writable = nullptr);
Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& warnings,
                          bool* writable, base::PlayerFileCalls& calls);

// Writes the settings in which (change bits) into the file at path, creating
// its folder if need be: the file is read again and only those settings'
// lines change. False with a reason when the file is as it was.
bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string& error,
                       uint32_t which = kAllSettings);
bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string& error,
                       uint32_t which, base::PlayerFileCalls& calls);

// Keeps a run's settings: the file's as read, and writes back what changes
// in play, leaving what came from the command line out of the file.
class SettingsKeeper {
 public:
  // path empty: nothing is ever written; writable false: the file could not
  // be read, and a change says so once instead of writing it.
  SettingsKeeper(std::string path, Settings stored, bool writable = true)
      : path_(std::move(path)), stored_(stored), writable_(writable) {}

  // now: the run's settings after a change of the fields in changed. A
  // failure to write is one line on stderr; play goes on.
  void Keep(const Settings& now, uint32_t changed);

  const Settings& Stored() const { return stored_; }

 private:
  std::string path_;
  Settings stored_;
  bool writable_;
  bool refusalTold_ = false;
};

}  // namespace voq::settings
