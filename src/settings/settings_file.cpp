/*
 * Loads the player's settings from disk at start and merges later changes back into the same file.
 * Reading goes from raw text through the parser to a settings value plus warnings, and also yields
 * a flag saying whether the file may be written. SettingsKeeper carries that flag and the last
 * stored values through the run, and passes just the differing fields on to the writer. The writer
 * reads the file afresh before it edits, so lines changed by hand during the run survive.
 */
#include "settings/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/quoted_field.h"
#include "files/user_dirs.h"
#include "settings/settings_text.h"

namespace voq::settings {

namespace {

std::string Prefix(const std::string& path) {
  return "voq: " + files::ShowFileName(path) + ": ";
}

// Why a file that is there cannot be used; empty when it can.
std::string WhyUnusable(base::FileRead read, int error) {
  if (read == base::FileRead::TooLarge) {
    return "larger than " + std::to_string(kSettingsReadLimit / 1024) + " KiB";
  }
  // An absent file counts as usable here, so the writer goes on to create it.
  if (read != base::FileRead::Unusable) return {};
  return error != 0 ? std::strerror(error) : "not a regular file";
}

}  // namespace

Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& warnings,
                          bool* writable) {
  base::PlayerFileCalls calls;
  return ReadSettingsFile(path, warnings, writable, calls);
}

Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& warnings,
                          bool* writable, base::PlayerFileCalls& calls) {
  base::RemoveStaleTemporaries(base::FollowLinks(path));  // a killed instance's half-write
  std::string text;
  int error = 0;
  const base::FileRead read = calls.ReadRegular(path, kSettingsReadLimit, text, error);
  if (writable != nullptr)
    *writable = read == base::FileRead::Absent || read == base::FileRead::Read;
  if (read == base::FileRead::Unusable) {
    warnings.push_back(Prefix(path) + "cannot be read: " + WhyUnusable(read, error) +
                       "; the defaults are used and it is not written");
    return {};
  }
  // Unlike the unusable case this goes on to the parser, so settings within the part that was read
  // still take effect.
  if (read == base::FileRead::TooLarge) {
    warnings.push_back(Prefix(path) + WhyUnusable(read, error) +
                       ": only its start is read, and it is not written");
  }
  const SettingsText parsed = ParseSettingsText(text, path);
  for (std::string& warning : DescribeSettingsProblems(parsed, path))
    warnings.push_back(std::move(warning));
  return parsed.Values;
}

bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string& error,
                       uint32_t which) {
  base::PlayerFileCalls calls;
  return WriteSettingsFile(path, settings, error, which, calls);
}

bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string& error,
                       uint32_t which, base::PlayerFileCalls& calls) {
  // Folder, read and replacement all use the resolved target; a rename over path itself would put
  // a plain file where the link was. Messages keep path, the name the player knows.
  const std::string target = base::FollowLinks(path);
  if (std::string reason; !files::MakeUserDir(base::DirectoryOf(target), reason)) {
    error = Prefix(path) + "cannot create its folder: " + reason;
    return false;
  }
  std::string text;
  int readError = 0;
  const base::FileRead read = calls.ReadRegular(target, kSettingsReadLimit, text, readError);
  if (const std::string why = WhyUnusable(read, readError); !why.empty()) {
    error = Prefix(path) + "not written: " + why;
    return false;
  }
  // A new file lists every setting, so that the player sees what there is.
  if (read == base::FileRead::Absent) text = FormatSettings(Settings{});
  if (!calls.Replace(target, UpdateSettingsText(text, settings, which))) {
    error = Prefix(path) + "cannot be written: " + std::strerror(errno);
    return false;
  }
  return true;
}

void SettingsKeeper::Keep(const Settings& now, uint32_t changed) {
  // With scale 2 stored, scale 4 from the command line and the volume changed in play, next has
  // scale 2 and the new volume, so the one-run scale stays out of the file.
  const Settings next = KeepChangedSettings(stored_, now, changed);
  if (path_.empty() || next == stored_) return;
  // Taken before stored_ is overwritten, since afterwards the two would be equal and no bit would
  // be set.
  const uint32_t different = DifferentSettings(stored_, next);
  stored_ = next;
  if (!writable_) {
    if (!refusalTold_) {
      std::fprintf(stderr, "%snot written, as it could not be read at start\n",
                   Prefix(path_).c_str());
    }
    refusalTold_ = true;
    return;
  }
  if (std::string error; !WriteSettingsFile(path_, stored_, error, different)) {
    std::fprintf(stderr, "%s\n", error.c_str());
  }
}

}  // namespace voq::settings
