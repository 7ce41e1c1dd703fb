#include "front/ranking_store.h"
#include "base/file_modes.h"
#include "base/sync_directory.h"
#include "base/write_all.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

namespace voq::front {

namespace {

using base::kNewFileMode;
using base::SyncDirectory;
constexpr int kMaxLinkHops = 40;  // as the kernel's own limit on a path's links
constexpr int kMaxTempNames = 100;
// Another instance holds the lock for a few milliseconds at a time; one that
// holds it far longer is stuck, and a save without the lock still replaces the
// file whole.
constexpr int kLockAttempts = 2500;
constexpr long kLockRetryNanos = 2'000'000;

// Closes a descriptor on every way out of a scope.
class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

  // Closes now and reports whether the close succeeded (a late write error shows here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file that path names at the end of its chain of symbolic links (which
// may not exist yet). A chain that never ends is left as it stands, and
// opening it then fails.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return path;
    target.resize(static_cast<size_t>(length));
    path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  return path;
}

bool Exists(const std::string& path, struct stat& info) {
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

RankingStore::RankingStore(std::string path, std::string carryOverPath)
    : path_(std::move(path)), carryOverPath_(std::move(carryOverPath)) {}

RankingStore::~RankingStore() {
  Unlock();
}

bool RankingStore::Read(std::string& bytes) {
  bytes.clear();
  const FileState state = ReadTarget(FollowLinks(path_), bytes);
  sawFile_ = state == FileState::Read;
  saw_ = bytes;
  bool read = state == FileState::Read;
  if (state == FileState::Unusable) savesAllowed_ = false;
  // No file yet: an older one may carry the player's scores over.
  if (state == FileState::Absent && !carryOverPath_.empty()) {
    read = ReadFrom(carryOverPath_, bytes) == FileState::Read;
  }
  Unlock();
  if (!read) bytes.clear();
  return read;
}

SaveOutcome RankingStore::Save(std::string bytes, const MergeOnSave& merge) {
  if (!savesAllowed_) return Refuse();
  const std::string target = FollowLinks(path_);
  std::string current;
  const FileState state = ReadTarget(target, current);  // takes the lock
  if (state == FileState::Unusable) {
    Unlock();
    savesAllowed_ = false;
    return Refuse();
  }
  const bool present = state == FileState::Read;
  if (merge && present && (!sawFile_ || current != saw_)) {
    merge(sawFile_ ? std::string_view(saw_) : std::string_view(), current, bytes);
  }
  const bool saved = Replace(target, bytes);
  Unlock();
  if (!saved) {
    // What is on disk is still what was read just now.
    sawFile_ = present;
    saw_ = std::move(current);
    return SaveOutcome::Failed;
  }
  sawFile_ = true;
  saw_ = std::move(bytes);
  return SaveOutcome::Saved;
}

SaveOutcome RankingStore::Refuse() {
  if (refusalTold_) return SaveOutcome::Skipped;
  refusalTold_ = true;
  return SaveOutcome::Refused;
}

// Reads target under the lock, which stays held for the caller to release.
// Only a regular file (or none at all) is ours: anything else in its place,
// or a file that cannot be read, is Unusable.
RankingStore::FileState RankingStore::ReadTarget(const std::string& target, std::string& bytes) {
  struct stat info;
  if (Exists(target, info) && !S_ISREG(info.st_mode)) return FileState::Unusable;
  LockFor(target);
  return ReadFrom(target, bytes);
}

RankingStore::FileState RankingStore::ReadFrom(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = OpenForReading(path);
  if (fd < 0) {
    return errno == ENOENT || errno == ENOTDIR ? FileState::Absent : FileState::Unusable;
  }
  FileCloser closer(fd);
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return FileState::Unusable;

  bytes.resize(kRankingReadLimit);
  size_t filled = 0;
  while (filled < kRankingReadLimit) {
    const ssize_t got = ReadSome(fd, bytes.data() + filled, kRankingReadLimit - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      bytes.clear();
      return FileState::Unusable;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  return FileState::Read;
}

// A temporary file of this save's own beside target, written, synced and
// renamed over it; on any failure the temporary file is removed and target
// is untouched.
bool RankingStore::Replace(const std::string& target, std::string_view bytes) {
  struct stat old;
  const bool hadFile = Exists(target, old);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kMaxTempNames && fd < 0; ++attempt) {
    temp =
        target + "." + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter_) + ".tmp";
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                kNewFileMode);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  FileCloser closer(fd);
  // The new file keeps the old one's permissions.
  if (hadFile) ::fchmod(fd, old.st_mode & 0777);
  const bool written =
      base::WriteAll(
          bytes, [this, fd](const char* data, size_t size) { return WriteSome(fd, data, size); }) &&
      SyncFile(fd) == 0 && closer.Close() && RenameFile(temp, target) == 0;
  if (!written) {
    ::unlink(temp.c_str());
    return false;
  }
  // Makes the rename itself survive a power cut. The new file is complete
  // either way, so a directory that cannot be synced is no failure of the save.
  SyncDirectory(DirectoryOf(target));
  return true;
}

// Takes the lock on target's lock file, waiting a bounded time for another
// instance to let go. False when it could not be had: the caller goes on
// without it (a folder that takes no new file is also no place to save).
bool RankingStore::LockFor(const std::string& target) {
  Unlock();
  lockPath_ = target + ".lock";
  const int fd =
      ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
             kNewFileMode);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lockFd_ = fd;
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    const timespec pause{0, kLockRetryNanos};
    ::nanosleep(&pause, nullptr);
  }
  ::close(fd);
  return false;
}

void RankingStore::Unlock() {
  if (lockFd_ < 0) return;
  ::close(lockFd_);  // closing the last descriptor lets the lock go
  lockFd_ = -1;
}

int RankingStore::OpenForReading(const std::string& path) {
  // Non-blocking, so that a FIFO put in the file's place cannot hold the game up.
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

ssize_t RankingStore::ReadSome(int fd, char* data, size_t size) {
  return ::read(fd, data, size);
}

ssize_t RankingStore::WriteSome(int fd, const char* data, size_t size) {
  return ::write(fd, data, size);
}

int RankingStore::SyncFile(int fd) {
  return ::fsync(fd);
}

int RankingStore::RenameFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str());
}

}  // namespace voq::front
