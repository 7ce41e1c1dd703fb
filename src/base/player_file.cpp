/*
 * Reads a player's file into memory up to a limit, and replaces one by filling a temporary beside
 * it, syncing that and renaming it over the old file. Opening for reading, reading, writing,
 * syncing and renaming go through the overridable calls at the end; status checks and the
 * temporary's creation and removal go straight to the system. A temporary's name carries its
 * writer's PID, which the clean-up parses back to tell leftovers from writes still in progress.
 */
#include "base/player_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "base/file_modes.h"
#include "base/sync_directory.h"
#include "base/write_all.h"

namespace voq::base {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit on a path's links
constexpr int kMaxTempNames = 100;

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    // readlink cuts a long target silently, so the buffer has one spare byte: a 10-byte link gets
    // 11, and a result of 11 means the link has changed since lstat. A reported size of 0 gets 256
    // bytes.
    std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return path;
    target.resize(static_cast<size_t>(length));
    // A relative target counts from the link's own folder, not the working directory: /a/link to
    // b/c becomes /a/b/c.
    path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  return path;
}

FileCloser::~FileCloser() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileCloser::Close() {
  const int fd = fd_;
  // Cleared before closing, so the destructor cannot close the same number again after another
  // open has been given it.
  fd_ = -1;
  return ::close(fd) == 0;
}

FileRead PlayerFileCalls::ReadRegular(const std::string& path, size_t limit, std::string& bytes,
                                      int& error) {
  bytes.clear();
  error = 0;
  const int fd = OpenForReading(path);
  if (fd < 0) {
    error = errno;
    return error == ENOENT || error == ENOTDIR ? FileRead::Absent : FileRead::Unusable;
  }
  FileCloser closer(fd);
  struct stat info;
  // Checked on the open descriptor, so the file tested is the file read even if the path changes
  // meanwhile. error stays 0 on this way out.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return FileRead::Unusable;
  // One byte past the limit tells a file that fits from one that does not.
  bytes.resize(limit + 1);
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ReadSome(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      bytes.clear();
      return FileRead::Unusable;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  // With a limit of 4, a 7-byte file fills 5 bytes and is cut to 4 as TooLarge; a 4-byte file
  // fills 4 and is Read.
  bytes.resize(std::min(filled, limit));
  return filled > limit ? FileRead::TooLarge : FileRead::Read;
}

std::string PlayerFileCalls::TemporaryName(const std::string& target, unsigned counter) {
  return target + "." + std::to_string(::getpid()) + "-" + std::to_string(counter) + ".tmp";
}

long PlayerFileCalls::TemporaryOwner(const std::string& target, std::string_view name) {
  const size_t slash = target.rfind('/');
  const std::string_view base = slash == std::string::npos
                                    ? std::string_view(target)
                                    : std::string_view(target).substr(slash + 1);
  constexpr std::string_view kEnd = ".tmp";
  if (!name.starts_with(base) || name.size() <= base.size() + 1 || name[base.size()] != '.' ||
      !name.ends_with(kEnd)) {
    return 0;
  }
  // For target dir/rank and name rank.123-4.tmp this is 123-4, giving 123. For rank.tmp the count
  // wraps and substr takes the rest, tmp, which has no dash and gives 0.
  const std::string_view middle =
      name.substr(base.size() + 1, name.size() - base.size() - 1 - kEnd.size());
  const size_t dash = middle.find('-');
  auto digits = [](std::string_view s) {
    // Eighteen digits fit a 64-bit long, so stol does not overflow there.
    return !s.empty() && s.size() <= 18 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (dash == std::string_view::npos || !digits(middle.substr(0, dash)) ||
      !digits(middle.substr(dash + 1))) {
    return 0;
  }
  return std::stol(std::string(middle.substr(0, dash)));
}

bool ProcessRuns(long pid) {
  // Signal 0 delivers nothing and just tests for the process. Zero and negative PIDs would address
  // process groups, so they count as running and their files stay.
  return pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

void RemoveStaleTemporaries(const std::string& target) {
  RemoveStaleFiles(DirectoryOf(target), [&target](std::string_view name) {
    return PlayerFileCalls::TemporaryOwner(target, name);
  });
}

void RemoveStaleFiles(const std::string& folder,
                      const std::function<long(std::string_view name)>& ownerOf) {
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  const int dir = ::dirfd(entries);
  while (const dirent* entry = ::readdir(entries)) {
    const long owner = ownerOf(entry->d_name);
    struct stat info;
    if (owner > 0 && !ProcessRuns(owner) &&
        ::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
      ::unlinkat(dir, entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

bool PlayerFileCalls::Replace(const std::string& target, std::string_view bytes) {
  struct stat old;
  const bool hadFile = ::lstat(target.c_str(), &old) == 0;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kMaxTempNames && fd < 0; ++attempt) {
    temp = TemporaryName(target, ++tempCounter_);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                kNewFileMode);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  FileCloser closer(fd);
  // The mode given to open is narrowed by the umask; fchmod is not, so a 0664 file stays 0664.
  if (hadFile) ::fchmod(fd, old.st_mode & 0777);
  // The order matters: sync and close can still report a write error, and the rename must not
  // happen after one.
  const bool written =
      WriteAll(bytes,
               [this, fd](const char* data, size_t size) { return WriteSome(fd, data, size); }) &&
      SyncFile(fd) == 0 && closer.Close() && RenameFile(temp, target) == 0;
  if (!written) {
    // unlink may overwrite errno, and the caller needs the reason of the step that failed.
    const int reason = errno;
    ::unlink(temp.c_str());
    errno = reason;
    return false;
  }
  // Makes the rename itself survive a power cut. The new file is complete
  // either way, so a folder that cannot be synced is no failure of the write.
  SyncDirectory(DirectoryOf(target));
  return true;
}

int PlayerFileCalls::OpenForReading(const std::string& path) {
  // Non-blocking, so that a FIFO put in the file's place cannot hold the game up.
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

ssize_t PlayerFileCalls::ReadSome(int fd, char* data, size_t size) {
  return ::read(fd, data, size);
}

ssize_t PlayerFileCalls::WriteSome(int fd, const char* data, size_t size) {
  return ::write(fd, data, size);
}

int PlayerFileCalls::SyncFile(int fd) {
  return ::fsync(fd);
}

// rename swaps the name in one step, so whoever opens the target finds the old file or the new
// one.
int PlayerFileCalls::RenameFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str());
}

}  // namespace voq::base
