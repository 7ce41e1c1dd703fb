#include "front/ranking_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace voq::front {

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the process's umask, as any new file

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

}  // namespace

RankingStore::RankingStore(std::string path, std::string carryOverPath)
    : path_(std::move(path)), carryOverPath_(std::move(carryOverPath)), tempPath_(path_ + ".tmp") {}

bool RankingStore::Read(std::string& bytes) {
  struct stat info;
  if (!carryOverPath_.empty() && ::lstat(path_.c_str(), &info) != 0 && errno == ENOENT) {
    return ReadFile(carryOverPath_, bytes);
  }
  return ReadFile(path_, bytes);
}

bool RankingStore::ReadFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Non-blocking, so that a FIFO in the file's place cannot hold the start-up up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  FileCloser closer(fd);
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;

  bytes.resize(kRankingReadLimit);
  size_t filled = 0;
  while (filled < kRankingReadLimit) {
    const ssize_t got = ReadSome(fd, bytes.data() + filled, kRankingReadLimit - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  return true;
}

bool RankingStore::Save(std::string_view bytes) {
  const int fd =
      ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
             kNewFileMode);
  if (fd < 0) return false;
  FileCloser closer(fd);
  const bool written = WriteAll(fd, bytes) && SyncFile(fd) == 0 && closer.Close() &&
                       RenameFile(tempPath_, path_) == 0;
  if (!written) {
    ::unlink(tempPath_.c_str());
    return false;
  }
  SyncDirectory();
  return true;
}

bool RankingStore::WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// Makes the rename itself survive a power cut. The new file is complete
// either way, so a directory that cannot be synced is no failure of the save.
void RankingStore::SyncDirectory() {
  const int fd = ::open(DirectoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
