// Every ranked game of a window run is kept as a replay in the player's data
// folder, so the player can watch their best games again: the run's input
// from frame 1 to the end of that game's report, under a header that makes
// `voq --replay FILE` alone play it exactly and stop where it ended. The
// folder keeps the best kKeptReplaysMax games.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "replay/input_log.h"
#include "replay/ranking_changes.h"
#include "replay/replay_header.h"

namespace voq {
struct Run;
}

namespace voq::replay {

inline constexpr size_t kKeptReplaysMax = 50;

// The first line of every kept replay: only a file that starts with it is
// one the game wrote, to be counted, pruned or listed.
inline constexpr std::string_view kKeptReplayTitle =
    "# voq input log: a ranked game, kept to watch again with voq --replay FILE\n";

// "YYYYMMDD-HHMMSS-SCORE.log": when the game ended (local time) and its score
// as the screens show it.
std::string KeptReplayName(const std::tm& when, int64_t shownScore);

// The score a kept replay's name shows, or -1 for a name that is not one of ours.
int64_t KeptReplayScore(std::string_view fileName);

// A whole replay: the header, with frames set to lastFrame (and the game's
// frames from gameFirst to lastFrame, where gameFirst is given), then the
// lines up to lastFrame, each ranking change after the input lines of its frame.
std::string FormatKeptReplay(ReplayHeader header, const std::vector<InputLogEntry>& entries,
                             int64_t lastFrame, const std::vector<RankingChange>& changes = {},
                             int64_t gameFirst = 0);

// How a kept replay's file comes to its name. A file system with hard links
// gets a whole file or none under the name; one without them (the browser's)
// has the file created under its name and written there.
enum class ReplayPlacement { LinkIntoPlace, CreateInPlace };

// Writes text as a new file named name in folder, never over an existing file
// (a name that is taken gets "-2", "-3", ... before ".log"): a temporary file
// is written, synced and then linked into place, or created under the name
// itself. Returns the path written, or an empty string with a reason in error.
std::string WriteNewReplayFile(const std::string& folder, const std::string& name,
                               std::string_view text, std::string& error,
                               ReplayPlacement placement = ReplayPlacement::LinkIntoPlace);

struct KeptReplayFile {
  int64_t Score;     // as the name shows it
  std::string Name;  // in the folder
};

// The game's own kept replays in folder: regular files named as
// KeptReplayName makes them that start with kKeptReplayTitle, best first (by
// score, the newer first among equals). None when folder is a symbolic link
// (the game never reaches into another folder through one) or cannot be read.
std::vector<KeptReplayFile> ListKeptReplays(const std::string& folder);

// How many files in folder are named as kept replays are but are not the
// game's own (a player's file, one another program wrote): the list passes
// over them, and says so.
size_t CountStrangeReplayFiles(const std::string& folder);

// A kept replay as the menu's list shows it: "01-04 21:05  12340  3:12",
// when its game ended, its score and how long its game lasted (from its
// header's game line; without one, no length).
std::string DescribeKeptReplay(const std::string& folder, const KeptReplayFile& kept);

// Removes one of the game's own kept replays; false when name is not one
// (any other file is left alone).
bool DeleteKeptReplay(const std::string& folder, const std::string& name);

// Removes the kept replays beyond the best max in folder, as ListKeptReplays
// finds them. Other files are left alone.
void PruneKeptReplays(const std::string& folder, size_t max = kKeptReplaysMax);

class KeptReplays {
 public:
  using LocalClock = std::function<std::tm()>;

  // folder is where replays go, created when the first one is kept.
  explicit KeptReplays(std::string folder, LocalClock clock = LocalTimeNow,
                       ReplayPlacement placement = ReplayPlacement::LinkIntoPlace);

  // The run's header as it began, before its first frame.
  void Begin(const ReplayHeader& header);

  // After the frame's input was applied, before its steps.
  void RecordFrame(const loop::LoopState& loop, int64_t frame);

  // After each frame: keeps the game whose report has just handed over to the title.
  void AfterFrame(const Run& run, int64_t frame);

  // A merge of another instance's table in the frame (ranking_changes.h).
  void RecordRankingChange(const RankingChange& change) { changes_.push_back(change); }

  // At the end of the run: keeps the game whose report was still showing.
  void Finish(const Run& run, int64_t lastFrame);

  // The file name of the game kept since the last call, or empty.
  std::string TakeKeptName() { return std::exchange(keptName_, {}); }

  static std::tm LocalTimeNow();

 private:
  void Keep(const Run& run, int64_t lastFrame);

  std::string folder_;
  LocalClock clock_;
  ReplayPlacement placement_;
  ReplayHeader header_;
  std::vector<InputLogEntry> entries_;
  std::vector<RankingChange> changes_;
  loop::Scene lastScene_{};    // the scene after the frame before
  bool playedBefore_ = false;  // the frame before ran the game's steps
  int64_t gameFirst_ = 0;      // the first frame of the latest game
  std::string keptName_;
};

}  // namespace voq::replay
