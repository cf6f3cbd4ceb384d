#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test under them. The compiler is the default one; CXX=clang++ picks clang.
#   bash scripts/sanitize.sh [CMAKE_ARGS...]   (build dir: ${BUILD_DIR:-build-asan})
# e.g. -DBUILD_GUI=OFF for the core, the tools and their tests only.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-asan}
jobs=${JOBS:-$(nproc)}
# Warnings are not errors here: with the sanitizers g++ 12 warns falsely inside the
# standard library (maybe-uninitialized in <regex>); the normal build keeps -Werror.
cmake -S . -B "$build" -G Ninja -DENABLE_ASAN=ON -DWARNINGS_AS_ERRORS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$jobs"
# Leaks count as failures; a report stops the test that made it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$jobs"
