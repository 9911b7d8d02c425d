#!/usr/bin/env bash
# Benchmark for developers (not a test): the module's own instructions per
# visible ring and per drawn effect frame, and the heap allocations it makes
# after Init, on the simulated host cut down to bare returns; and start-up's
# cost in microseconds (Init, and its look at the five host routines).
#
#   - the Linux i386 build, counted by callgrind;
#   - the shipped DLL, dist/fliprings/fliprings.dll (the bytes in the
#     package; the package is built first if it is missing), single-stepped
#     under Wine in the host launcher image;
#   - the live preview, dist/fliprings/fliprings-live.exe, in capture mode
#     under Wine on a headless X display (bench/live_bench.sh): save to first
#     new frame, memory over 100 reloads, frame times, and the cost of the
#     module's draw pass on the real device.
#
#   bash scripts/bench.sh            prints every figure beside its target;
#                                    a missed target is printed, not failed
#                                    (exit 0 unless something cannot be run)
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
startup=$("$bench" startup)

ring_verdict=$(awk -v r="$rings" -v t="$ring_target" 'BEGIN { print (r <= t ? "met" : "NOT met") }')
echo "fliprings benchmark: the module's own instructions, host routines bare"
echo "Linux i386 build (callgrind):"
echo "  per visible ring per frame (RingDisplay, DrawRingShadow, DrawRingSprite): $rings (target at most $ring_target: $ring_verdict)"
echo "  per drawn effect frame (RingEffectDisplay, DrawEffectSprite): $effects"
echo "  $allocations"
echo "$startup"

# The shipped DLL, single-stepped. The bench program is built in the Windows
# tree; the module it measures is the package's own file.
shipped=dist/fliprings/fliprings.dll
[ -f "$shipped" ] || bash scripts/package.sh >/dev/null
cmake --preset windows-i686 >/dev/null
cmake --build --preset windows-i686 --target shipped_bench >/dev/null
source scripts/wine-prefix.sh
trap 'stop_wineserver; rm -rf "$out"' EXIT
echo "Shipped $shipped, single-stepped under Wine (SHA-256 $(sha256sum "$shipped" | cut -d' ' -f1)):"
# Through a file: a Wine program's helpers may hold a pipe open after it ends.
scripts/wine-run.sh build/windows-i686/bin/shipped_bench.exe "$(winepath -w dist/fliprings)" \
  </dev/null >"$out/shipped.txt" 2>&1 || { cat "$out/shipped.txt"; exit 1; }
cat "$out/shipped.txt"

# The live preview, on a headless X display (Direct3D 8 needs one), with a
# Wine server of its own started inside it.
stop_wineserver
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  source scripts/wine-prefix.sh
  trap stop_wineserver EXIT
  bash bench/live_bench.sh'
