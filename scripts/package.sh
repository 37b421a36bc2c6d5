#!/usr/bin/env bash
# Builds the Debian package BUILD_DIR/kvt-nbiot-config_VERSION_amd64.deb (BUILD_DIR: build) from
# the program, its modules, the simulator, the languages, the desktop entry, icon and metadata,
# the manual pages, the shell completion and the documents, then checks it with lintian when
# lintian is there. Prints the package's path on standard output, all else on standard error.
#
# The package is built as Debian builds its packages, in a tree of its own (PACKAGE_DIR:
# BUILD_DIR-deb, without the suites): the compiler and linker flags dpkg-buildflags gives with
# every hardening feature (fortify, stack protector, relro and bind-now; PIE is the compiler's
# default), and /usr as the prefix, so that the private modules lie in the multiarch library
# folder (/usr/lib/x86_64-linux-gnu/kvt-nbiot-config), which needs no ldconfig.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
PACKAGE_DIR=${PACKAGE_DIR:-$BUILD_DIR-deb}
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# The about box shows the build's date (__DATE__), which -Wdate-time warns of: the release's date
# stands for it, as in Debian's reproducible builds, not the day the package is built.
SOURCE_DATE_EPOCH=$(date -u -d "$(sed -n 's/^set(KVT_RELEASE_DATE \(.*\))$/\1/p' CMakeLists.txt)" +%s)
export SOURCE_DATE_EPOCH
# Configured once; a tree configured with other flags (another dpkg) is configured again.
wanted="$(flags CPPFLAGS | sed 's/-Wdate-time *//') $(flags CXXFLAGS)"
if [ ! -f "$PACKAGE_DIR/CMakeCache.txt" ] ||
    ! grep -qxF "CMAKE_CXX_FLAGS:STRING=$wanted" "$PACKAGE_DIR/CMakeCache.txt"; then
    cmake -S . -B "$PACKAGE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKVT_BUILD_TESTS=OFF -DKVT_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
        -DCMAKE_CXX_FLAGS="$wanted" \
        -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
        -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" \
        -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)" >&2
fi
cmake --build "$PACKAGE_DIR" -j"${JOBS:-$(nproc)}" --target kvt-nbiot-config kvt-nbiot-sim \
    kvt-manual-pages >&2
# Only the package of this version: an older one left in the folder is not it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$PACKAGE_DIR/CMakeCache.txt")
name="kvt-nbiot-config_${version}_$(dpkg --print-architecture).deb"
mkdir -p "$BUILD_DIR"
package="$BUILD_DIR/$name"
rm -f "$package" "$PACKAGE_DIR/$name"
(cd "$PACKAGE_DIR" && cpack -G DEB >/dev/null)
[ -f "$PACKAGE_DIR/$name" ] || { echo "package.sh: $PACKAGE_DIR/$name was not made" >&2; exit 1; }
mv "$PACKAGE_DIR/$name" "$package"
echo "$package"
if command -v lintian >/dev/null; then
    # Errors fail; the warnings left are explained in HACKING.md (The Debian package).
    lintian --fail-on error "$package" >&2
fi
