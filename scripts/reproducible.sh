#!/usr/bin/env bash
# Checks that the package builds to the same bytes from the same commit:
# makes two clean clones of the committed HEAD at two different paths, runs
# the package command in each, one after the other (so at different times,
# the second also with another time zone and umask), and compares
# fliprings.dll, fliprings-check.exe, fliprings-preview.exe, fliprings-live.exe, fliprings-art.exe, fliprings.zip
# and SHA256SUMS byte for byte, and SHA256SUMS against the files it names.
#
# Uncommitted changes are not covered: the clones hold HEAD only.
#
#   bash scripts/reproducible.sh     exit 0 when both packages are identical
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
commit=$(git rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One Wine prefix for both runs, made once.
export WINEPREFIX=${WINEPREFIX:-$repo/build/wineprefix}

clone() {
  git clone -q --no-checkout "$repo" "$1"
  git -C "$1" checkout -q --detach "$commit"
}
package() {
  local where=$1 log=$2
  shift 2
  if ! (cd "$where" && env "$@" bash scripts/package.sh) >"$log" 2>&1; then
    tail -n 30 "$log"
    echo "reproducible: the package command failed in $where (log above)" >&2
    exit 1
  fi
}

first=$work/a/fliprings
second=$work/another-place/deeper/fliprings-copy
clone "$first"
clone "$second"
echo "reproducible: packaging $commit in $first"
package "$first" "$work/first.log" TZ=UTC
echo "reproducible: packaging it again in $second"
(umask 077 && package "$second" "$work/second.log" TZ=Pacific/Kiritimati LC_ALL=C.UTF-8)

status=0
for file in fliprings/fliprings.dll fliprings/fliprings-check.exe fliprings/fliprings-preview.exe fliprings/fliprings-live.exe fliprings/fliprings-art.exe fliprings.zip SHA256SUMS; do
  if cmp -s "$first/dist/$file" "$second/dist/$file"; then
    echo "  same: dist/$file ($(sha256sum <"$first/dist/$file" | cut -d' ' -f1))"
  else
    echo "  DIFFERENT: dist/$file" >&2
    status=1
  fi
done
# Every file of the two folders, whoever added it.
if ! diff -r "$first/dist/fliprings" "$second/dist/fliprings" >/dev/null; then
  echo "  DIFFERENT: the package folders (diff -rq below)" >&2
  diff -rq "$first/dist/fliprings" "$second/dist/fliprings" >&2 || true
  status=1
fi
if ! (cd "$first/dist" && sha256sum --quiet -c SHA256SUMS); then
  echo "  dist/SHA256SUMS does not match the files it names" >&2
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "reproducible: both packages are byte-identical"
else
  echo "reproducible: the two packages differ" >&2
fi
exit "$status"
