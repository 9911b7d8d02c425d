#!/usr/bin/env bash
# Builds the mod package into dist/fliprings/ and dist/fliprings.zip, with
# dist/SHA256SUMS for both, shows what it holds, checks the package's own
# settings with the shipped checker (under Wine), as a player would, and
# draws the preview picture of them into dist/fliprings-preview.png.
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
cmake --build --preset windows-i686 -j "$jobs" --target fliprings fliprings-check

out=dist/fliprings
rm -rf "$out" dist/fliprings.zip dist/SHA256SUMS
mkdir -p "$out/system"
# Debug information stays in the build tree; players get the code alone.
i686-w64-mingw32-strip --strip-debug -o "$out/fliprings.dll" build/windows-i686/bin/fliprings.dll
# The checker without its debug information: a quarter of the size.
i686-w64-mingw32-strip -o "$out/fliprings-check.exe" build/windows-i686/bin/fliprings-check.exe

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
build/linux-i386/bin/fliprings-art "$out"

# The preview picture of the package's own settings: the preview (a Linux
# program, since it runs the module in the simulated host at the host's
# addresses) plays its scene with the module built from the same sources and
# the settings files just written. It is shown at the end.
picture=dist/fliprings-preview.png
rm -f "$picture"
cmake --build --preset linux-i386 -j "$jobs" --target fliprings-preview
preview_report=build/package-preview.txt
preview_status=0
build/linux-i386/bin/fliprings-preview "$out" -o "$picture" >"$preview_report" 2>&1 || preview_status=$?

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
for binary in fliprings.dll fliprings-check.exe; do
  echo "  $binary: $(i686-w64-mingw32-objdump -p "$out/$binary" | sed -n 's/^\tDLL Name: //p' | tr '\n' ' ')"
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

echo
echo "$ fliprings-preview $out -o $picture"
cat "$preview_report"
if [ "$preview_status" -ne 0 ]; then
  echo "package: the preview of the package's own settings failed (exit status $preview_status)" >&2
  rm -f dist/fliprings.zip dist/SHA256SUMS
  exit 1
fi
echo
echo "Picture: $picture"
