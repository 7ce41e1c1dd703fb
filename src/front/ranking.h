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

void LoadRanking(Run& run);
void SaveRanking(Run& run);

// Places RankingTable[10] (the candidate) in the table; returns 0..9 or 10, and saves.
int32_t InsertRanking(Run& run);

}  // namespace voq::front
