// The menu's list of kept replays, as a window shows it: the best of the
// game's own replays in the player's folder, each described in a row, the
// one a row stands for, and deleting one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "replay/kept_replays.h"
#include "window/session_menu.h"

namespace voq::app {

class ReplayList {
 public:
  // folder: where the kept replays are; empty: there are none.
  void SetFolder(std::string folder) { folder_ = std::move(folder); }

  // Reads the folder again and tells menu how many rows there are and
  // whether the list may open (allowed: a player's own run between games).
  // Returns a note for the player, or nothing: the first time files named as
  // replays are passed over, how many.
  std::string Refresh(window::SessionMenu& menu, bool allowed);

  std::span<const std::string> Rows() const { return rows_; }
  // The path of row's replay; empty for a row without one.
  std::string PathOf(int32_t row) const;
  // Removes row's replay; returns the note that says whether it went.
  std::string Delete(int32_t row);

 private:
  std::string folder_;
  std::vector<replay::KeptReplayFile> files_;
  std::vector<std::string> rows_;
  bool strangersNoted_ = false;
};

}  // namespace voq::app
