#!/usr/bin/env bash
# Fails when the commit holds a file outside the project's known folders, a
# path that starts with a dash (a program that took an option for a folder
# wrote it), or a file that .gitignore says a tool or a build leaves behind:
# such files get committed by accident and stay.
set -euo pipefail
cd "$(dirname "$0")/.."

known_folders='^(\.ci|base|bench|cmake|docs|package|scripts|sim|src|tests|tools)/'
known_files='^(\.gitignore|CHANGELOG\.md|CMakeLists\.txt|CMakePresets\.json|README\.md)$'

status=0
while IFS= read -r -d '' file; do
  if ! [[ $file =~ $known_folders || $file =~ $known_files ]]; then
    echo "check-tree: $file is outside the project's known folders" >&2
    status=1
  fi
  if [[ /$file == */-* ]]; then
    echo "check-tree: $file has a name that starts with a dash" >&2
    status=1
  fi
done < <(git ls-files -z)

while IFS= read -r -d '' file; do
  echo "check-tree: $file is committed, but .gitignore names it as a tool's or a build's output" >&2
  status=1
done < <(git ls-files -z --cached --ignored --exclude-standard)

if [ "$status" = 0 ]; then
  echo "check-tree: every committed file is in a known folder"
fi
exit "$status"
