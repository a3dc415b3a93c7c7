#!/usr/bin/env bash
# materials-screenshots.sh [build-dir]: pictures of the Material Compile tab (with sample values),
# its environment map and VTEX log windows, and the VTF Export tab, into docs/screenshots/.
# Runs on a scratch settings folder under xvfb-run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
capture="$top/$build/tests/materials/materials_screenshots"
[ -x "$capture" ] || {
  echo "materials-screenshots.sh: build $capture first (target materials_screenshots)" >&2
  exit 1
}
out="$top/docs/screenshots"
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$capture" "$out"
