#!/usr/bin/env bash
# Builds the mod package into dist/fliprings/ and dist/fliprings.zip, with
# dist/SHA256SUMS for both, shows what it holds, checks the package's own
# settings with the shipped checker (under Wine), as a player would, and
# draws the preview pictures of them with the Linux preview and with the
# shipped one (under Wine): the still dist/fliprings-preview.png and the
# animation dist/fliprings-preview.gif from the Linux program, and
# dist/fliprings-preview-windows.png and .gif from the shipped one.
# JOBS=N limits the build to N jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${JOBS:-$(nproc)}

# The same bytes from the same commit (scripts/reproducible.sh checks it):
# one time for everything that records one, the commit's (strip writes it
# into the PE headers, the zip into its entries), and UTC, since the zip's
# DOS times are local.
export TZ=UTC
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 946684800)}
export SOURCE_DATE_EPOCH

cmake --preset windows-i686 >/dev/null
cmake --build --preset windows-i686 -j "$jobs" --target fliprings fliprings-check fliprings-preview fliprings-live fliprings-art

out=dist/fliprings
rm -rf "$out" dist/fliprings.zip dist/SHA256SUMS
mkdir -p "$out/system"
# Debug information stays in the build tree; players get the code alone.
i686-w64-mingw32-strip --strip-debug -o "$out/fliprings.dll" build/windows-i686/bin/fliprings.dll
# The checker, the preview and the art import without their debug information: a quarter of
# the size, or less.
i686-w64-mingw32-strip -o "$out/fliprings-check.exe" build/windows-i686/bin/fliprings-check.exe
i686-w64-mingw32-strip -o "$out/fliprings-preview.exe" build/windows-i686/bin/fliprings-preview.exe
i686-w64-mingw32-strip -o "$out/fliprings-art.exe" build/windows-i686/bin/fliprings-art.exe
i686-w64-mingw32-strip -o "$out/fliprings-live.exe" build/windows-i686/bin/fliprings-live.exe

# Text files with Windows line ends, so every editor on the player's side
# shows them as lines; the module's reader takes CR LF as it takes LF.
windows_text() { sed 's/\r*$/\r/' "$1" > "$2"; }
windows_text package/config.ini "$out/config.ini"
windows_text package/system/sprite.ini "$out/system/sprite.ini"
windows_text package/LICENSE "$out/LICENSE"

# The loader's manifest, made by CMake with the project's one version; the
# player's README and the changelog name the same release (the README holds
# @VERSION@ where the version goes).
windows_text build/windows-i686/package/mod.ini "$out/mod.ini"
version=$(sed -n 's/^Version=\(.*\)\r$/\1/p' "$out/mod.ini")
if [ -z "$version" ]; then
  echo "package: $out/mod.ini names no Version" >&2
  exit 1
fi
sed "s/@VERSION@/$version/g" package/README.txt > build/README.txt
windows_text build/README.txt "$out/README.txt"
windows_text CHANGELOG.md "$out/CHANGELOG.md"

# The mod's own art, drawn by code (tools/art): textures/OBJ_RING/ and
# textures/EFF_RING/, each with its frames and index.txt.
cmake --preset linux-i386 >/dev/null
cmake --build --preset linux-i386 -j "$jobs" --target fliprings-art
build/linux-i386/bin/fliprings-art draw "$out"

# The preview pictures of the package's own settings and art: the Linux
# preview plays its scene with the module built from the same sources and
# the settings files just written. They are shown at the end.
picture=dist/fliprings-preview.png
rm -f "$picture" "${picture%.png}.gif"
cmake --build --preset linux-i386 -j "$jobs" --target fliprings-preview
preview_report=build/package-preview.txt
preview_status=0
build/linux-i386/bin/fliprings-preview "$out" -o "$picture" --no-open >"$preview_report" 2>&1 || preview_status=$?

# The archive, the same from the same commit: whatever the folder holds gets
# the commit's time and fixed permissions, and the zip lists its files sorted
# by name, without extra fields; dist/SHA256SUMS covers the zip and every
# file of the folder, by the paths a player sees after unpacking. Files that
# other steps add to the folder are covered as they are, so each must only
# be written the same way every time.
find "$out" -type d -exec chmod 755 {} +
find "$out" -type f -exec chmod 644 {} +
find "$out" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f dist/SHA256SUMS
(cd dist && find fliprings -type f | LC_ALL=C sort | zip -q -X -D -@ fliprings.zip)
(cd dist && { sha256sum fliprings.zip; find fliprings -type f | LC_ALL=C sort | xargs -d '\n' sha256sum; } >SHA256SUMS)

echo
echo "Package: $out"
find "$out" -type f | sort | sed 's/^/  /'
echo "Archive: dist/fliprings.zip ($(stat -c %s dist/fliprings.zip) bytes)"
echo "Checksums: dist/SHA256SUMS (SHA-256 of the zip and of every file in the folder)"
echo
echo "Imports (system DLLs only):"
for binary in fliprings.dll fliprings-check.exe fliprings-preview.exe fliprings-live.exe fliprings-art.exe; do
  echo "  $binary ($(stat -c %s "$out/$binary") bytes): $(i686-w64-mingw32-objdump -p "$out/$binary" | sed -n 's/^\tDLL Name: //p' | tr '\n' ' ')"
done
echo "Exports of fliprings.dll:"
i686-w64-mingw32-objdump -p "$out/fliprings.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\t\[ *[0-9]*\] /  /p'

# The shipped checker on the shipped settings, run in the mod folder as a
# player runs it. Its output goes to a file: Wine's first start leaves helper
# processes behind that would hold a pipe open.
source scripts/wine-prefix.sh
trap stop_wineserver EXIT
report=build/package-check.txt
status=0
(cd "$out" && ../../scripts/wine-run.sh fliprings-check.exe </dev/null >"../../$report" 2>&1) || status=$?
echo
echo "$ fliprings-check.exe    (in $out)"
tr -d '\r' <"$report"
if [ "$status" -ne 0 ]; then
  echo "package: the checker found problems in the package's own settings (exit status $status)" >&2
  rm -f dist/fliprings.zip dist/SHA256SUMS
  exit 1
fi

# The shipped preview, run in the package's folder under Wine on that folder
# (its own module, settings and art), writing its pictures outside it: the
# folder and the zip hold only what is shipped.
windows_picture=dist/fliprings-preview-windows.png
rm -f "$windows_picture" "${windows_picture%.png}.gif"
windows_report=build/package-preview-windows.txt
windows_status=0
(cd "$out" && ../../scripts/wine-run.sh fliprings-preview.exe . -o "../../$windows_picture" --no-open \
  </dev/null >"../../$windows_report" 2>&1) || windows_status=$?

echo
echo "$ fliprings-preview $out -o $picture --no-open"
cat "$preview_report"
echo
echo "$ fliprings-preview.exe . -o ../../$windows_picture --no-open    (in $out)"
tr -d '\r' <"$windows_report"
for status in "$preview_status" "$windows_status"; do
  if [ "$status" -ne 0 ]; then
    echo "package: the preview of the package's own settings failed (exit status $status)" >&2
    rm -f dist/fliprings.zip dist/SHA256SUMS
    exit 1
  fi
done
if cmp -s "${picture%.png}.gif" "${windows_picture%.png}.gif"; then
  echo "(its animation is byte for byte the Linux preview's)"
else
  echo "(its animation differs from the Linux preview's)"
fi

# The shipped live preview in capture mode on the package's folder, on a
# headless X display (Direct3D 8 needs one): host frame 12 as the device
# drew it, into dist/fliprings-live.png, outside the folder. Without
# xvfb-run it is left out.
live_picture=dist/fliprings-live.png
rm -f "$live_picture"
if command -v xvfb-run >/dev/null; then
  live_report=build/package-live.txt
  live_frames=build/package-live
  rm -rf "$live_frames"
  stop_wineserver
  live_status=0
  # Its input stays open (a pipe that nobody writes), since capture mode
  # also stops when its input closes.
  (cd "$out" && xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    source ../../scripts/wine-prefix.sh
    trap stop_wineserver EXIT
    fifo=$(mktemp -u) && mkfifo "$fifo" && exec 3<>"$fifo" && rm "$fifo"
    ../../scripts/wine-run.sh fliprings-live.exe . --capture ../../'"$live_frames"' --frames 13 --every 12 <&3' \
    </dev/null >"../../$live_report" 2>&1) || live_status=$?
  echo
  echo "$ fliprings-live.exe . --capture ../../$live_frames --frames 13 --every 12    (in $out)"
  tr -d '\r' <"$live_report"
  if [ "$live_status" -ne 0 ] || [ ! -f "$live_frames/00012.png" ]; then
    echo "package: the live preview of the package's folder failed (exit status $live_status)" >&2
    rm -f dist/fliprings.zip dist/SHA256SUMS
    exit 1
  fi
  cp "$live_frames/00012.png" "$live_picture"
fi
echo
echo "Pictures: $picture ${picture%.png}.gif $windows_picture ${windows_picture%.png}.gif${live_picture:+ $live_picture}"
