#!/usr/bin/env bash
# The hardening half of CI, after the normal tests: every fuzz target for a bounded time,
# then the cost pass (inputs of a costly shape, each held to a time and a memory limit),
# then the whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
#   bash scripts/ci-extra.sh [FUZZ_SECONDS]    (default 60 per target)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/fuzz.sh "${1:-60}"
bash scripts/sanitize.sh
