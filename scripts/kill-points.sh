#!/usr/bin/env bash
# The import and --fix stopped at each of their file-system calls in turn:
# strace kills the Linux program (or fails the call with EIO) at the K-th
# call of one kind (openat, write, fsync, close, the renames, mkdir, the
# unlinks: the kinds the program makes, as strace -c counts them), K = 1,
# 2, ... (in steps when a kind has more than KILL_POINTS calls). After each
# stop the mod folder must hold the old state or the new one, byte for
# byte, or the checker must name what did not finish; every .bak must be a
# whole copy; and the next run must end in the new state with nothing left
# over. Runs, on a copy of the package folder (bash scripts/package.sh makes
# it), an import of a strip, a second import (a GIF) over it, and
# fliprings-check --fix on a folder with a mistake in config.ini and in an
# index.txt, whose two files may each be old or new after a stop. Prints
# its figures; exits 1 on any other state.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BIN:-build/linux-i386/bin}
package=${PACKAGE:-dist/fliprings}
points=${KILL_POINTS:-20}
jobs=${JOBS:-$(nproc)}
for needed in "$bin/fliprings-art" "$bin/fliprings-check" "$bin/make_coins" "$package/mod.ini"; do
  if [ ! -e "$needed" ]; then
    echo "kill-points: $needed is missing: build the linux-i386 tree and run bash scripts/package.sh first" >&2
    exit 1
  fi
done
command -v strace >/dev/null || { echo "kill-points: strace is missing (bash scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/fliprings-kill-points.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
bin=$(cd "$bin" && pwd)
export BIN=$bin WORK=$work

# Every file below a folder, with its SHA-256, and every folder; a backup's
# label without the time it was made.
tree_digest() {
  (cd "$1" && find . -type d | LC_ALL=C sort &&
    find . -type f | LC_ALL=C sort | while IFS= read -r file; do
      if [ "${file##*/}" = about.txt ]; then
        printf '%s  %s\n' "$(grep -v '^Made=' "$file" | sha256sum | cut -d' ' -f1)" "$file"
      else
        sha256sum "$file"
      fi
    done)
}
export -f tree_digest

# A fresh copy of the folder a run starts from.
fresh() {
  rm -rf "$2" && cp -r "$1" "$2"
}
export -f fresh

# Every .bak is a copy that stood there before or a whole copy of its file.
whole_copies() {
  local start=$1 folder=$2 copy relative original
  while IFS= read -r copy; do
    relative=${copy#"$folder"/}
    original=$start/${relative%.bak*}
    if cmp -s "$copy" "$start/$relative"; then continue; fi
    if ! cmp -s "$copy" "$original"; then
      echo "$relative is no whole copy of ${relative%.bak*}"
      return 1
    fi
  done < <(find "$folder" -type f \( -name '*.bak' -o -name '*.bak[0-9]*' \) ! -name '*.tmp')
}
export -f whole_copies

# Whether every file is as in the old state or as in the new one: --fix
# mends one file after another.
file_by_file() {
  local state=$1 old=$2 new=$3
  awk 'FNR == 1 { part++ }
       { key = $2; value = $1; if (NF == 1) { key = $1; value = "(folder)" } }
       part == 1 { old[key] = value } part == 2 { new[key] = value } part == 3 { now[key] = value }
       END { for (k in now) if (now[k] != old[k] && now[k] != new[k]) exit 1
             for (k in old) if (!(k in now) && (k in new)) exit 1 }' "$old" "$new" "$state"
}
export -f file_by_file

# One stop: the run with strace's injection, the state it leaves, the next
# run. Prints "POINT STATE" (old, new, between, named) or "POINT bad: WHY".
one_point() {
  local scenario=$1 inject=$2 point=$3
  local folder=$WORK/runs/$point start=$WORK/$scenario/start
  fresh "$start" "$folder"
  local run=() word
  for word in "${@:4}"; do
    [ "$word" = MOD ] && word=$folder
    run+=("$word")
  done
  (strace -f -o /dev/null -e trace="${inject%%:*}" -e inject="$inject" "${run[@]}" >/dev/null 2>&1; true) 2>/dev/null
  tree_digest "$folder" > "$folder.digest"
  local state
  if cmp -s "$folder.digest" "$WORK/$scenario/old"; then
    state=old
  elif cmp -s "$folder.digest" "$WORK/$scenario/new"; then
    state=new
  elif "$BIN/fliprings-check" "$folder" 2>&1 | grep -q 'did not finish\|cut short'; then
    state=named
  elif [ "$scenario" = fix ] && file_by_file "$folder.digest" "$WORK/$scenario/old" "$WORK/$scenario/new"; then
    state=between
  else
    echo "$point bad: neither old nor new, and the checker names nothing: $(diff "$WORK/$scenario/old" "$folder.digest" | head -5 | tr '\n' ' ')"
    rm -rf "$folder"
    return
  fi
  if ! why=$(whole_copies "$start" "$folder"); then
    echo "$point bad: $why"
    rm -rf "$folder"
    return
  fi
  "${run[@]}" >/dev/null 2>&1 || true
  tree_digest "$folder" > "$folder.digest"
  if ! cmp -s "$folder.digest" "$WORK/$scenario/new"; then
    echo "$point bad: $state, and the next run did not end in the new state: $(diff "$WORK/$scenario/new" "$folder.digest" | head -5 | tr '\n' ' ')"
  else
    echo "$point $state"
  fi
  rm -rf "$folder" "$folder.digest"
}
export -f one_point

failed=0
# A scenario: its name, the folder it starts from, then the command (MOD
# for the folder).
scenario() {
  local name=$1 start=$2
  shift 2
  mkdir -p "$work/$name" "$work/runs"
  fresh "$start" "$work/$name/start"
  tree_digest "$work/$name/start" > "$work/$name/old"
  fresh "$work/$name/start" "$work/$name/clean"
  local run=("$@") clean=() word
  for word in "$@"; do
    [ "$word" = MOD ] && word=$work/$name/clean
    clean+=("$word")
  done
  strace -f -c -o "$work/$name/counts" "${clean[@]}" >/dev/null 2>&1 || true
  tree_digest "$work/$name/clean" > "$work/$name/new"
  if cmp -s "$work/$name/old" "$work/$name/new"; then
    echo "kill-points: $name changes nothing" >&2
    exit 1
  fi
  local kinds=() counts=() kind calls
  for kind in openat open write fsync fdatasync close rename renameat renameat2 mkdir mkdirat unlink unlinkat rmdir; do
    calls=$(awk -v kind="$kind" '$NF == kind { print $4; exit }' "$work/$name/counts")
    [ -n "$calls" ] && [ "$calls" -gt 0 ] || continue
    kinds+=("$kind")
    counts+=("$calls")
  done
  local list=$work/$name/points
  : > "$list"
  local i step k
  for i in "${!kinds[@]}"; do
    kind=${kinds[$i]}
    calls=${counts[$i]}
    step=$(( (calls + points - 1) / points ))
    for ((k = 1; k <= calls; k += step)); do
      printf '%s\n' "$kind:signal=KILL:when=$k" "$kind:error=EIO:when=$k" >> "$list"
    done
  done
  local results=$work/$name/results
  # shellcheck disable=SC2016
  xargs -P "$jobs" -I{} bash -c 'one_point "$0" "$1" "$(printf %s "$1" | tr ":=" "__")" "${@:2}"' \
    "$name" {} "${run[@]}" < "$list" > "$results"
  local summary=""
  for i in "${!kinds[@]}"; do
    summary+=" ${kinds[$i]} ${counts[$i]},"
  done
  echo "kill-points: $name: calls${summary%,}"
  local mode marked
  for mode in signal_KILL error_EIO; do
    marked=$(grep "$mode" "$results" || true)
    count() { printf '%s\n' "$marked" | grep -c "$1" || true; }
    echo "kill-points: $name: ${mode#*_} at $(count .) points: $(count ' old$') old, $(count ' new$') new," \
      "$(count ' named$') named by the checker, $(count ' between$') each file old or new, $(count ' bad') other"
  done
  if grep ' bad' "$results"; then
    failed=1
  fi
}

"$bin/make_coins" "$work/art" >/dev/null
mkdir -p "$work/package"
cp -r "$package"/{mod.ini,config.ini,system,textures} "$work/package/"

# The first import, over the package's own art; the second over the first.
scenario strip "$work/package" "$bin/fliprings-art" import "$work/art/coin strip.png" MOD
"$bin/fliprings-art" import "$work/art/coin strip.png" "$work/package" >/dev/null || true
scenario gif "$work/package" "$bin/fliprings-art" import "$work/art/coin.gif" MOD

# --fix on a key in the wrong letter case and blanks around an index's comma.
mkdir -p "$work/fixable"
cp -r "$package"/{mod.ini,config.ini,system,textures} "$work/fixable/"
sed -i 's/^filter=/Filter=/' "$work/fixable/config.ini"
sed -i '1s/,/ , /' "$work/fixable/textures/OBJ_RING/index.txt"
scenario fix "$work/fixable" "$bin/fliprings-check" --fix MOD

if [ "$failed" != 0 ]; then
  echo "kill-points: some stops left a state that is neither old nor new nor named (above)" >&2
  exit 1
fi
echo "kill-points: every stop left the old state, the new one, or one the checker names"
