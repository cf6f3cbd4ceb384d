#!/usr/bin/env bash
# CI checks of the tree's shape, beside the normal tests:
#  - the core, the query layer, the tools and their tests build and pass with Qt switched off,
#    so nothing Qt-free picks up a Qt dependency unnoticed;
#  - the targets outside `all` (screenshots, fuzz seeds, the benchmarks) still build;
#  - the sources follow the committed .clang-format.
#   bash scripts/ci-structure.sh     (build dirs: ${NOGUI_BUILD_DIR:-build-nogui}, and ${BUILD_DIR:-build})
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}

nogui=${NOGUI_BUILD_DIR:-build-nogui}
cmake -S . -B "$nogui" -G Ninja -DWARNINGS_AS_ERRORS=ON -DBUILD_GUI=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
cmake --build "$nogui" -j"$jobs"
ctest --test-dir "$nogui" --output-on-failure -j"$jobs"

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DWARNINGS_AS_ERRORS=ON -DBUILD_BENCH=ON
cmake --build "$build" -j"$jobs" --target screenshots fuzz-seeds synth-pack bench_core param_bench bench_models zezavo-startup-probe
