#!/usr/bin/env bash
# Builds the input-log parser's libFuzzer target with clang++ and runs it for
# a bounded time, starting from the replays kept beside this script.
# Usage: run_input_log_fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail

src=$1
work=$2
seconds=${3:-20}

mkdir -p "$work/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src/src" "$src/fuzz/input_log_fuzz.cpp" "$src/src/shell/input_log.cpp" \
  "$src/src/shell/output_file.cpp" "$src/src/shell/input_handlers.cpp" "$src/src/shell/sound.cpp" \
  -o "$work/input_log_fuzz"
cp "$src"/tests/harness/*.log "$work/corpus/"

exec "$work/input_log_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  "$work/corpus"
