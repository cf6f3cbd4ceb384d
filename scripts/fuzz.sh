#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the whole core instrumented for coverage,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60).
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]      (build dir: ${BUILD_DIR:-build-fuzz})
# Then the cost pass: fuzz_pack_load on packs of a costly shape (one tube 300,000 times, a
# code table of 100,000 codes, a text block of 200,000 lines) and their mutants, each input
# within COST_TIMEOUT seconds (default 10) and COST_RSS_MB (default 1024) or it is a finding.
# fuzz_pack_load asks each pack what the windows and find ask, the parametric search's list
# sorted and unsorted included, so the one-tube pack is also the find shape.
# New interesting inputs go to a scratch corpus in the build dir, never into the repo;
# a crash leaves its input as crash-* in ${BUILD_DIR}/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${BUILD_DIR:-build-fuzz}
jobs=${JOBS:-$(nproc)}
all=(fuzz_pack_load fuzz_bitmap fuzz_text fuzz_readbits fuzz_pack_sources)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DBUILD_GUI=OFF -DBUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake --build "$build" -j"$jobs" --target "${targets[@]}" fuzz_pack_load fuzz-seeds

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in "${targets[@]}"; do
    work="$build/corpus/$t"
    findings="$build/findings/$t"
    mkdir -p "$work" "$findings"
    max_len=65536
    [ "$t" = fuzz_text ] && max_len=256
    [ "$t" = fuzz_readbits ] && max_len=16384
    echo "== $t for ${seconds}s"
    if ! "$build/tests/fuzz/$t" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work" "tests/fuzz/corpus/$t" 2>"$build/$t.log"; then
        status=1
        echo "   FOUND something: see $build/$t.log and $findings/"
    fi
    grep -E '^stat::number_of_executed_units|^stat::new_units_added|^stat::peak_rss_mb' "$build/$t.log" | sed 's/^/   /'
done
# Cost: libFuzzer's own limits per input (-timeout, -rss_limit_mb) on inputs aimed at cost.
cost="$build/corpus/cost"
findings="$build/findings/cost"
mkdir -p "$cost" "$findings"
"$build/tests/fuzz/fuzz-seeds" --cost "$build/cost-seeds" >/dev/null
echo "== cost: fuzz_pack_load on costly shapes for ${seconds}s"
if ! "$build/tests/fuzz/fuzz_pack_load" -max_total_time="$seconds" -max_len=4000000 -len_control=0 \
    -timeout="${COST_TIMEOUT:-10}" -rss_limit_mb="${COST_RSS_MB:-1024}" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$cost" "$build/cost-seeds" 2>"$build/cost.log"; then
    status=1
    echo "   FOUND something: see $build/cost.log and $findings/"
fi
grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/cost.log" | sed 's/^/   /'
exit $status
