// A file the run writes as it goes (a recording, a state dump), with the
// errors reported once, at the end, in the words of the option that asked for it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace voq::shell {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Creates or truncates path. option names the command-line option in messages.
  bool Open(const std::string& path, std::string_view option, std::string& error);
  bool IsOpen() const { return file_ != nullptr; }
  std::FILE* Stream() const { return file_; }

  // Flushes and closes; false with a reason when anything failed to write.
  bool Close(std::string& error);

  // Closes and removes the file, for a run that never started.
  void Discard();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string option_;
};

}  // namespace voq::shell
