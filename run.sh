#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
#   ./run.sh --demo   starts it on the built-in simulated module
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
kvt_install_missing
BUILD_DIR=${BUILD_DIR:-build}
# The program and the simulator only; ./test.sh turns the suites and benchmarks on.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVT_BUILD_TESTS=OFF \
    -DKVT_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j"$(nproc)"
# The program finds its language files beside itself (the build links lang/ there).
exec "$BUILD_DIR/kvt-nbiot-config" "$@"
