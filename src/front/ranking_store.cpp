#include "front/ranking_store.h"
#include "base/file_modes.h"
#include "base/sync_directory.h"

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

using base::FollowLinks;
using base::kNewFileMode;
// Another instance holds the lock for a few milliseconds at a time. One that
// holds it for seconds is told about; a read then goes on without it (a
// rename never shows half a file), and a save is given up a few seconds later.
constexpr int kLockAttemptsBeforeTelling = 1000;  // about 2 s
constexpr int kReadLockAttempts = kLockAttemptsBeforeTelling + 1;
constexpr int kLockAttempts = 3000;  // about 6 s
constexpr long kLockRetryNanos = 2'000'000;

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
  const std::string target = FollowLinks(path_);
  const FileState state = ReadTarget(target, bytes, kReadLockAttempts);
  // Left by an instance that was killed mid-save; only one holding the lock may look.
  if (lockFd_ >= 0) base::RemoveStaleTemporaries(target);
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
  if (!pendingOther_.empty()) {
    // What this store saves is the table before the merge, as "saved" was live.
    if (merge) merge(std::string(bytes), pendingOther_, bytes);
    pendingOther_.clear();
    ++mergeCount_;
  }
  if (neverSave_) return SaveOutcome::Saved;
  if (!savesAllowed_) return Refuse();
  const std::string target = FollowLinks(path_);
  std::string current;
  const FileState state = ReadTarget(target, current, kLockAttempts);  // takes the lock
  if (state == FileState::Unusable) {
    Unlock();
    savesAllowed_ = false;
    return Refuse();
  }
  if (lockFd_ < 0) return SaveOutcome::Failed;  // never a save without the lock
  const bool present = state == FileState::Read;
  if (merge && present && (!sawFile_ || current != saw_)) {
    merge(sawFile_ ? std::string_view(saw_) : std::string_view(), current, bytes);
    ++mergeCount_;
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

bool RankingStore::SetAside() {
  if (neverSave_ || !savesAllowed_) return savesAllowed_;
  const std::string target = FollowLinks(path_);
  std::string current;
  const FileState state = ReadTarget(target, current, kLockAttempts);
  bool moved = true;
  if (state == FileState::Unusable) {
    moved = false;
  } else if (state == FileState::Read && sawFile_ && current == saw_) {
    moved = lockFd_ >= 0 && RenameFile(target, target + ".bad") == 0;
    if (moved) {
      base::SyncDirectory(base::DirectoryOf(target));
      sawFile_ = false;
      saw_.clear();
    }
  }
  Unlock();
  if (!moved) savesAllowed_ = false;
  return moved;
}

SaveOutcome RankingStore::Refuse() {
  if (refusalTold_) return SaveOutcome::Skipped;
  refusalTold_ = true;
  return SaveOutcome::Refused;
}

// Reads target under the lock, which stays held for the caller to release.
// Only a regular file (or none at all) is ours: anything else in its place,
// or a file that cannot be read, is Unusable.
RankingStore::FileState RankingStore::ReadTarget(const std::string& target, std::string& bytes,
                                                 int lockAttempts) {
  struct stat info;
  if (Exists(target, info) && !S_ISREG(info.st_mode)) return FileState::Unusable;
  LockFor(target, lockAttempts);
  return ReadFrom(target, bytes);
}

RankingStore::FileState RankingStore::ReadFrom(const std::string& path, std::string& bytes) {
  int error = 0;
  switch (ReadRegular(path, kRankingReadLimit, bytes, error)) {
    case base::FileRead::Absent:
      return FileState::Absent;
    case base::FileRead::Read:
    case base::FileRead::TooLarge:  // what follows a valid file's bytes is ignored
      return FileState::Read;
    case base::FileRead::Unusable:
      break;
  }
  return FileState::Unusable;
}

// Takes the lock on target's lock file, waiting a bounded time for another
// instance to let go. False when it could not be had: the caller goes on
// without it (a folder that takes no new file is also no place to save).
bool RankingStore::LockFor(const std::string& target, int attempts) {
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
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lockFd_ = fd;
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (attempt == kLockAttemptsBeforeTelling && !waitTold_) {
      waitTold_ = true;
      std::fputs("voq: another voq is saving; waiting\n", stderr);
    }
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

}  // namespace voq::front
