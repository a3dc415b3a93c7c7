#!/usr/bin/env bash
# screenshots.sh [build-dir]: starts the real Kilnworks window under xvfb-run and saves a picture
# of every tab (and the About box) into docs/screenshots/. The window runs on a scratch settings
# folder, so the person's own settings are neither read nor changed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
app="$top/$build/bin/kilnworks"
[ -x "$app" ] || { echo "screenshots.sh: $app is not built (scripts/build.sh $build)" >&2; exit 1; }
out="$top/docs/screenshots"
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A game directory to show in the header; the rest is the first-start state.
mkdir -p "$scratch/config/Brackenset"
printf '[Kilnworks]\nGameDirectory=/games/modder/Steam/steamapps/sourcemods/tallowmere\n' \
  >"$scratch/config/Brackenset/kilnworks.ini"
# The documents folder the decompile page proposes: a neutral name, not this machine's.
printf 'XDG_DOCUMENTS_DIR="/games/modder/Documents"\n' >"$scratch/config/user-dirs.dirs"
XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch" KILNWORKS_SCREENSHOT_DIR="$out" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$app"
ls -1 "$out"
