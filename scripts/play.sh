#!/usr/bin/env bash
# Sets up, builds and starts the game from its working folder. Arguments go to the game.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build=${MZ_BUILD_DIR:-$top/build}
cd "$build/run"
exec ./Marzolet "$@"
