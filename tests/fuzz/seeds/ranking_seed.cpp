// Writes to stdout a ranking file as the game itself writes it, so the ranking
// fuzzer starts from accepted input and works outwards from there.
#include <cstdio>

#include "front/ranking_file.h"

int main() {
  voq::base::Rng rng;
  voq::base::SeedRandom(rng, 1);
  voq::front::RankingFileText text;
  voq::front::EncodeRankingFile(rng, {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000},
                                text);
  std::fwrite(text.data(), 1, text.size(), stdout);
}
