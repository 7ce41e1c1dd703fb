// When another instance's scores are merged into the ranking during a run,
// the table changes at a frame no input explains. A recording says so with a
// comment line where it happened,
//
//   # ranking at 2417: 98760 87650 76540 65430 54320 43210 32100 21000 10000 5
//
// (the table as it took effect), and a replay puts that table in place at
// that frame, so that it shows the same rank the live run did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "front/ranking_file.h"

namespace voq::replay {

struct RankingChange {
  int64_t Frame;
  front::RankedScores Scores;
};

// Every "# ranking at FRAME: ..." line of text, in frame order. A malformed
// one gives false with error = "voq: NAME:LINE: <what is wrong>".
bool ParseRankingChanges(std::string_view text, std::string_view name,
                         std::vector<RankingChange>& changes, std::string& error);

// The change's line, ending in a newline.
std::string FormatRankingChange(const RankingChange& change);

}  // namespace voq::replay
