#!/usr/bin/env bash
# Benchmark for developers (not a test): the module's own instructions per
# visible ring and per drawn effect frame, counted by callgrind with the
# simulated host cut down to bare returns, and the heap allocations the
# module makes after Init. Builds the Linux i386 variant first.
#
#   bash scripts/bench.sh            prints the figures and whether each
#                                    meets its target (exit 1 if one fails)
set -euo pipefail
cd "$(dirname "$0")/.."

command -v valgrind >/dev/null || bash scripts/setup.sh
cmake --preset linux-i386 >/dev/null
cmake --build --preset linux-i386 --target ring_bench >/dev/null

bench=build/linux-i386/bin/ring_bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

ring_frames=20
effect_frames=50
ring_target=250

# Self instructions of the module's own object (the copy the bench loads
# ends in libfliprings.so), summed from callgrind's own output: "ob=" names
# the object of the lines that follow (a "(n)" alone refers back to a name
# given before, also by "cob="), and the line after "calls=" is the cost of
# the call, which belongs to the callee.
module_instructions() {
  awk '
    function name_of(field,    id, rest) {
      if (match(field, /^\([0-9]+\)/)) {
        id = substr(field, 2, RLENGTH - 2); rest = substr(field, RLENGTH + 1); sub(/^ /, "", rest)
        if (rest != "") names[id] = rest
        return names[id]
      }
      return field
    }
    /^ob=/    { object = name_of(substr($0, 4)); next }
    /^cob=/   { name_of(substr($0, 5)); next }
    /^calls=/ { call_cost = 1; next }
    /^[0-9+*-]/ {
      if (call_cost) { call_cost = 0; next }
      if (object ~ /\/libfliprings\.so$/) sum += $2
    }
    END { print sum + 0 }' "$1"
}

# Runs one mode under callgrind, collecting inside one function only, and
# prints the module's instructions divided by the displays made.
per_display() {
  local mode=$1 frames=$2 function=$3
  local log="$out/$mode.log" data="$out/$mode.callgrind"
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$function" \
    --callgrind-out-file="$data" "$bench" "$mode" "$frames" >"$log" 2>&1
  local displays instructions
  displays=$(awk -F': ' '/displays:/ {print $2}' "$log")
  instructions=$(module_instructions "$data")
  awk -v i="$instructions" -v d="$displays" 'BEGIN { printf "%.1f", i / d }'
}

rings=$(per_display rings "$ring_frames" BenchRingFrames)
effects=$(per_display effects "$effect_frames" BenchEffectFrames)
allocations=$("$bench" allocations | tail -n 1) || true

ring_verdict=$(awk -v r="$rings" -v t="$ring_target" 'BEGIN { print (r <= t ? "met" : "NOT met") }')
echo "fliprings benchmark: the module's own instructions (callgrind), host routines bare"
echo "  per visible ring per frame (RingDisplay, DrawRingShadow, DrawRingSprite): $rings (target at most $ring_target: $ring_verdict)"
echo "  per drawn effect frame (RingEffectDisplay, DrawEffectSprite): $effects"
echo "  $allocations"
[[ $ring_verdict == met && $allocations == *"target 0: met"* ]]
