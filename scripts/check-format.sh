#!/usr/bin/env bash
# Checks that every C++ file of the project (src, tests, bench, fuzz) is formatted as
# .clang-format says, with clang-format 14 (Debian 12's, installed by scripts/install-deps.sh):
# another version formats some constructs differently. Lists the files that differ and fails;
# `clang-format -i FILE` fixes one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

format=""
for candidate in "${CLANG_FORMAT:-}" clang-format-14 clang-format; do
  [ -n "$candidate" ] || continue
  if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q "version 14\."; then
    format=$candidate
    break
  fi
done
if [ -z "$format" ]; then
  echo "check-format: clang-format 14 not found (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

# Tracked files and new ones not yet added (not those git ignores), checked in parallel.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
  'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
report=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 25 -P "$(nproc)" "$format" --dry-run --Werror 2>&1 >/dev/null || true)
mapfile -t differ < <(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*/\1/p' | sort -u)
if [ ${#differ[@]} -ne 0 ]; then
  echo "check-format: ${#differ[@]} of ${#files[@]} files differ from .clang-format ($format -i FILE):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
if [ -n "$report" ]; then  # clang-format failed without naming a file
  printf '%s\n' "$report" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
