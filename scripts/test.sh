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
# Labels are matched whole; a test may carry several, and one labelled gui
# always runs under the virtual X server.
gui() {
  if ctest -N -L '^gui$' | grep -q "Total Tests: [1-9]"; then
    xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -L '^gui$' || status=$?
  fi
}
ctest --output-on-failure --parallel "${MZ_JOBS:-$(nproc)}" -LE '^gui$' || status=$?
gui
# CI (or MZ_SANITIZE_TESTS=1) runs the unit tests and the committed replays once
# more in a build with AddressSanitizer and UndefinedBehaviorSanitizer; any report
# fails the run. Leak reports are off: Mesa and GLib keep allocations until the
# process ends.
if [ -n "${CI:-}" ] || [ "${MZ_SANITIZE_TESTS:-0}" = 1 ]; then
  asan=${MZ_ASAN_BUILD_DIR:-$top/build-asan}
  MZ_BUILD_DIR=$asan MZ_TARGET=unit_tests "$top/scripts/build.sh" -DMZ_SANITIZE=ON -DMZ_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  cd "$asan"
  ctest --output-on-failure --parallel "$(nproc)" -L '^(unit|replay)$' -LE '^gui$' || status=$?
  # The tree builds no other programs: its gui tests are unit tests too.
  gui
fi
exit $status
