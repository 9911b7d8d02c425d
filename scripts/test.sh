#!/usr/bin/env bash
# Builds both variants and runs every test: the Linux i386 tests natively,
# the Windows i686 tests under Wine, in one ctest run with one summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
for preset in linux-i386 windows-i686; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

source scripts/wine-prefix.sh
trap stop_wineserver EXIT

# One test tree over both builds.
cat > build/CTestTestfile.cmake <<'TESTS'
subdirs("linux-i386" "windows-i686")
TESTS
ctest --test-dir build -j "$jobs" --output-on-failure --no-tests=error "$@"
