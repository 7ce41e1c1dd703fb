// The top-ten table, its tamper-evident file, and the one-time start-up tables.
#pragma once

#include <cstdint>
#include <string>

namespace voq {
struct Run;
}

namespace voq::front {

// Seeds the generator from run.seed, fills ClampTable and the star field,
// loads (and at once rewrites) the ranking, sets HighScore, FrameCounter and
// the display settings' start values.
void InitGameTables(Run& run);

// The file is run.rankingStore; without one the table lives in memory only
// (defaults, nothing read, written or reported, but the file's random digits
// are drawn all the same, so both runs go on alike). A file that is missing or
// fails any check gives the default table and the load message; either way
// the file is written anew with fresh random digits.
void LoadRanking(Run& run);

// Replaces the file with slots 0..9; on a failure the old file stays and the
// save message is shown. The table in memory never changes here.
void SaveRanking(Run& run);

// Places RankingTable[10] (the candidate) in the table; returns 0..9 or 10, and saves.
int32_t InsertRanking(Run& run);

}  // namespace voq::front
