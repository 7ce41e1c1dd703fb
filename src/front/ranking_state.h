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
};

static_assert(std::is_trivially_copyable_v<RankingState>);

}  // namespace voq::front
