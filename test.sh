#!/usr/bin/env bash
# Installs what is missing, builds everything with the tests and runs them through CTest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
kvt_install_missing
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVT_BUILD_TESTS=ON
cmake --build "$BUILD_DIR" -j"$(nproc)"
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300
