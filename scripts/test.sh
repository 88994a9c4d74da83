#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests labelled gui run under a virtual X server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build=${MZ_BUILD_DIR:-$top/build}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "$build"
status=0
ctest --output-on-failure --parallel "$(nproc)" -LE gui || status=$?
if ctest -N -L gui | grep -q "Total Tests: [1-9]"; then
  xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -L gui || status=$?
fi
exit $status
