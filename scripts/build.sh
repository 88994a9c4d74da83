#!/usr/bin/env bash
# Configures and builds into build/ (or $MZ_BUILD_DIR); extra arguments go to cmake.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MZ_BUILD_DIR:-$top/build}
launcher=()
if command -v ccache >/dev/null; then
  # Paths below the checkout hash relative, so clones and worktrees share one cache.
  export CCACHE_BASEDIR=$top CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$build" -G Ninja "${launcher[@]}" "$@" >/dev/null
# MZ_TARGET builds one target (and what it needs) instead of everything.
cmake --build "$build" --parallel "${MZ_JOBS:-$(nproc)}" ${MZ_TARGET:+--target "$MZ_TARGET"}
