// The ranking file's text: 48 lines of 32 decimal digits, each ended by CR LF.
// Ten lines carry the ten scores at fixed digit positions, the other 38 are
// random filler, and every line is guarded by a check digit. Nothing here
// touches the disk; ranking_store.h does that.
//
// Which files are accepted is decided by three constants of ours, defined
// together in ranking_file.cpp: RankingLineLayout (which line is a filler and
// which carries which slot), ScoreDigitLayout (where a slot's eight score
// digits and its check digit sit) and CheckAddend. A file written by one build
// is read by another only if they agree on all three.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/random.h"
#include "front/ranking_state.h"

namespace voq::front {

inline constexpr int32_t kRankingLines = 48;
inline constexpr int32_t kRankingLineDigits = 32;
inline constexpr int32_t kRankingLineBytes = kRankingLineDigits + 2;  // the digits and CR LF
inline constexpr int32_t kRankingFileBytes = kRankingLines * kRankingLineBytes;
inline constexpr int32_t kScoreDigits = 8;            // a score keeps its last eight digits
inline constexpr int32_t kMaxStoredScore = 99999999;  // the most eight digits hold
inline constexpr int32_t kScoreLayoutPositions = 9;   // eight score digits, then the check digit
inline constexpr int32_t kScoreCheckEntry = 8;

using RankingLine = std::array<char, kRankingLineDigits>;
using RankingFileText = std::array<char, kRankingFileBytes>;
using RankedScores = std::array<int32_t, kRankedSlots>;

enum class LineKind : int8_t { Filler, Score };

// One line of the file: a filler with its check position, or the score of a slot.
struct RankingLineKind {
  LineKind Kind;
  int8_t Number;  // check position 0..31 of a filler, slot 0..9 of a score line
};

extern const std::array<RankingLineKind, kRankingLines> RankingLineLayout;
extern const std::array<std::array<int8_t, kScoreLayoutPositions>, kRankedSlots> ScoreDigitLayout;
extern const int32_t CheckAddend;

// A filler line with its check digit at position k (0..31); draws 31 digits.
void MakeFillerLine(base::Rng& rng, int32_t k, RankingLine& line);

// Passes when the line has 32 digits first and the one at k is its check digit.
bool CheckFillerLine(std::string_view line, int32_t k);

// The score line of slot i (0..9) holding score's last eight digits; draws 32 digits.
void MakeScoreLine(base::Rng& rng, int32_t slot, int32_t score, RankingLine& line);

// Checks the score line of slot i; on a pass stores its score (0..99,999,999).
bool ReadScoreLine(std::string_view line, int32_t slot, int32_t& score);

// The whole file for scores, with fresh random digits, in RankingLineLayout order.
void EncodeRankingFile(base::Rng& rng, const RankedScores& scores, RankingFileText& text);

// Reads the 48 lines of text and checks each one; on a pass fills scores.
// Every line must end in CR LF (a lone CR or LF fails); digits past the 32nd
// of a line and everything after the 48th line are ignored. On a failure
// scores may hold some decoded values and must be discarded.
bool DecodeRankingFile(std::string_view text, RankedScores& scores);

}  // namespace voq::front
