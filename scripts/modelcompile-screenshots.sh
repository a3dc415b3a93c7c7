#!/usr/bin/env bash
# modelcompile-screenshots.sh [build-dir]: pictures of the Model Compile tab (the main window on
# the tab, both sub-pages, the model options dialog) with a sample project, into docs/screenshots/.
# Runs on a scratch settings folder under xvfb-run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
capture="$top/$build/tests/modelcompile/ui/modelcompile_screenshots"
[ -x "$capture" ] || {
  echo "modelcompile-screenshots.sh: build $capture first (target modelcompile_screenshots)" >&2
  exit 1
}
out="$top/docs/screenshots"
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$capture" "$out"
