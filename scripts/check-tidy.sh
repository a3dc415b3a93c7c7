#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every source file of src/ and tests/, in
# parallel, with the compile commands of a configured build folder (default build/, the normal
# build; CMake writes its compile_commands.json). Fails when any check finds something.
#   scripts/check-tidy.sh [BUILD_DIR] [-- FILE_REGEX]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
[ "$build" = "--" ] && build=$top/build
build=$(cd "$build" && pwd)
shift || true
[ "${1:-}" = "--" ] && shift
# Only our own files: the build folder's generated moc sources would match a bare "src/".
regex=${1:-"^$top/(src|tests)/.*\.cpp$"}

if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: $build/compile_commands.json is missing: configure that build first" >&2
  exit 2
fi
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [ -z "$tidy" ] || [ -z "$runner" ]; then
  echo "check-tidy: clang-tidy and run-clang-tidy not found (scripts/install-deps.sh installs them)" >&2
  exit 2
fi
# The Qt targets' moc files are made by the build: the folder must have been built.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$runner" -quiet -clang-tidy-binary "$tidy" -p "$build" -j "${KW_TIDY_JOBS:-$(nproc)}" \
     "$regex" >"$log" 2>&1; then
  # The findings, once each (a header's finding comes once per file that includes it), uncoloured.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E "(warning|error):" | sort -u >&2 || cat "$log" >&2
  echo "check-tidy: findings above (fix them, or narrow the check in .clang-tidy with a reason)" >&2
  exit 1
fi
checked=$(grep -oE '"file": *"[^"]*"' "$build/compile_commands.json" | sed 's/.*"\([^"]*\)"$/\1/' |
  grep -cE "$regex" || true)
echo "check-tidy: $checked files, no findings"
