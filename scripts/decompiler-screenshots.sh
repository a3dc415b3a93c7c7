#!/usr/bin/env bash
# decompiler-screenshots.sh [build-dir]: pictures of the Model Decompile tab and of its status
# window after decompiling one of the real models of ../shared/models, into docs/screenshots/.
# The model is copied into a scratch folder first, so the pictures show no machine's own paths.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
capture="$top/$build/tests/decompiler/ui/decompiler_screenshots"
[ -x "$capture" ] || { echo "decompiler-screenshots.sh: build $capture first" >&2; exit 1; }
models=${KW_SHARED_MODELS:-$top/../shared/models}
source_model="$models/v46_rocket_sentry_anims"
[ -d "$source_model" ] || { echo "decompiler-screenshots.sh: $source_model is missing" >&2; exit 1; }
out="$top/docs/screenshots"
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/modder/models/props_bts" "$scratch/modder/decompiled/rocket_sentry"
cp "$source_model"/* "$scratch/modder/models/props_bts/"
XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch" \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$capture" "$out" \
  "$scratch/modder/models/props_bts/rocket_sentry_anims.mdl" "$scratch/modder/decompiled/rocket_sentry"
