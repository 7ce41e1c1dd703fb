// A file the run writes (a recording, a state dump, a picture), with its
// errors reported once, as "voq: FILE: reason". A run only ever removes what
// it made itself: a failed or abandoned output is deleted when it is a regular
// file this run created, and left alone when it is anything else (a file that
// was there before, /dev/null, a device, a FIFO someone reads).
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace voq::files {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Creates path, or opens what is there (a regular file is truncated). Never
  // waits: a FIFO nobody reads is an error, as is a path that cannot be made.
  // Started::Later holds the writes, and leaves a file that was there as it
  // was, until Start: a run that fails before its first frame changes nothing.
  enum class Started { Now, Later };
  bool Open(const std::string& path, std::string& error, Started started = Started::Now);
  // Truncates a regular file that was there and writes what was held.
  void Start();
  bool IsOpen() const { return file_ != nullptr; }
  std::FILE* Stream() const { return file_; }

  // Writes bytes through the stream; the first failure's reason is kept for Close.
  enum class Flush { Later, Now };
  void Write(std::string_view bytes, Flush flush = Flush::Later);

  // Flushes and closes; false with a reason when anything failed to write,
  // and then the file goes as Discard says.
  bool Close(std::string& error);

  // Closes, and removes the file if this run created it and it is still there.
  // A file never started is closed as if discarded.
  void Discard();

 private:
  void RemoveIfOurs();

  std::FILE* file_ = nullptr;
  std::string path_;  // as given, for messages
  std::string made_;  // the file it names at the end of its links
  int failure_ = 0;   // errno of the first write that failed
  bool started_ = true;
  bool truncateAtStart_ = false;  // a regular file that was there before the run
  std::string held_;              // what was written before Start
  bool created_ = false;          // a regular file this run made
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace voq::files
