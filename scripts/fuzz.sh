#!/usr/bin/env bash
# Fuzzes the settings reader for SECONDS (default 60) with libFuzzer, ASan
# and UBSan. FUZZ_JOBS=N runs N workers side by side for that time.
# New corpus entries go to build/fuzz/run/corpus, crashes to
# build/fuzz/run/crashes: copy a crash into tests/fuzz/crashes so that the
# normal tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${FUZZ_JOBS:-1}
bash scripts/setup.sh

CXX=clang++ cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz

run=build/fuzz/run
mkdir -p "$run/corpus" "$run/crashes"
options=(-max_total_time="$seconds" -max_len=4096 -dict=tests/fuzz/ini.dict
         -artifact_prefix="$run/crashes/" -print_final_stats=1)
if [ "$jobs" -gt 1 ]; then
  options+=(-fork="$jobs" -ignore_crashes=1)
fi
build/fuzz/ini_fuzzer "${options[@]}" "$run/corpus" tests/fuzz/corpus
