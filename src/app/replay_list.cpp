#include "app/replay_list.h"

namespace voq::app {

std::string ReplayList::Refresh(window::SessionMenu& menu, bool allowed) {
  menu.ReplaysAllowed = allowed;
  files_ =
      folder_.empty() ? std::vector<replay::KeptReplayFile>{} : replay::ListKeptReplays(folder_);
  if (files_.size() > static_cast<size_t>(window::kListedReplays)) {
    files_.resize(static_cast<size_t>(window::kListedReplays));
  }
  rows_.clear();
  for (const replay::KeptReplayFile& kept : files_)
    rows_.push_back(replay::DescribeKeptReplay(folder_, kept));
  menu.ReplayCount = static_cast<int32_t>(files_.size());
  if (menu.Screen == window::MenuScreen::Replays && menu.Row >= menu.ReplayCount) {
    menu.Row = menu.ReplayCount > 0 ? menu.ReplayCount - 1 : window::kListedReplays;
  }
  const size_t strangers = replay::CountStrangeReplayFiles(folder_);
  if (strangers == 0 || strangersNoted_ || !allowed) return {};
  strangersNoted_ = true;
  return std::to_string(strangers) + (strangers == 1 ? " file" : " files") +
         " in replays not listed: not the game's";
}

std::string ReplayList::PathOf(int32_t row) const {
  if (row < 0 || static_cast<size_t>(row) >= files_.size()) return {};
  return folder_ + "/" + files_[static_cast<size_t>(row)].Name;
}

std::string ReplayList::Delete(int32_t row) {
  if (row < 0 || static_cast<size_t>(row) >= files_.size()) return {};
  const bool deleted = replay::DeleteKeptReplay(folder_, files_[static_cast<size_t>(row)].Name);
  return deleted ? "replay deleted" : "replay not deleted";
}

}  // namespace voq::app
