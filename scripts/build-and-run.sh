#!/usr/bin/env bash
# Installs what is missing, builds Kilnworks and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$top/build/bin/kilnworks" "$@"
