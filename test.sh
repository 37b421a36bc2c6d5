#!/usr/bin/env bash
# Installs what is missing, builds everything with the tests and runs them through CTest. Then
# the same suites again with AddressSanitizer and UndefinedBehaviorSanitizer, the link, port and
# thread suites with ThreadSanitizer, each in a build directory of its own. KVT_SANITIZERS=0 runs
# the plain suites only; KVT_FUZZ_SECONDS=N also runs each fuzz target N seconds on its corpus.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
kvt_install_missing
BUILD_DIR=${BUILD_DIR:-build}
JOBS=$(nproc)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVT_BUILD_TESTS=ON
cmake --build "$BUILD_DIR" -j"$JOBS"
(cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$JOBS" --timeout 300)

[ "${KVT_SANITIZERS:-1}" = "0" ] && exit 0
export QT_QPA_PLATFORM=offscreen
# Any sanitizer report fails the test that shows it.
export ASAN_OPTIONS=halt_on_error=1:print_stacktrace=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Qt is not built with ThreadSanitizer; the suppressions name only the orderings Qt makes.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/sanitizers/tsan.supp"

# Every suite with AddressSanitizer and UndefinedBehaviorSanitizer (benchmarks left out).
SAN_DIR=${SAN_DIR:-build-san}
# Line tables only (-g1): enough for the reports' stacks, and much quicker to build.
cmake -S . -B "$SAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-g1 -DKVT_BUILD_TESTS=ON \
    -DKVT_BUILD_BENCH=OFF -DKVT_SANITIZE=address,undefined
cmake --build "$SAN_DIR" -j"$JOBS"
(cd "$SAN_DIR" && ctest --output-on-failure -j"$JOBS" --timeout 300)

# The suites of the program's threads with ThreadSanitizer: the port's two threads, the link,
# the worker with its UI requests and the traffic ring. Only their binaries are built.
TSAN_DIR=${TSAN_DIR:-build-tsan}
TSAN_TESTS=(link/link_comport_test link/link_packetlink_test link/link_access_test
    link/link_wrapedthread_test link/link_traffic_test)
cmake -S . -B "$TSAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-g1 -DKVT_BUILD_TESTS=ON \
    -DKVT_BUILD_BENCH=OFF -DKVT_SANITIZE=thread
cmake --build "$TSAN_DIR" -j"$JOBS" --target "${TSAN_TESTS[@]##*/}"
for t in "${TSAN_TESTS[@]}"; do
    echo "ThreadSanitizer: $t"
    "$TSAN_DIR/tests/$t" --gtest_brief=1
done

# Each fuzz target for a few seconds on its corpus (clang and its libFuzzer runtime): a clang
# build of the whole program, so only on request.
if [ "${KVT_FUZZ_SECONDS:-0}" -gt 0 ] && command -v clang++ >/dev/null; then
    BUILD_DIR=${FUZZ_DIR:-build-fuzz} bench/fuzz.sh "$KVT_FUZZ_SECONDS"
fi
