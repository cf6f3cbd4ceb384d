#!/usr/bin/env bash
# CI checks of the tree's shape, beside the normal tests:
#  - the core, the query layer, the tools and their tests build and pass with Qt switched off,
#    so nothing Qt-free picks up a Qt dependency unnoticed;
#  - the targets outside `all` (screenshots, fuzz seeds, the benchmarks) still build;
#  - the sources follow the committed .clang-format.
#   bash scripts/ci-structure.sh     (build dirs: ${NOGUI_BUILD_DIR:-build-nogui}, and ${BUILD_DIR:-build})
# BUILD_DIR is the folder scripts/test.sh builds in: run after it, only the targets outside
# `all` are compiled there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}

# First, as it takes seconds: a file that differs from the committed style fails with the
# lines clang-format would change.
# The tracked files; where git cannot answer (no git, or a checkout owned by another user),
# every source file outside the build folders.
if git -c safe.directory="$PWD" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -c safe.directory="$PWD" ls-files -z -- '*.cpp' '*.h'
else
  find . \( -name '.git' -o -name 'build*' \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run --Werror

nogui=${NOGUI_BUILD_DIR:-build-nogui}
cmake -S . -B "$nogui" -G Ninja -DWARNINGS_AS_ERRORS=ON -DBUILD_GUI=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
cmake --build "$nogui" -j"$jobs"
ctest --test-dir "$nogui" --output-on-failure -j"$jobs"

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DWARNINGS_AS_ERRORS=ON -DBUILD_BENCH=ON
cmake --build "$build" -j"$jobs" --target screenshots fuzz-seeds synth-pack bench_core param_bench bench_models zezavo-startup-probe
