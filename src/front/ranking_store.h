// Where the ranking file lives on disk. Reading never blocks and never takes
// more than a bounded number of bytes; saving replaces the file atomically,
// so a save that fails or is cut short leaves the previous file as it was.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <string>
#include <string_view>

namespace voq::front {

inline constexpr const char* kRankingFileName = "voqropsc.dat";

// Far more than a valid file (1632 bytes) and its ignored tail ever need.
inline constexpr size_t kRankingReadLimit = 64 * 1024;

class RankingStore {
 public:
  // carryOverPath, when not empty, is an older file read in path's place as
  // long as path does not exist; it is never written.
  explicit RankingStore(std::string path, std::string carryOverPath = {});
  virtual ~RankingStore() = default;

  const std::string& Path() const { return path_; }

  // The file's first bytes, at most kRankingReadLimit of them. False when the
  // path is missing, is not a regular file (a directory, a FIFO, a device) or
  // cannot be read.
  bool Read(std::string& bytes);

  // Writes bytes to a temporary file beside the ranking file, syncs it and
  // renames it over the ranking file. On any failure the temporary file is
  // removed, the ranking file is untouched, and the result is false.
  bool Save(std::string_view bytes);

 protected:
  // The system calls the two above go through, so that a test can make one
  // of them fail (permissions alone do not stop a process running as root).
  virtual ssize_t ReadSome(int fd, char* data, size_t size);
  virtual ssize_t WriteSome(int fd, const char* data, size_t size);
  virtual int SyncFile(int fd);
  virtual int RenameFile(const std::string& from, const std::string& to);

 private:
  bool WriteAll(int fd, std::string_view bytes);
  void SyncDirectory();

  bool ReadFile(const std::string& path, std::string& bytes);

  std::string path_;
  std::string carryOverPath_;
  std::string tempPath_;
};

}  // namespace voq::front
