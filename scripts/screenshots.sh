#!/usr/bin/env bash
# screenshots.sh [build-dir]: pictures of the real window under xvfb-run into docs/screenshots/:
# every tab and the About box on a first start, then the pages with sample values and the windows
# they open (environment map, VTEX log, model options, the decompile status after decompiling a
# real model of ../shared/models when that folder is there). Every run uses a scratch settings
# folder, so the person's own settings are neither read nor changed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
out="$top/docs/screenshots"
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# run_headed PROGRAM ARGS...: one program under a virtual display on the scratch settings.
run_headed() {
  [ -x "$1" ] || { echo "screenshots.sh: $1 is not built (scripts/build.sh $build)" >&2; exit 1; }
  # The pictures show the scratch folder as /games (tests/support/SaveScreenshot.h).
  XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch" KW_SCREENSHOT_SCRATCH="$scratch" \
    xvfb-run -a -s "-screen 0 1600x1200x24" "$@"
}

# The window's own tour: a game directory in the header, the rest the first-start state.
mkdir -p "$scratch/config/Brackenset"
printf '[Kilnworks]\nGameDirectory=/games/modder/Steam/steamapps/sourcemods/tallowmere\n' \
  >"$scratch/config/Brackenset/kilnworks.ini"
# The documents folder the decompile page proposes: a neutral name, not this machine's.
printf 'XDG_DOCUMENTS_DIR="/games/modder/Documents"\n' >"$scratch/config/user-dirs.dirs"
KILNWORKS_SCREENSHOT_DIR="$out" run_headed "$top/$build/bin/kilnworks"

# The window as it opens on a 1280 x 720 screen: it fits, pages scroll where they must.
mkdir -p "$scratch/small"
KILNWORKS_SCREENSHOT_DIR="$scratch/small" XDG_CONFIG_HOME="$scratch/config" \
  XDG_RUNTIME_DIR="$scratch" xvfb-run -a -s "-screen 0 1280x720x24" "$top/$build/bin/kilnworks"
cp "$scratch/small/0-model-compile.png" "$out/window-1280x720.png"

# The compile pictures run our fake tools, copied first so that no machine path shows.
mkdir -p "$scratch/modder/sdk"
cp "$top/$build/tests/support/fake-tools/"*.exe "$scratch/modder/sdk/"
run_headed "$top/$build/tests/modelcompile/ui/modelcompile_screenshots" "$out" \
  "$scratch/modder/sdk" "$scratch/modder"
run_headed "$top/$build/tests/materials/materials_screenshots" "$out"
# The texture pictures: an animated texture written by the built-in writer, the material list.
mkdir -p "$scratch/modder/textures"
run_headed "$top/$build/tests/textures/textures_screenshots" "$out" "$scratch/modder/textures"

# The decompile status needs a real model; it is copied first, so no machine path shows.
source_model="${KW_SHARED_MODELS:-$top/../shared/models}/v46_rocket_sentry_anims"
if [ -d "$source_model" ]; then
  mkdir -p "$scratch/modder/models/props_bts" "$scratch/modder/decompiled/rocket_sentry"
  cp "$source_model"/* "$scratch/modder/models/props_bts/"
  run_headed "$top/$build/tests/decompiler/ui/decompiler_screenshots" "$out" \
    "$scratch/modder/models/props_bts/rocket_sentry_anims.mdl" \
    "$scratch/modder/decompiled/rocket_sentry"
else
  echo "screenshots.sh: $source_model is missing; no decompile status picture" >&2
fi
# The model view on a real model with a collision model, each overlay in turn.
view_model="${KW_SHARED_MODELS:-$top/../shared/models}/v49_l4d2_smoker_bodyparts"
if [ -d "$view_model" ]; then
  mkdir -p "$scratch/modder/models/infected"
  cp "$view_model"/* "$scratch/modder/models/infected/"
  run_headed "$top/$build/tests/modelview/ui/modelview_screenshots" "$out" \
    "$scratch/modder/models/infected/smoker.mdl"
else
  echo "screenshots.sh: $view_model is missing; no model view pictures" >&2
fi
# Side by side: two builds of one character (the full and the light one), a bone highlighted.
pair="${KW_SHARED_MODELS:-$top/../shared/models}"
if [ -d "$pair/v49_l4d2_producer_big_flex" ] && [ -d "$pair/v49_l4d2_producer_light_big" ]; then
  mkdir -p "$scratch/modder/models/survivors" "$scratch/pair"
  cp "$pair"/v49_l4d2_producer_big_flex/* "$pair"/v49_l4d2_producer_light_big/* \
    "$scratch/modder/models/survivors/"
  run_headed "$top/$build/tests/modelview/ui/modelview_screenshots" "$scratch/pair" \
    "$scratch/modder/models/survivors/survivor_producer.mdl" "" \
    "$scratch/modder/models/survivors/survivor_producer_light.mdl" "ValveBiped.Bip01_Head1"
  cp "$scratch/pair/model-view-side-by-side.png" "$out/"
fi
# Textures: a game folder made for the smoker with a picture per material by the VTF writer.
if [ -d "$view_model" ]; then
  KW_SCREENSHOT_GAME="$scratch/modder/game" run_headed \
    "$top/$build/tests/modelview/ui/modelview_screenshots" "$out" \
    "$scratch/modder/models/infected/smoker.mdl"
fi
# After a real round trip (the SDK's studiomdl under wine): the turret beside the one compiled
# from its decompile, what the diff reports highlighted.
turret="${KW_SHARED_MODELS:-$top/../shared/models}/v46_rocket_sentry_anims"
if [ -n "${KILNWORKS_SDK:-}" ] && [ -n "${KILNWORKS_GAME:-}" ] && [ -d "$turret" ]; then
  mkdir -p "$scratch/modder/models/props_bts" "$scratch/roundtrip" "$scratch/rtpair"
  cp "$turret"/* "$scratch/modder/models/props_bts/"
  XDG_CONFIG_HOME="$scratch/config" "$top/$build/bin/kilnworks" roundtrip \
    "$scratch/modder/models/props_bts/rocket_sentry_anims.mdl" --sdk "$KILNWORKS_SDK" \
    --game "$KILNWORKS_GAME" --scratch "$scratch/roundtrip" >/dev/null || true
  rebuilt=$(find "$scratch/roundtrip" -name '*.mdl' -path '*/game/models/*' | head -n 1)
  if [ -n "$rebuilt" ]; then
    run_headed "$top/$build/tests/modelview/ui/modelview_screenshots" "$scratch/rtpair" \
      "$scratch/modder/models/props_bts/rocket_sentry_anims.mdl" "" "$rebuilt"
    cp "$scratch/rtpair/model-view-side-by-side.png" "$out/model-view-round-trip.png"
  else
    echo "screenshots.sh: the round trip compiled no model; no round-trip picture" >&2
  fi
else
  echo "screenshots.sh: KILNWORKS_SDK / KILNWORKS_GAME not set; no round-trip picture" >&2
fi
# Playback: a turret half-way through opening.
turret="${KW_SHARED_MODELS:-$top/../shared/models}/v46_rocket_sentry_anims"
if [ -d "$turret" ]; then
  mkdir -p "$scratch/modder/models/props_bts" "$scratch/turret"
  cp "$turret"/* "$scratch/modder/models/props_bts/"
  run_headed "$top/$build/tests/modelview/ui/modelview_screenshots" "$scratch/turret" \
    "$scratch/modder/models/props_bts/rocket_sentry_anims.mdl" "open"
  cp "$scratch/turret/model-view-sequence.png" "$out/"
fi
ls -1 "$out"
