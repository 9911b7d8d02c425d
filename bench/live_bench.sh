#!/usr/bin/env bash
# The live preview's figures (run by scripts/bench.sh on a headless X
# display, with the project's Wine prefix): the shipped fliprings-live.exe
# in capture mode on a copy of the package's folder.
#   - a change made in the window to its first frame: 20 set commands on
#     standard input, median and worst of the time each reload line gives
#     (goal: median at most 100 ms); memory in use after 100 changes against
#     after 1 (goal: at most 16 MiB more);
#   - save to first new frame: 20 saves of system\sprite.ini, median and
#     worst (goal: median at most 250 ms), on the machine as it is and with
#     8 other processes busy; memory after 100 reloads against after 1;
#   - frame time with the package's scene, with 500 rings, and with 500
#     rings and the settings panel shown (goal: 60 frames a second, 16.7 ms,
#     with 500 rings under Wine's software renderer), and the module's draw
#     pass on the device against the same quads with its filter calls sent
#     to the simulator's device, as a ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
live=dist/fliprings/fliprings-live.exe
work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; rm -rf "$work"' EXIT
cp -r dist/fliprings "$work/mod"
sprite="$work/mod/system/sprite.ini"
original=$(cat "$sprite")

# Starts the program in capture mode; its input a pipe that stays open
# until `stop` writes a line into it.
start() {
  local output=$1; shift
  fifo="$work/input" && rm -f "$fifo" && mkfifo "$fifo"
  exec 3<>"$fifo"
  scripts/wine-run.sh "$live" "$(winepath -w "$work/mod")" --capture "$(winepath -w "$work/frames")" "$@" \
    <&3 >"$output" 2>&1 &
  program=$!
}
stop() { echo quit >&3; wait "$program" || true; exec 3>&-; }
# Waits until the output file holds a line matching the pattern.
wait_for() {
  local file=$1 pattern=$2
  for _ in $(seq 1 3000); do
    grep -q -- "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.01
  done
  echo "live bench: no line '$pattern' in $file" >&2
  cat "$file" >&2
  exit 1
}
# The program writes CR LF.
ms_of() { tr -d '\r' <"$2" | sed -n "s/^$1: .* \([0-9]*\) ms after .*/\1/p" | head -n 1; }
mib_of() { tr -d '\r' <"$2" | sed -n "s/^$1: .*, \([0-9.]*\) MiB in use).*/\1/p" | head -n 1; }

median_of() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "met" : "NOT met") }'; }
growth_of() { awk -v a="$(mib_of "reload 1" "$1")" -v b="$(mib_of "reload 100" "$1")" 'BEGIN { printf "%.1f", b - a }'; }

# Changes made in the window: set commands, each answered before its frame.
out="$work/changes.txt"
start "$out" --every 0
wait_for "$out" '^start:'
latencies=()
for i in $(seq 1 100); do
  echo "set system\\sprite.ini Object SpriteScale 0.3$((i % 2))" >&3
  wait_for "$out" "^reload $i:"
  [ "$i" -le 20 ] && latencies+=("$(ms_of "reload $i" "$out")")
  sleep 0.05
done
stop
change_median=$(printf '%s\n' "${latencies[@]}" | median_of)
change_worst=$(printf '%s\n' "${latencies[@]}" | sort -n | tail -n 1)
change_growth=$(growth_of "$out")
printf '%s\n' "$original" >"$sprite"
rm -f "$sprite.bak"

# Saves, each rewriting the file in place as an editor does; `count` of
# them, the first 20 timed.
saves() {
  local out=$1 count=$2
  start "$out" --every 0
  wait_for "$out" '^start:'
  for i in $(seq 1 "$count"); do
    printf '%s\n' "$original" | sed "s/^SpriteScale=0.3/SpriteScale=0.3$((i % 2))/" >"$sprite"
    wait_for "$out" "^reload $i:"
    sleep 0.1
  done
  stop
  for i in $(seq 1 20); do ms_of "reload $i" "$out"; done
}
save_times=$(saves "$work/reloads.txt" 100)
save_median=$(printf '%s\n' "$save_times" | median_of)
save_worst=$(printf '%s\n' "$save_times" | sort -n | tail -n 1)
save_growth=$(growth_of "$work/reloads.txt")
# The same with 8 other processes busy on the machine.
busy=()
for _ in $(seq 1 8); do (while :; do :; done) & busy+=($!); done
busy_times=$(saves "$work/busy.txt" 20)
kill "${busy[@]}" 2>/dev/null || true
wait "${busy[@]}" 2>/dev/null || true
busy_median=$(printf '%s\n' "$busy_times" | median_of)
busy_worst=$(printf '%s\n' "$busy_times" | sort -n | tail -n 1)

echo "Live preview, $live under Wine on a headless X display:"
echo "  a change made in the window (set on standard input) to its first frame drawn, 20 changes: median $change_median ms, worst $change_worst ms (goal: median at most 100 ms: $(verdict "$change_median" 100))"
echo "  memory in use after 100 changes against after 1: $change_growth MiB more (goal: at most 16: $(verdict "$change_growth" 16))"
echo "  save of system\\sprite.ini to its first frame drawn, 20 saves: median $save_median ms, worst $save_worst ms (goal: median at most 250 ms: $(verdict "$save_median" 250))"
echo "  the same with 8 other processes busy: median $busy_median ms, worst $busy_worst ms (goal: median at most 250 ms: $(verdict "$busy_median" 250))"
echo "  memory in use after 100 reloads against after 1: $save_growth MiB more (goal: at most 16: $(verdict "$save_growth" 16))"

frame_ms() { tr -d '\r' <"$1" | sed -n 's/^stopped after .*: \([0-9.]*\) ms a frame$/\1/p'; }
# The best of three runs: the machine may be busy with other work.
run_frames() {
  local name=$1; shift
  for run in 1 2 3; do
    local output="$work/frames-$name-$run.txt"
    start "$output" --every 0 "$@"
    wait "$program" || true
    exec 3>&-
    frame_ms "$output"
  done | sort -n | head -n 1
}
package_ms=$(run_frames package --frames 600)
rings_ms=$(run_frames rings --frames 300 --rings 500)
panel_ms=$(run_frames panel --frames 300 --rings 500 --panel)
bare_ms=$(run_frames bare --frames 300 --rings 500 --no-module-pass)
ratio=$(awk -v a="$rings_ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", a / b }')
echo "  frame time (best of 3 runs), the package's scene: $package_ms ms"
echo "  frame time, 500 rings: $rings_ms ms (goal: at most 16.7 ms, 60 a second: $(verdict "$rings_ms" 16.7))"
echo "  frame time, 500 rings with the settings panel shown: $panel_ms ms (goal: at most 16.7 ms: $(verdict "$panel_ms" 16.7))"
echo "  the module's draw pass on the device, 500 rings: $rings_ms ms a frame against $bare_ms ms with its filter calls on the simulator's device: ratio $ratio"
