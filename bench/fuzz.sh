#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a given time on its seed corpus.
#   bench/fuzz.sh [seconds per target] [target ...]
# Found inputs and a growing corpus stay in the build tree (BUILD_DIR, default build-fuzz); the
# summary line of each target gives its executions and whether it found something.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-60}
shift || true
BUILD_DIR=${BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-$(nproc)}

# A tree of its own is configured on first use; an existing tree (such as the sanitizer tree of
# ./test.sh, which also builds the tests) is used as it is, so long as it has the fuzz targets.
if [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
    if ! grep -q '^KVT_FUZZ:BOOL=ON$' "$BUILD_DIR/CMakeCache.txt"; then
        echo "$BUILD_DIR is not a fuzzing tree (configure it with clang and -DKVT_FUZZ=ON)" >&2
        exit 2
    fi
else
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DKVT_FUZZ=ON \
        -DKVT_BUILD_TESTS=OFF -DKVT_BUILD_BENCH=OFF >/dev/null
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$BUILD_DIR" -j"$JOBS" --target "${targets[@]}"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
failed=0
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    work="$BUILD_DIR/fuzz-work/$name"
    mkdir -p "$work/corpus" "$work/artifacts"
    log="$work/last.log"
    # New inputs go to the work corpus; the seeds in the repository are only read.
    if "$BUILD_DIR/fuzz/$target" -max_total_time="$SECONDS_PER_TARGET" \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/" -timeout=10 -rss_limit_mb=4096 \
        "$work/corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
        result="no finding"
    else
        result="FINDING (see $log and $work/artifacts)"
        failed=1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
    printf '%-24s %6ss %12s executions  coverage %6s  %s\n' "$target" "$SECONDS_PER_TARGET" \
        "$runs" "$cov" "$result"
done
exit $failed
