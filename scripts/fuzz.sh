#!/usr/bin/env bash
# Builds the fuzz target with clang into ./build-fuzz and runs it for a short while.
# Extra arguments go to libFuzzer (the default is -max_total_time=20).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCONTABRIO_FUZZ=ON -DCONTABRIO_TESTS=OFF -DCONTABRIO_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_date_importi --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# New inputs go to a working corpus of the build; the seeds in the tree are only read.
corpus="$build/corpus"
mkdir -p "$corpus"
if [ "$#" -eq 0 ]; then set -- -max_total_time=20; fi
"$build/fuzz/fuzz_date_importi" "$@" "$corpus" "$root/fuzz/semi"
