#!/usr/bin/env bash
# Installs what the build needs, builds the program with its embedded data pack and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja
if cmake --build "$build" -j"$(nproc)" --target zezavo 2>/dev/null; then
    exec "$build/shell/zezavo" "$@"
fi
# Until the windows exist: build the pack tool and show what it offers.
cmake --build "$build" -j"$(nproc)" --target zezavo-pack
exec "$build/tools/zezavo-pack/zezavo-pack" --help
