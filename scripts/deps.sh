#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
#   kvt_install_missing        what building and running the program needs (./run.sh)
#   kvt_install_missing test   also what the tests need: GoogleTest, the independent workbook
#                              readers and JSON schema checker, clang with its sanitizer and
#                              libFuzzer runtimes, and for the Debian package lintian,
#                              dpkg-shlibdeps with file (CPack), man and groff (the manual pages'
#                              checks), the locales' sources (./test.sh)
KVT_PACKAGES=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
    qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
    fonts-dejavu-core
    libpugixml-dev libxlsxwriter-dev
    libqt6sql6-sqlite libqt6sql6-psql
)
KVT_TEST_PACKAGES=(
    libgtest-dev libgmock-dev zlib1g-dev libgsf-1-dev
    python3 python3-xlrd python3-jsonschema gnumeric
    # the locales' sources: the writers' suites make ru_RU and en_US with localedef
    locales
    clang libclang-rt-14-dev clang-format
    postgresql
    lintian dpkg-dev file man-db groff-base
    # bench/bench_startup: the X display, its DAMAGE extension, and CuteCom as the peer
    xvfb libxcb-damage0-dev cutecom
    # scripts/guide-pictures.sh: packs the guide's pictures without changing a pixel
    optipng
)

kvt_install_missing() {
    local wanted=("${KVT_PACKAGES[@]}")
    [ "${1:-}" = "test" ] && wanted+=("${KVT_TEST_PACKAGES[@]}")
    local missing=()
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        export DEBIAN_FRONTEND=noninteractive
        $sudo apt-get update -qq
        $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}
