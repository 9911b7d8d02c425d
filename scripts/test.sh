#!/usr/bin/env bash
# Builds every variant and the package, and runs every test: the Linux i386
# tests natively (gcc, gcc with ASan+UBSan, clang), the Windows i686 tests
# under Wine, in one ctest run with one summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check-tree.sh
bash scripts/setup.sh

jobs=$(nproc)
trees=(linux-i386 linux-i386-asan linux-i386-clang windows-i686)
for preset in "${trees[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# The package, made by the package command as a player gets it: the install
# test unpacks dist/fliprings.zip (FLIPRINGS_PACKAGE_ZIP in each tree's cache).
if ! bash scripts/package.sh >build/package.txt 2>&1; then
  cat build/package.txt
  echo "test: the package command failed (its output above, and in build/package.txt)" >&2
  exit 1
fi
echo "test: package built: dist/fliprings.zip (the package command's output is in build/package.txt)"

# One test tree over all builds.
printf 'subdirs(%s)\n' "$(printf '"%s" ' "${trees[@]}")" > build/CTestTestfile.cmake

# The tests run on a headless X display, for the Windows tests' real
# Direct3D 8 device, which must run rather than skip here. The display must
# exist before Wine's first program: the desktop process that program starts
# picks the display driver of every later one.
status=0
FLIPRINGS_REQUIRE_D3D8=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  source scripts/wine-prefix.sh
  trap stop_wineserver EXIT
  ctest --test-dir build -j "$0" --output-on-failure --no-tests=error "$@"' "$jobs" "$@" || status=$?

# The Windows tests once more, on a display of their own (the live window's
# captures and the real device included), with the temporary folder at a
# path whose accents only the ANSI code page holds: every test folder, the
# files in it and the programs run there then live below it, as a player's
# mod folder may. Wine gives a
# program started from here the Windows environment of the prefix's registry
# (HKCU\Environment), not this shell's TEMP, so a prefix of its own holds
# that setting.
accented_temp='C:\Temp dé Sónic'
echo "test: the Windows tests once more, with TEMP at $accented_temp"
WINEPREFIX="$PWD/build/wineprefix-accented" FLIPRINGS_REQUIRE_D3D8=1 \
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  temp=$1
  shift
  source scripts/wine-prefix.sh
  trap stop_wineserver EXIT
  for variable in TEMP TMP; do
    wine reg add "HKCU\Environment" /v "$variable" /t REG_SZ /d "$temp" /f </dev/null >/dev/null 2>&1
  done
  mkdir -p "$WINEPREFIX/drive_c/${temp#C:\\}"
  # A program sees it in the ANSI code page: the accents as Windows-1252 bytes.
  seen=$(wine cmd /c echo %TEMP% </dev/null 2>/dev/null | tr -d "\r")
  if [ "$seen" != "$(printf "%s" "$temp" | iconv -f UTF-8 -t CP1252)" ]; then
    echo "test: Wine shows TEMP as \"$seen\", not as set" >&2
    exit 1
  fi
  ctest --test-dir build/windows-i686 -j "$0" --output-on-failure --no-tests=error "$@"' \
  "$jobs" "$accented_temp" "$@" || status=$?

# The Linux import and --fix stopped at each of their file-system calls,
# with the figures in the output.
echo "test: the import and --fix stopped at each file-system call (scripts/kill-points.sh)"
JOBS=$jobs bash scripts/kill-points.sh || status=$?
exit "$status"
