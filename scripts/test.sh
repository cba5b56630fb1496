#!/usr/bin/env bash
# Installs what is needed, builds everything with warnings as errors, and runs every test.
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's parallel jobs; the default is every core.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" -DCONTABRIO_WERROR=ON -DCONTABRIO_TESTS=ON -DCONTABRIO_BENCH=ON
# A short fuzzing run of the date and amount readers under the sanitizers.
bash "$root/scripts/fuzz.sh" -max_total_time=15 >"$root/build/fuzz.log" 2>&1 || {
  tail -n 40 "$root/build/fuzz.log"
  exit 1
}
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
ctest --output-on-failure --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --timeout 300
