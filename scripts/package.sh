#!/usr/bin/env bash
# Builds the mod package into dist/fliprings/ and shows what it holds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

cmake --preset windows-i686 >/dev/null
cmake --build --preset windows-i686 -j "$(nproc)" --target fliprings

out=dist/fliprings
rm -rf "$out"
mkdir -p "$out/system"
cp build/windows-i686/bin/fliprings.dll "$out/"
cp package/config.ini "$out/config.ini"
cp package/system/sprite.ini "$out/system/sprite.ini"

echo
echo "Package: $out"
find "$out" -type f | sort | sed 's/^/  /'
echo
echo "Imports (system DLLs only):"
i686-w64-mingw32-objdump -p "$out/fliprings.dll" | sed -n 's/^\tDLL Name: /  /p'
echo "Exports:"
i686-w64-mingw32-objdump -p "$out/fliprings.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\t\[ *[0-9]*\] /  /p'
