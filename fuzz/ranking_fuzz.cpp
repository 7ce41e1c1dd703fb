// Feeds arbitrary bytes to the ranking file reader. A file it accepts must
// hold scores of at most eight digits, and writing those scores anew must give
// a file it accepts with the same scores.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "front/ranking_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voq::front;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RankedScores scores{};
  if (!DecodeRankingFile(text, scores)) return 0;
  for (const int32_t score : scores) {
    if (score < 0 || score > 99999999) std::abort();
  }
  voq::base::Rng rng;
  voq::base::SeedRandom(rng, static_cast<uint32_t>(size));
  RankingFileText rewritten;
  EncodeRankingFile(rng, scores, rewritten);
  RankedScores again{};
  if (!DecodeRankingFile({rewritten.data(), rewritten.size()}, again) || again != scores) {
    std::abort();
  }
  return 0;
}
