// Where the game's messages to the player go: the ranking file's two
// message boxes. The shell's platform shows them and returns once answered.
#pragma once

#include <string_view>

namespace voq::base {

class MessageRequests {
 public:
  virtual void ShowMessage(std::string_view text) = 0;

 protected:
  ~MessageRequests() = default;
};

// A run without an outside world (a test) shows nothing.
inline void ShowMessage(MessageRequests* messages, std::string_view text) {
  if (messages != nullptr) messages->ShowMessage(text);
}

}  // namespace voq::base
