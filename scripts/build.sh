#!/usr/bin/env bash
# Configures and builds Contabrio into ./build. Extra arguments go to CMake's configure step.
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's parallel jobs; the default is every core.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$root/build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
