#include "files/output_file.h"
#include "base/file_modes.h"
#include "base/player_file.h"
#include "files/quoted_field.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace voq::files {

namespace {

using base::kNewFileMode;
constexpr int kOpenFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::string Describe(int error) {
  // Opening a FIFO without waiting fails this way when nothing reads it.
  if (error == ENXIO) return "no process is reading it";
  return std::strerror(error);
}

std::string Failure(const std::string& path, int error) {
  return "voq: " + ShowFileName(path) + ": " + Describe(error);
}

}  // namespace

OutputFile::~OutputFile() {
  std::string ignored;
  Close(ignored);
}

bool OutputFile::Open(const std::string& path, std::string& error, Started started) {
  Discard();
  path_ = path;
  // Made through a link at the file it names, so that a file made at the end
  // of a dangling link is known as the run's own, and removed as such.
  made_ = base::FollowLinks(path);
  // Made new when it can be, so that the run knows the file is its own.
  int fd = ::open(made_.c_str(), kOpenFlags | O_CREAT | O_EXCL, kNewFileMode);
  bool created = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = ::open(made_.c_str(), kOpenFlags | O_CREAT, kNewFileMode);
  struct stat info;
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    error = Failure(path, errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  const bool regular = S_ISREG(info.st_mode);
  // Writes may wait for a slow reader once the file is open; only the open must not.
  const int flags = ::fcntl(fd, F_GETFL);
  const bool truncateNow = started == Started::Now;
  if ((regular && !created && truncateNow && ::ftruncate(fd, 0) != 0) ||
      (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) {
    error = Failure(path, errno);
    ::close(fd);
    return false;
  }
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    error = Failure(path, errno);
    ::close(fd);
    return false;
  }
  created_ = created && regular;
  failure_ = 0;
  started_ = truncateNow;
  truncateAtStart_ = regular && !created && !truncateNow;
  held_.clear();
  device_ = info.st_dev;
  inode_ = info.st_ino;
  return true;
}

void OutputFile::Start() {
  if (file_ == nullptr || started_) return;
  started_ = true;
  if (truncateAtStart_ && ::ftruncate(::fileno(file_), 0) != 0 && failure_ == 0) failure_ = errno;
  Write(held_, Flush::Now);
  held_.clear();
  held_.shrink_to_fit();
}

void OutputFile::Write(std::string_view bytes, Flush flush) {
  if (file_ == nullptr) return;
  if (!started_) {
    held_.append(bytes);
    return;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() &&
                       (flush == Flush::Later || std::fflush(file_) == 0);
  if (!written && failure_ == 0) failure_ = errno;
}

bool OutputFile::Close(std::string& error) {
  if (file_ == nullptr) return true;
  if (!started_) {
    Discard();
    return true;
  }
  int reason = failure_;
  if (std::fflush(file_) != 0 && reason == 0) reason = errno;
  const bool writeFailed = std::ferror(file_) != 0;
  if (std::fclose(file_) != 0 && reason == 0) reason = errno;
  file_ = nullptr;
  if (!writeFailed && reason == 0) return true;
  error = reason != 0 ? Failure(path_, reason)
                      : "voq: " + ShowFileName(path_) + ": could not be written";
  RemoveIfOurs();
  return false;
}

void OutputFile::Discard() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  RemoveIfOurs();
}

// Only while the path still names the very file this run created.
void OutputFile::RemoveIfOurs() {
  struct stat info;
  if (created_ && ::lstat(made_.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      info.st_dev == device_ && info.st_ino == inode_) {
    ::unlink(made_.c_str());
  }
  created_ = false;
}

}  // namespace voq::files
