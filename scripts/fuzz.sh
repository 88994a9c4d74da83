#!/usr/bin/env bash
# A fuzzing campaign over the readers of outside files. Builds mz_fuzz in a
# sanitizer tree whose engine libraries report coverage (MZ_FUZZ), then runs
# every driver (or those named), MZ_JOBS at a time, sharing the minutes given
# (default 60) between them.
#   scripts/fuzz.sh [minutes] [driver...]
# Inputs that reach new edges are kept in <tree>/fuzz-corpus/<driver> and seed
# the next campaign; a finding's input lands in <tree>/fuzz-artifacts and the
# run fails. Each driver's log is <tree>/fuzz-logs/<driver>.log; its last line
# gives the inputs run. The tree is MZ_FUZZ_BUILD_DIR (default build-fuzz).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-60}
[ $# -gt 0 ] && shift
tree=${MZ_FUZZ_BUILD_DIR:-$top/build-fuzz}
jobs=${MZ_JOBS:-$(nproc)}
# The content target lays out the built content, which seeds the script readers.
MZ_BUILD_DIR=$tree MZ_JOBS=$jobs MZ_TARGET=mz_fuzz "$top/scripts/build.sh" -DMZ_SANITIZE=ON -DMZ_BENCH=OFF -DMZ_FUZZ=ON
cmake --build "$tree" --parallel "$jobs" --target content >/dev/null
fuzz=$tree/fuzz/mz_fuzz
if [ $# -gt 0 ]; then drivers=("$@"); else mapfile -t drivers < <("$fuzz" --list); fi
seconds=$(( minutes * 60 * jobs / ${#drivers[@]} ))
[ "$seconds" -lt 10 ] && seconds=10
mkdir -p "$tree/fuzz-corpus" "$tree/fuzz-artifacts" "$tree/fuzz-logs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
echo "fuzzing ${#drivers[@]} drivers for ${seconds} s each, ${jobs} at a time"
run() {
  local name=$1 regress=()
  [ -d "$top/fuzz/regress/$name" ] && regress=("$top/fuzz/regress/$name")
  "$fuzz" "$name" --seeds "$top/content" --seeds "$tree/run/Resource" "${regress[@]}" \
    --seconds "$seconds" --corpus "$tree/fuzz-corpus/$name" --artifacts "$tree/fuzz-artifacts" \
    >"$tree/fuzz-logs/$name.log" 2>&1
}
export -f run
export top tree fuzz seconds
failed=$(printf '%s\n' "${drivers[@]}" | xargs -P "$jobs" -I{} bash -c 'run {} || echo {}')
for name in "${drivers[@]}"; do
  tail -n 1 "$tree/fuzz-logs/$name.log"
done
if [ -n "$failed" ]; then
  echo "findings or failures in:" $failed "(logs in $tree/fuzz-logs, inputs in $tree/fuzz-artifacts)"
  exit 1
fi
