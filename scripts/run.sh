#!/usr/bin/env bash
# Installs what the build needs, builds the program with its embedded data pack and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j"$(nproc)" --target zezavo
exec "$build/shell/zezavo" "$@"
