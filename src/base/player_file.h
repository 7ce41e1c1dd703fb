// Reading and replacing a file that is the player's (the ranking, the
// settings): what is not a regular file is never read nor replaced, a read
// never blocks and never takes more than it is allowed, and a replacement
// goes to a temporary file of its own beside the file, synced and renamed
// over it, so that a write that fails or is cut short leaves the old file.
// A symbolic link is followed: the file it names is read and replaced.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace voq::base {

// The folder a path's file is in ("." for a bare name).
std::string DirectoryOf(const std::string& path);

// The file that path names at the end of its chain of symbolic links (which
// may not exist yet). A chain that never ends is left as it stands, and
// opening it then fails.
std::string FollowLinks(std::string path);

// Closes a descriptor on every way out of a scope.
class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser();
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

  // Closes now and reports whether the close succeeded (a late write error shows here).
  bool Close();

 private:
  int fd_;
};

enum class FileRead {
  Absent,    // nothing there (or a dangling link)
  Read,      // all of it
  TooLarge,  // a regular file longer than the limit: its first bytes only
  Unusable,  // cannot be opened or read, or not a regular file
};

// The system calls a player's file goes through, so that a test can make one
// of them fail (permissions alone do not stop a process running as root),
// and the two safe operations made of them.
class PlayerFileCalls {
 public:
  virtual ~PlayerFileCalls() = default;

  // At most limit bytes of the regular file at path (links followed); error
  // is the errno of an open or read that failed, else 0.
  FileRead ReadRegular(const std::string& path, size_t limit, std::string& bytes, int& error);

  // Puts bytes in place of target (no link: the caller follows them), with
  // the old file's permissions. False with errno set when target is as it was.
  bool Replace(const std::string& target, std::string_view bytes);

  // "NAME.PID-N.tmp": the temporary files Replace makes beside a file NAME.
  static std::string TemporaryName(const std::string& target, unsigned counter);
  // The PID in such a name (its file beside target), or 0 for any other name.
  static long TemporaryOwner(const std::string& target, std::string_view name);

 protected:
  virtual int OpenForReading(const std::string& path);
  virtual ssize_t ReadSome(int fd, char* data, size_t size);
  virtual ssize_t WriteSome(int fd, const char* data, size_t size);
  virtual int SyncFile(int fd);
  virtual int RenameFile(const std::string& from, const std::string& to);

 private:
  unsigned tempCounter_ = 0;
};

// Removes the regular files in folder that ownerOf names a process for (by
// PID; 0: not such a file) that no longer runs: what a process killed
// mid-write left behind.
void RemoveStaleFiles(const std::string& folder,
                      const std::function<long(std::string_view name)>& ownerOf);

// The temporary files Replace left beside target, as RemoveStaleFiles does.
void RemoveStaleTemporaries(const std::string& target);

// Whether a process of this PID is running (or may be: one of another user's).
bool ProcessRuns(long pid);

}  // namespace voq::base
