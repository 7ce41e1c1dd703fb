// Where the game keeps the player's files when the command line does not say:
// the ranking file, F12 screenshots and kept replays in the player's data
// folder, the settings in the config folder.
#pragma once

#include <string>

#include "files/user_dirs.h"

namespace voq::files {

inline constexpr const char* kScreenshotFolder = "screenshots";
inline constexpr const char* kKeptReplaysFolder = "replays";
inline constexpr const char* kSettingsFileName = "voq.ini";

struct RankingLocation {
  std::string Path;           // the ranking file to read and save
  std::string CarryOverPath;  // read once in its place while Path is missing; empty: none
  std::string Folder;         // to create before the first read; empty: nothing to create
};

// given is --ranking's value, empty without the option. A given file is used
// as it stands. Otherwise the file lives in the data folder, and an old one
// in the working directory carries the player's scores over; with no data
// folder at all (no HOME), the working directory is the one place left.
RankingLocation LocateRankingFile(const std::string& given,
                                  const EnvironmentLookup& env = LookUpProcessEnvironment);

// The data folder's screenshots folder, or the working directory without one.
std::string LocateScreenshotFolder(const EnvironmentLookup& env = LookUpProcessEnvironment);

// The data folder's replays folder, where ranked games are kept; empty
// without a data folder (then none are kept).
std::string LocateKeptReplaysFolder(const EnvironmentLookup& env = LookUpProcessEnvironment);

// The config folder's settings file; empty without a config folder (no HOME).
std::string LocateSettingsFile(const EnvironmentLookup& env = LookUpProcessEnvironment);

}  // namespace voq::files
