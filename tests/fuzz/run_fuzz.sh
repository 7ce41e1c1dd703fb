#!/usr/bin/env bash
# Builds one libFuzzer target with clang++ and runs it for a bounded time.
#
# Usage: run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS NAME [--seed FILE]...
#                    [--seed-program FILE] [--link FLAG]... -- SOURCE...
#
# The target is SOURCE_DIR/fuzz/NAME.cpp, linked with the game's SOURCEs
# (paths below SOURCE_DIR). Its corpus in WORK_DIR/corpus starts from each
# --seed FILE, and from what a --seed-program (a C++ file built with the same
# SOURCEs) writes to stdout: input the game itself accepts, for the fuzzer to
# work outwards from. Each --link FLAG (a library, -linih) is passed to the link.
set -euo pipefail

usage() {
  echo "usage: run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS NAME [--seed FILE]..." \
    "[--seed-program FILE] [--link FLAG]... -- SOURCE..." >&2
  exit 2
}

[ $# -ge 4 ] || usage
src=$1
work=$2
seconds=$3
name=$4
shift 4

seeds=()
seed_program=""
links=()
while [ $# -gt 0 ]; do
  case $1 in
    --seed) [ $# -ge 2 ] || usage; seeds+=("$2"); shift 2 ;;
    --seed-program) [ $# -ge 2 ] || usage; seed_program=$2; shift 2 ;;
    --link) [ $# -ge 2 ] || usage; links+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
[ $# -ge 1 ] || usage
sources=()
for s in "$@"; do sources+=("$src/$s"); done

mkdir -p "$work/corpus"
# The game's sources name their version, as the build defines it.
version=(-DVOQ_VERSION="\"fuzz\"")
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  "${version[@]}" -I"$src/src" "$src/fuzz/$name.cpp" "${sources[@]}" ${links[@]+"${links[@]}"} -o "$work/$name"

for seed in "${seeds[@]}"; do
  cp "$seed" "$work/corpus/"
done
if [ -n "$seed_program" ] && [ ! -e "$work/corpus/program_seed" ]; then
  clang++ -std=c++20 -O1 "${version[@]}" -I"$src/src" "$seed_program" "${sources[@]}" ${links[@]+"${links[@]}"} -o "$work/${name}_seed"
  "$work/${name}_seed" > "$work/corpus/program_seed"
fi

exec "$work/$name" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$work/corpus"
