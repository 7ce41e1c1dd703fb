#include "settings/settings_file.h"

#include <fcntl.h>
#include <ini.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/file_modes.h"
#include "base/sync_directory.h"
#include "base/write_all.h"
#include "files/user_dirs.h"

namespace voq::settings {

namespace {

struct ReadContext {
  const std::string* path;
  Settings* settings;
  std::vector<std::string>* warnings;
};

// inih hands over every key = value it finds, in any section.
int TakeSetting(void* user, const char* /*section*/, const char* name, const char* value) {
  auto& context = *static_cast<ReadContext*>(user);
  std::string reason;
  if (!ApplySetting(*context.settings, name, value, reason)) {
    context.warnings->push_back("voq: " + *context.path + ": " + name + ": " + reason);
  }
  return 1;  // a bad value is reported here, not as a bad line
}

std::string Reason(int error) {
  return std::strerror(error);
}

}  // namespace

Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& warnings) {
  Settings settings;
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    if (errno != ENOENT) warnings.push_back("voq: " + path + ": cannot be read: " + Reason(errno));
    return settings;
  }
  ReadContext context{&path, &settings, &warnings};
  const int firstBadLine = ini_parse_file(file, TakeSetting, &context);
  const bool readFailed = std::ferror(file) != 0;
  std::fclose(file);
  if (readFailed) {
    warnings.push_back("voq: " + path + ": cannot be read to the end");
  } else if (firstBadLine > 0) {
    warnings.push_back("voq: " + path + ":" + std::to_string(firstBadLine) +
                       ": not a setting (expected 'key = value'); the settings after it that "
                       "could be read are used");
  }
  return settings;
}

bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string& error) {
  const std::filesystem::path target(path);
  if (std::string reason;
      target.has_parent_path() && !files::MakeUserDir(target.parent_path().string(), reason)) {
    error = "voq: " + path + ": cannot create its folder: " + reason;
    return false;
  }
  const std::string temporary = path + ".new-" + std::to_string(::getpid());
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, base::kNewFileMode);
  if (fd < 0) {
    error = "voq: " + path + ": cannot be written: " + Reason(errno);
    return false;
  }
  const bool written = base::WriteAll(fd, FormatSettings(settings)) && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "voq: " + path + ": cannot be written: " + Reason(written ? errno : writeError);
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename lasts through a power cut only once its folder is synced.
  base::SyncDirectory(target.has_parent_path() ? target.parent_path().string() : ".");
  return true;
}

void SettingsKeeper::Keep(const Settings& now, uint32_t changed) {
  const Settings next = KeepChangedSettings(stored_, now, changed);
  if (path_.empty() || next == stored_) return;
  stored_ = next;
  if (std::string error; !WriteSettingsFile(path_, stored_, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
  }
}

}  // namespace voq::settings
