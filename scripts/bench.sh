#!/usr/bin/env bash
# Runs every benchmark on the full-scale synthetic data pack and measures the program's
# start-up to its first shown tube and its peak memory with that pack embedded, under Xvfb.
#   bash scripts/bench.sh        (build dir: ${BUILD_DIR:-build-bench}; MIN_TIME=seconds per benchmark)
# Needs Xvfb (xvfb-run), hyperfine and GNU time (/usr/bin/time).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-bench}
jobs=${JOBS:-$(nproc)}
min_time=${MIN_TIME:-1}

# The pack first, then the same build embeds it in the program it measures.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCH=ON -DZEZAVO_PACK=
cmake --build "$build" -j"$jobs" --target synth-pack zezavo-pack
pack="$(cd "$build" && pwd)/full-scale.pack"
"$build/bench/synth-pack" "$pack"
# The synthetic pack holds the real database's 444 pictures, 49 of which no basing reaches;
# verify lists those, so its status is not a verdict here. Any other fault stops the run.
if ! "$build/tools/zezavo-pack/zezavo-pack" verify "$pack" >"$build/verify.txt"; then
    if grep -v 'Extra diagram .*: no basing or base name has this name' "$build/verify.txt"; then exit 1; fi
fi
cmake -S . -B "$build" -DZEZAVO_PACK="$pack"
cmake --build "$build" -j"$jobs" --target bench_core param_bench bench_models zezavo-startup-probe

echo "== machine"
lscpu | grep -E '^(Model name|CPU\(s\)|Thread|CPU max MHz|L2|L3)' || true
free -h | head -2
uptime

bench_args=(--benchmark_min_time="$min_time" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
echo "== core (medians are the figures)"
"$build/bench/bench_core" "${bench_args[@]}"
echo "== parametric search"
"$build/bench/param_bench" "${bench_args[@]}"
echo "== anode characteristics"
"$build/bench/bench_models" "${bench_args[@]}"

echo "== program start-up to the first shown tube, and its peak memory (Xvfb)"
probe="$build/bench/zezavo-startup-probe"
xvfb-run -a -s "-screen 0 1280x900x24" bash -c "
    set -e
    '$probe'
    hyperfine --warmup 2 --runs 15 '$probe'
    for i in 1 2 3; do /usr/bin/time -v '$probe' 2>&1 | grep -E 'first tube|Maximum resident'; done
"
