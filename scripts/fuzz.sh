#!/usr/bin/env bash
# Fuzzes one reader of outside bytes for SECONDS (default 60) with libFuzzer,
# ASan and UBSan, in the 32-bit fuzzing tree (preset linux-i386-fuzz):
#   bash scripts/fuzz.sh TARGET [SECONDS]
# TARGET is one of tests/fuzz/*_fuzz_body.cpp (settings, index, folder, fix,
# ...); run without arguments to list them. `bash scripts/fuzz.sh SECONDS`
# fuzzes the settings reader. FUZZ_JOBS=N runs N workers
# side by side for that time. New corpus entries go to
# build/fuzz-runs/TARGET/corpus and crashes to build/fuzz-runs/TARGET/crashes:
# copy an input worth keeping into tests/fuzz/corpus/TARGET, and a crash into
# tests/fuzz/crashes/TARGET, so that the normal tests replay it. Each target
# starts from its committed corpus (tests/fuzz/corpus/TARGET).
set -euo pipefail
cd "$(dirname "$0")/.."
targets=$(ls tests/fuzz/*_fuzz_body.cpp | sed 's|.*/||; s|_fuzz_body\.cpp$||' | tr '\n' ' ')
if [ $# -eq 0 ]; then
  echo "usage: bash scripts/fuzz.sh TARGET [SECONDS]; targets: $targets" >&2
  exit 2
fi
if [[ $1 =~ ^[0-9]+$ ]]; then
  set -- settings "$1"
fi
target=$1
seconds=${2:-60}
jobs=${FUZZ_JOBS:-1}
if [[ " $targets " != *" $target "* ]]; then
  echo "fuzz: no target $target; targets: $targets" >&2
  exit 2
fi
bash scripts/setup.sh >/dev/null

# Fuzzers run side by side share the tree: one of them builds at a time.
mkdir -p build
exec 9>build/fuzz.lock
flock 9
cmake --preset linux-i386-fuzz >/dev/null
cmake --build --preset linux-i386-fuzz --target "fuzz_$target" -j "${JOBS:-6}"
flock -u 9

run=build/fuzz-runs/$target
mkdir -p "$run/corpus" "$run/crashes"
options=(-max_total_time="$seconds" -artifact_prefix="$run/crashes/" -print_final_stats=1)
case $target in
  settings) options+=(-max_len=4096) ;;
  *) options+=(-max_len=16384) ;;
esac
if [ -f "tests/fuzz/$target.dict" ]; then
  options+=(-dict="tests/fuzz/$target.dict")
fi
if [ "$jobs" -gt 1 ]; then
  options+=(-fork="$jobs" -ignore_crashes=1)
fi
# Leaks are the settings reader's own business in the tests (LeakSanitizer
# runs there); here a leak stops the run like any other finding.
exec "build/linux-i386-fuzz/bin/fuzz_$target" "${options[@]}" "$run/corpus" "tests/fuzz/corpus/$target"
