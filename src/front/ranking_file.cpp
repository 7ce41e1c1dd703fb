#include "front/ranking_file.h"

namespace voq::front {

namespace {

constexpr RankingLineKind F(int8_t checkPosition) {
  return {LineKind::Filler, checkPosition};
}
constexpr RankingLineKind S(int8_t slot) {
  return {LineKind::Score, slot};
}

}  // namespace

// ---------------------------------------------------------------------------
// The three constants that make a ranking file ours. Changing any of them
// makes every file written before unreadable (the game then starts from the
// default table), so they stay as they are.

// The 48 lines in file order: fillers F(check position) with the ten score
// lines S(slot) spread among them in a scrambled slot order.
constexpr std::array<RankingLineKind, kRankingLines> RankingLineLayout = {
    F(13), F(27), F(4), S(6),  F(19), F(8),  F(30), S(2),  F(1),  F(22), F(15), F(10),
    S(9),  F(25), F(6), F(17), S(0),  F(29), F(3),  F(11), F(20), S(4),  F(14), F(0),
    F(26), S(7),  F(9), F(31), F(18), F(5),  S(1),  F(23), F(12), F(28), S(5),  F(2),
    F(16), F(21), F(7), S(8),  F(24), F(30), F(10), F(4),  S(3),  F(19), F(27), F(11),
};

// Row i: the positions of slot i's eight score digits, most significant first,
// then the position of the line's check digit.
constexpr std::array<std::array<int8_t, kScoreLayoutPositions>, kRankedSlots> ScoreDigitLayout = {{
    {3, 17, 8, 29, 12, 21, 5, 26, 14},
    {30, 2, 19, 11, 24, 7, 15, 0, 22},
    {9, 25, 1, 18, 31, 6, 13, 27, 20},
    {16, 4, 28, 10, 23, 0, 19, 6, 31},
    {22, 11, 3, 27, 8, 15, 30, 1, 17},
    {5, 20, 14, 26, 2, 29, 9, 24, 12},
    {27, 13, 23, 4, 18, 10, 31, 16, 7},
    {1, 28, 6, 21, 15, 25, 3, 11, 30},
    {19, 7, 31, 0, 12, 22, 26, 5, 9},
    {10, 24, 16, 30, 6, 2, 20, 29, 25},
}};

// Added to every line's digit sum before its last digit becomes the check digit.
constexpr int32_t CheckAddend = 7;
// ---------------------------------------------------------------------------

namespace {

constexpr bool LayoutHasEverySlotOnce() {
  std::array<int32_t, kRankedSlots> seen{};
  int32_t fillers = 0;
  for (const RankingLineKind& line : RankingLineLayout) {
    if (line.Kind == LineKind::Filler) {
      if (line.Number < 0 || line.Number >= kRankingLineDigits) return false;
      ++fillers;
    } else {
      if (line.Number < 0 || line.Number >= kRankedSlots) return false;
      ++seen[line.Number];
    }
  }
  for (const int32_t count : seen) {
    if (count != 1) return false;
  }
  return fillers == kRankingLines - kRankedSlots;
}

constexpr bool DigitRowsAreDistinctPositions() {
  for (const auto& row : ScoreDigitLayout) {
    uint32_t used = 0;
    for (const int8_t position : row) {
      if (position < 0 || position >= kRankingLineDigits) return false;
      const uint32_t bit = 1u << position;
      if ((used & bit) != 0) return false;
      used |= bit;
    }
  }
  return true;
}

static_assert(LayoutHasEverySlotOnce(), "ten score lines, one per slot, and 38 fillers");
static_assert(DigitRowsAreDistinctPositions(), "nine distinct positions per slot");
static_assert(CheckAddend >= 0);

constexpr int32_t kScoreModulus = 100000000;  // 10^kScoreDigits

constexpr char DigitChar(int32_t value) {
  return static_cast<char>('0' + value);
}

int32_t DigitSumExcept(const RankingLine& line, int32_t skip) {
  int32_t sum = 0;
  for (int32_t p = 0; p < kRankingLineDigits; ++p) {
    if (p != skip) sum += line[p] - '0';
  }
  return sum;
}

// Converts the first 32 characters to digit values; false if any is not a digit.
bool TakeDigits(std::string_view line, std::array<int32_t, kRankingLineDigits>& digits) {
  if (line.size() < static_cast<size_t>(kRankingLineDigits)) return false;
  for (int32_t p = 0; p < kRankingLineDigits; ++p) {
    const char c = line[p];
    if (c < '0' || c > '9') return false;
    digits[p] = c - '0';
  }
  return true;
}

bool CheckDigitsMatch(const std::array<int32_t, kRankingLineDigits>& digits, int32_t checkPosition,
                      int32_t number) {
  int32_t sum = 0;
  for (int32_t p = 0; p < kRankingLineDigits; ++p) {
    if (p != checkPosition) sum += digits[p];
  }
  return digits[checkPosition] == (sum + number + CheckAddend) % 10;
}

// The next line of text from pos: the characters before a CR that a LF follows.
bool TakeLine(std::string_view text, size_t& pos, std::string_view& line) {
  const size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) return false;
  if (text[end] != '\r' || end + 1 >= text.size() || text[end + 1] != '\n') return false;
  line = text.substr(pos, end - pos);
  pos = end + 2;
  return true;
}

}  // namespace

void MakeFillerLine(base::Rng& rng, int32_t k, RankingLine& line) {
  for (int32_t p = 0; p < kRankingLineDigits; ++p) {
    line[p] = p == k ? '0' : DigitChar(base::Random(rng, 10));
  }
  line[k] = DigitChar((DigitSumExcept(line, k) + k + CheckAddend) % 10);
}

bool CheckFillerLine(std::string_view line, int32_t k) {
  std::array<int32_t, kRankingLineDigits> digits;
  return TakeDigits(line, digits) && CheckDigitsMatch(digits, k, k);
}

void MakeScoreLine(base::Rng& rng, int32_t slot, int32_t score, RankingLine& line) {
  for (char& c : line)
    c = DigitChar(base::Random(rng, 10));
  // The last eight digits, zero-filled: what a right-aligned eight-digit field
  // of the number shows. No score below zero ever reaches the table (loaded
  // scores are 0 and up, and a candidate only enters above one), so one is
  // kept as 0 rather than written as a '-' the next start would refuse.
  int32_t rest = score < 0 ? 0 : score % kScoreModulus;
  const auto& row = ScoreDigitLayout[slot];
  for (int32_t j = kScoreDigits - 1; j >= 0; --j) {
    line[row[j]] = DigitChar(rest % 10);
    rest /= 10;
  }
  const int32_t check = row[kScoreCheckEntry];
  line[check] = DigitChar((DigitSumExcept(line, check) + slot + CheckAddend) % 10);
}

bool ReadScoreLine(std::string_view line, int32_t slot, int32_t& score) {
  std::array<int32_t, kRankingLineDigits> digits;
  const auto& row = ScoreDigitLayout[slot];
  if (!TakeDigits(line, digits) || !CheckDigitsMatch(digits, row[kScoreCheckEntry], slot)) {
    return false;
  }
  int32_t value = 0;
  for (int32_t j = 0; j < kScoreDigits; ++j)
    value = value * 10 + digits[row[j]];
  score = value;
  return true;
}

void EncodeRankingFile(base::Rng& rng, const RankedScores& scores, RankingFileText& text) {
  size_t pos = 0;
  RankingLine line;
  for (const RankingLineKind& kind : RankingLineLayout) {
    if (kind.Kind == LineKind::Filler) {
      MakeFillerLine(rng, kind.Number, line);
    } else {
      MakeScoreLine(rng, kind.Number, scores[kind.Number], line);
    }
    for (const char c : line)
      text[pos++] = c;
    text[pos++] = '\r';
    text[pos++] = '\n';
  }
}

bool DecodeRankingFile(std::string_view text, RankedScores& scores) {
  size_t pos = 0;
  std::string_view line;
  for (const RankingLineKind& kind : RankingLineLayout) {
    if (!TakeLine(text, pos, line)) return false;
    const bool pass = kind.Kind == LineKind::Filler
                          ? CheckFillerLine(line, kind.Number)
                          : ReadScoreLine(line, kind.Number, scores[kind.Number]);
    if (!pass) return false;
  }
  return true;
}

}  // namespace voq::front
