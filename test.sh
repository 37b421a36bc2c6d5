#!/usr/bin/env bash
# Installs what is missing, checks the formatting of every C++ file and the tiers of its
# includes, builds everything with the tests and runs them through CTest, builds the Debian
# package and tries it on this machine (scripts/package-test.sh). Then the same suites again with
# AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for a few seconds
# (KVT_FUZZ_SECONDS, default 3, 0 for none), and the suites of the program's threads with
# ThreadSanitizer, each tree in a build directory of its own. KVT_SANITIZERS=0 runs the plain
# suites only.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
kvt_install_missing test
# Every C++ file as .clang-format says, before anything is built.
scripts/format-check.sh
# Every include by path and reaching only downwards (the libraries' own check runs at configure).
scripts/layers.sh
# The journal's suites run on PostgreSQL too: a throwaway server of their own for the whole run.
source scripts/pg-throwaway.sh
trap kvt_pg_stop EXIT
kvt_pg_start
export KVT_REQUIRE_POSTGRES=1
BUILD_DIR=${BUILD_DIR:-build}
JOBS=$(nproc)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVT_BUILD_TESTS=ON \
    -DKVT_BUILD_BENCH=ON
cmake --build "$BUILD_DIR" -j"$JOBS"
(cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$JOBS" --timeout 300)

# The Debian package: built from this tree, checked by lintian, then installed, run as an
# unprivileged user and removed again (KVT_PACKAGE_TEST=0 leaves the system alone).
package=$(JOBS=$JOBS BUILD_DIR=$BUILD_DIR scripts/package.sh)
KVT_PACKAGE_TEST=${KVT_PACKAGE_TEST:-1} timeout 120 scripts/package-test.sh "$package"

# The Windows build under Wine (scripts/windows-test.sh) when its toolchain is at hand: a complete
# cache, or the ready Windows Qt in shared/toolchains beside the repository, which
# scripts/windows-toolchain.sh unpacks into the cache before building the small libraries from
# Debian's sources. Without either, one line says so and the run goes on.
win_cache=${KVT_WIN_CACHE:-$HOME/.cache/kvt-nbiot-win}
win_qt=""
for archive in ${KVT_WIN_QT_ARCHIVE:-} ../shared/toolchains/qt6.4.2-mingw64.tar.xz \
    ../../shared/toolchains/qt6.4.2-mingw64.tar.xz; do
    [ -f "$archive" ] && win_qt=$archive && break
done
if [ -n "$win_qt" ] || [ -f "$win_cache/stamps/googletest" ]; then
    scripts/windows-toolchain.sh
    KVT_SIM="$(cd "$BUILD_DIR" && pwd)/sim/kvt-nbiot-sim" scripts/windows-test.sh --timeout 300
else
    echo "Windows stage skipped: no Windows toolchain (shared/toolchains nor $win_cache)"
fi

[ "${KVT_SANITIZERS:-1}" = "0" ] && exit 0
export QT_QPA_PLATFORM=offscreen
# Any sanitizer report fails the test that shows it.
export ASAN_OPTIONS=halt_on_error=1:print_stacktrace=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Qt is not built with ThreadSanitizer; the suppressions name only the orderings Qt makes.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/sanitizers/tsan.supp"

# Every suite with AddressSanitizer and UndefinedBehaviorSanitizer, built by clang with the
# libFuzzer targets in the same tree (benchmarks left out): one sanitizer build serves both.
SAN_DIR=${SAN_DIR:-build-san}
# Line tables only (-g1): enough for the reports' stacks, and much quicker to build.
cmake -S . -B "$SAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-g1 \
    -DCMAKE_CXX_COMPILER=clang++ -DKVT_FUZZ=ON \
    -DKVT_SANITIZE=address,undefined -DKVT_BUILD_TESTS=ON -DKVT_BUILD_BENCH=OFF
cmake --build "$SAN_DIR" -j"$JOBS"
(cd "$SAN_DIR" && ctest --output-on-failure -j"$JOBS" --timeout 300)

# Each fuzz target for a few seconds on its seed corpus; bench/fuzz.sh runs them for longer.
KVT_FUZZ_SECONDS=${KVT_FUZZ_SECONDS:-3}
if [ "$KVT_FUZZ_SECONDS" -gt 0 ]; then
    JOBS=$JOBS BUILD_DIR=$SAN_DIR bench/fuzz.sh "$KVT_FUZZ_SECONDS"
fi

# The program's threads with ThreadSanitizer: the port's two threads, the link, the worker with
# its UI requests, the traffic ring, the runner with its wait loop, Stop and closing, the
# session's hand-over to a host with no window (the command line's). Only those suites are built.
TSAN_DIR=${TSAN_DIR:-build-tsan}
TSAN_TESTS=(core/link/link_comport_test core/link/link_packetlink_test core/link/link_access_test
    core/link/link_wrapedthread_test core/link/link_traffic_test app/window/window_MainForm_test
    app/window/window_FaultInjection_test core/session/session_headless_sim_test sim/sim_stack_test
    core/commission/commission_round_test core/commission/commission_probes_test
    core/commission/commission_frames_test
    "views/commission/commissionview_CommissionDialog_test:*ALongListIsChecked*")
cmake -S . -B "$TSAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-g1 -DKVT_BUILD_TESTS=ON \
    -DKVT_BUILD_BENCH=OFF -DKVT_SANITIZE=thread
# An entry may name the tests of its suite to run after a colon.
tsan_targets=("${TSAN_TESTS[@]%%:*}")
cmake --build "$TSAN_DIR" -j"$JOBS" --target "${tsan_targets[@]##*/}"
for t in "${TSAN_TESTS[@]}"; do
    echo "ThreadSanitizer: $t"
    filter=()
    [[ $t == *:* ]] && filter=(--gtest_filter="${t#*:}")
    "$TSAN_DIR/tests/${t%%:*}" --gtest_brief=1 "${filter[@]}"
done
