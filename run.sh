#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
#   ./run.sh --demo   starts it on the built-in simulated module
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
kvt_install_missing
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j"$(nproc)"
if [ -x "$BUILD_DIR/kvt-nbiot-config" ]; then
    # The program finds its language files in its working folder.
    PROGRAM="$(cd "$BUILD_DIR" && pwd)/kvt-nbiot-config"
    cd lang
    exec "$PROGRAM" "$@"
fi
echo "The main window is not built yet: starting the module simulator kvt-nbiot-sim instead."
exec "$BUILD_DIR/sim/kvt-nbiot-sim"
