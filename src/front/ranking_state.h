// The local top-ten table. Slots 0..9 are the ranking, slot 10 the candidate
// a finished game offers to it.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

namespace voq::front {

inline constexpr int32_t kRankingSlots = 11;
inline constexpr int32_t kRankedSlots = 10;
inline constexpr int32_t kCandidateSlot = 10;
inline constexpr int32_t kOutOfRank = 10;

struct RankingEntry {
  int32_t Score;  // internal units
};

struct RankingState {
  std::array<RankingEntry, kRankingSlots> RankingTable;

  // A game lost while the boss makes its last retreat can still be won: the
  // game-over report ranks it, then the boss's final step pays the bonus and
  // the all-clear report follows. That report puts this table back before it
  // ranks the game, so each game is ranked once, with its final score.
  std::array<RankingEntry, kRankedSlots> TableBeforeGameOver;
  bool GameOverRanked;  // the game-over report ranked the game that is going on
};

static_assert(std::is_trivially_copyable_v<RankingState>);

}  // namespace voq::front
