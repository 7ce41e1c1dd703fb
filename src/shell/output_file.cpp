/*
 * Holds one stdio stream from Open until Close or Discard; a null file_ means none is open, so
 * repeating either call does nothing.
 */
#include "shell/output_file.h"

#include <cerrno>
#include <cstring>

namespace voq::shell {

OutputFile::~OutputFile() {
  std::string ignored;
  Close(ignored);
}

bool OutputFile::Open(const std::string& path, std::string_view option, std::string& error) {
  std::string ignored;
  Close(ignored);
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    error =
        "voq: " + std::string(option) + ": cannot create '" + path + "': " + std::strerror(errno);
    return false;
  }
  path_ = path;
  option_ = option;
  return true;
}

bool OutputFile::Close(std::string& error) {
  if (file_ == nullptr) return true;
  // Read before fclose, which ends the stream; fclose can still fail by itself while flushing
  // buffered bytes.
  const bool writeFailed = std::ferror(file_) != 0;
  const bool closeFailed = std::fclose(file_) != 0;
  file_ = nullptr;
  if (writeFailed || closeFailed) {
    error = "voq: " + option_ + ": could not write '" + path_ + "'";
    return false;
  }
  return true;
}

void OutputFile::Discard() {
  // After Close this returns here, so a finished file stays on disk.
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  std::remove(path_.c_str());
}

}  // namespace voq::shell
