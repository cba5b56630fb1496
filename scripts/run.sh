#!/usr/bin/env bash
# Installs what the program needs when something is missing, builds the program alone and starts
# it. Once built, a later start installs and rebuilds nothing.
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's parallel jobs; the default is every core.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
bash "$root/scripts/install-deps.sh" programma
# A build folder already set up (by an earlier start, or with the tests) keeps its settings.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCONTABRIO_TESTS=OFF -DCONTABRIO_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target contabrio --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
exec "$build/app/contabrio"
