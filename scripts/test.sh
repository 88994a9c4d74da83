#!/usr/bin/env bash
# Sets up, builds and runs every test under a virtual X server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build=${MZ_BUILD_DIR:-$top/build}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "$build"
status=0
jobs=${MZ_JOBS:-$(nproc)}
# One CTest run under a virtual X server: the tests labelled gui take turns on
# it (they share the resource lock x_display) while the others run beside them.
# Labels are matched whole; a test may carry several.
xvfb() { xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }
xvfb ctest --output-on-failure --parallel "$jobs" || status=$?
# CI (or MZ_SANITIZE_TESTS=1) runs the unit tests and the committed replays once
# more in a build with AddressSanitizer and UndefinedBehaviorSanitizer; any report
# fails the run. Leak reports are off: Mesa and GLib keep allocations until the
# process ends.
if [ -n "${CI:-}" ] || [ "${MZ_SANITIZE_TESTS:-0}" = 1 ]; then
  asan=${MZ_ASAN_BUILD_DIR:-$top/build-asan}
  MZ_BUILD_DIR=$asan MZ_TARGET=unit_tests "$top/scripts/build.sh" -DMZ_SANITIZE=ON -DMZ_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  cd "$asan"
  xvfb ctest --output-on-failure --parallel "$jobs" -L '^(unit|replay)$' || status=$?
fi
exit $status
