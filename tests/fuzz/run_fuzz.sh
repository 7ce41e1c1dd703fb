#!/usr/bin/env bash
# Builds the ranking file reader's libFuzzer target with clang++ and runs it
# for a bounded time. Usage: run_fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail

src=$1
work=$2
seconds=${3:-20}

mkdir -p "$work/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src/src" "$src/fuzz/ranking_fuzz.cpp" "$src/src/front/ranking_file.cpp" \
  -o "$work/ranking_fuzz"

# Seed the corpus with a file the game itself writes, so the fuzzer starts
# from accepted input and works outwards from there.
if [ ! -e "$work/corpus/valid" ]; then
  clang++ -std=c++20 -O1 -I"$src/src" -x c++ - "$src/src/front/ranking_file.cpp" \
    -o "$work/make_seed" <<'CPP'
#include <cstdio>
#include "front/ranking_file.h"
int main() {
  voq::render::Rng rng;
  voq::render::SeedRandom(rng, 1);
  voq::front::RankingFileText text;
  voq::front::EncodeRankingFile(rng, {10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000},
                                text);
  std::fwrite(text.data(), 1, text.size(), stdout);
}
CPP
  "$work/make_seed" > "$work/corpus/valid"
fi

exec "$work/ranking_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  "$work/corpus"
