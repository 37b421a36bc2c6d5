#!/usr/bin/env bash
# Builds the Debian package BUILD_DIR/kvt-nbiot-config_VERSION_amd64.deb (BUILD_DIR: build) from
# the program, its modules, the simulator, the languages, the desktop entry, icon and metadata,
# the manual pages and the shell completion, then checks it with lintian when lintian is there.
# Configures BUILD_DIR as ./test.sh does when it holds no build yet. Prints the package's path on
# standard output, all else on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVT_BUILD_TESTS=ON \
        -DKVT_BUILD_BENCH=ON >&2
fi
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" --target kvt-nbiot-config kvt-nbiot-sim \
    kvt-manual-pages >&2
# Only the package of this version: an older one left in the folder is not it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
package="$BUILD_DIR/kvt-nbiot-config_${version}_$(dpkg --print-architecture).deb"
rm -f "$package"
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
[ -f "$package" ] || { echo "package.sh: $package was not made" >&2; exit 1; }
echo "$package"
if command -v lintian >/dev/null; then
    # Errors fail; the warnings left are explained in HACKING.md (The Debian package).
    lintian --fail-on error "$package" >&2
fi
