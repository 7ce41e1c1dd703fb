// The game's messages as modal boxes. While the window is open they wait for
// the end of the frame, so that no frame's steps wait on the player.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace voq::sdl {

// A box at once; with no parent it stands on its own. Where no box can be
// shown the text goes to stderr.
void ShowMessageBox(SDL_Window* parent, std::string_view text);

class PendingMessages {
 public:
  // A run that fails to save its ranking again and again keeps this many
  // boxes for the player, not one a frame.
  static constexpr size_t kMaxPending = 8;

  // False when too many wait already.
  bool Keep(std::string_view text);
  bool Empty() const { return texts_.empty(); }
  void ShowAll(SDL_Window* parent);

 private:
  std::vector<std::string> texts_;
};

}  // namespace voq::sdl
