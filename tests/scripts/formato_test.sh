#!/usr/bin/env bash
# Every tracked C++ source as clang-format would write it, by the repository's .clang-format.
# Names each file and line that differs; `clang-format -i` on the file fixes it.
set -euo pipefail
cd "$1"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
