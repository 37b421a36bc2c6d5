#!/usr/bin/env bash
# scripts/package-test.sh PACKAGE.deb: installs the package with apt-get, runs what it installed
# as an unprivileged user with a fresh home (the version, --cli --help, the manual page, the
# completion, a read of the simulator with a chart and a .xlsx report, the journal of those reads,
# the window on the offscreen platform for a moment), removes it again and checks that nothing is left but that user's own files.
#
# It changes the system, so it runs only as root on a machine meant for it: with CI=true (a CI
# machine is thrown away) or KVT_PACKAGE_TEST=1 (./test.sh sets it unless told 0); anywhere else
# it says so and does nothing. A machine that already has the package installed is refused rather than changed.
set -euo pipefail
package=$(realpath "$1")
if [ "${KVT_PACKAGE_TEST:-}" = 0 ] ||
    { [ "${CI:-}" != true ] && [ "${KVT_PACKAGE_TEST:-}" != 1 ]; }; then
    echo "Package test skipped: it installs and removes $package (set KVT_PACKAGE_TEST=1)"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || { echo "The package test runs as root" >&2; exit 1; }
if dpkg-query -W -f='${Status}' kvt-nbiot-config 2>/dev/null | grep -q installed; then
    echo "kvt-nbiot-config is installed already; the package test leaves it alone" >&2
    exit 1
fi

work=$(mktemp -d)
home=$work/home
sim_pid=""
fail() {
    echo "Package test: $*" >&2
    exit 1
}
installed=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
    # A test that failed half-way still takes the package away again.
    [ -n "$installed" ] && apt-get purge -y kvt-nbiot-config $(cat "$work/pulled-in" 2>/dev/null) \
        >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
# Stopped by timeout or Ctrl+C: still through cleanup.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'echo "Package test: failed at line $LINENO" >&2' ERR

# What the system holds before: every path of the folders a package may touch, and the packages.
snapshot() {
    { find /usr /etc /opt /home -xdev 2>/dev/null || true; } | grep -v '^/etc/.*-$' | sort
}
snapshot >"$work/before"
dpkg-query -W -f='${Package}\n' | sort >"$work/packages-before"

export DEBIAN_FRONTEND=noninteractive
installed=1
apt-get install -y --no-install-recommends "$package" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
comm -13 "$work/packages-before" <(dpkg-query -W -f='${Package}\n' | sort) |
    grep -vx kvt-nbiot-config >"$work/pulled-in" || true

# The user: nobody, with a home of its own that nothing has seen yet.
mkdir -p "$home"
chown 65534:65534 "$home" "$work"
user=(setpriv --reuid=65534 --regid=65534 --clear-groups env -i -C "$home" HOME="$home"
    PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen)
as_user() {
    "${user[@]}" "$@"
}

version=$(dpkg-query -W -f='${Version}' kvt-nbiot-config)
[ "$(as_user kvt-nbiot-config --version)" = "kvt-nbiot-config $version" ] ||
    fail "--version does not say $version"
# Help without --cli needs no display: without QT_QPA_PLATFORM it would open none anyway.
help=$(as_user env -u QT_QPA_PLATFORM kvt-nbiot-config --help) || fail "--help without a display"
grep -q -- '--demo' <<<"$help" || fail "--help names not the window's options"
# Outputs are taken whole before they are searched: grep -q ending early would fail the pipe.
help=$(as_user kvt-nbiot-config --cli --help) || fail "--cli --help"
grep -q '^Usage: kvt-nbiot-config --cli' <<<"$help" || fail "--cli --help"
for page in kvt-nbiot-config kvt-nbiot-sim; do
    manual=$(as_user man -P cat "$page" 2>/dev/null) || fail "man $page"
    grep -q '^SYNOPSIS' <<<"$manual" || fail "man $page"
done
as_user bash --norc -c 'source /usr/share/bash-completion/completions/kvt-nbiot-config
    COMP_WORDS=(kvt-nbiot-config --cli read-ar); COMP_CWORD=2; _kvt_nbiot_config
    [ "${COMPREPLY[*]}" = read-archive ]' || fail "bash completion"

# Built as Debian builds: every ELF file with relro and bind-now, the program and simulator as
# PIE, fortified calls and the stack protector where the code has them.
for file in $(dpkg -L kvt-nbiot-config | grep -E '^/usr/(bin|lib)/' || true); do
    [ -f "$file" ] && head -c4 "$file" | grep -q ELF || continue
    headers=$(readelf -lW "$file") dynamic=$(readelf -dW "$file")
    grep -q GNU_RELRO <<<"$headers" || fail "$file is not built with relro"
    grep -qE 'BIND_NOW|FLAGS.*NOW' <<<"$dynamic" || fail "$file is not built with bind-now"
done
for program in /usr/bin/kvt-nbiot-config /usr/bin/kvt-nbiot-sim; do
    readelf -hW "$program" | grep -q 'Type: *DYN' || fail "$program is not PIE"
    symbols=$(readelf -sW --dyn-syms "$program")
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
done
symbols=$(for file in $(dpkg -L kvt-nbiot-config | grep -E '^/usr/(bin|lib)/.*'); do
    [ -f "$file" ] && readelf -sW --dyn-syms "$file" 2>/dev/null; done)
grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "no fortified call in any binary"
# The modules are private (loaded by path): no ldconfig, no maintainer script at all.
for script in preinst postinst prerm postrm; do
    [ ! -e "/var/lib/dpkg/info/kvt-nbiot-config.$script" ] || fail "the package has a $script"
done
# The documents beside the changelog and copyright, their links intact.
doc=/usr/share/doc/kvt-nbiot-config
for file in README.md docs/guide.md docs/json.md docs/json/status.schema.json changelog.gz copyright; do
    [ -s "$doc/$file" ] || fail "$doc/$file is not installed"
done
for picture in $(grep -o 'pictures/[a-z0-9-]*\.png' "$doc/docs/guide.md" | sort -u); do
    [ -s "$doc/docs/$picture" ] || fail "the guide's $picture is not installed"
done
[ "$(zcat "$doc/changelog.gz" | grep -c '^  \* ')" -ge 1 ] &&
    ! zcat "$doc/changelog.gz" | grep -qx '  \* Release [0-9.]*\.' || fail "the changelog says nothing"

# A read of the simulator: the configuration, the status, a chart through the chart module.
"${user[@]}" kvt-nbiot-sim --quiet >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 50); do
    grep -q ' on /dev/' "$work/sim.out" && break
    sleep 0.1
done
port=$(sed -n 's/^KVT NB-IoT module simulator on //p' "$work/sim.out")
[ -n "$port" ] || fail "the simulator named no port"
line=(--port "$port" --baud 115200 --read-timeout 1000 --break-timeout 20)
cli() {
    as_user kvt-nbiot-config --cli "$@" >>"$work/cli.log" 2>&1 || { cat "$work/cli.log" >&2; false; }
}
cli read-config "${line[@]}" --out "$home/module.cfg" || fail "read-config"
grep -q '<SerialNumber' "$home/module.cfg" || fail "read-config wrote no configuration"
cli status "${line[@]}" || fail "status"
cli read-archive monthly "${line[@]}" --out "$home/monthly.png" ||
    fail "the chart through the chart module"
[ -s "$home/monthly.png" ] || fail "no chart written"
cli read-archive daily "${line[@]}" --out "$home/daily.xlsx" ||
    fail "the .xlsx report through the sheets module"
[ -s "$home/daily.xlsx" ] || fail "no .xlsx report written"
# Every command above was recorded in the journal through the journal module.
cli journal --out "$home/journal.csv" || fail "the journal through the journal module"
grep -qF "$port" "$home/journal.csv" ||
    { cat "$home/journal.csv" >&2; fail "the journal holds no record of the commands"; }
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
sim_pid=""

# The window, for a moment: it loads its module from the program's library folder and stays up.
# Started directly, so that $! is the program's own pid (setpriv and env exec it).
"${user[@]}" kvt-nbiot-config --demo >"$work/window.out" 2>&1 &
window=$!
sleep 3
maps=$(cat "/proc/$window/maps" 2>/dev/null || true)
# SIGTERM closes the window; one that stays is killed so that the test never hangs on it.
running() { # not ended, and not yet an ended child waiting to be waited for
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) && [ "$state" != Z ]
}
kill -TERM "$window" 2>/dev/null || true
for _ in $(seq 100); do
    running "$window" || break
    sleep 0.1
done
if running "$window"; then
    kill -KILL "$window"
    fail "the window did not close on SIGTERM"
fi
wait "$window" 2>/dev/null || true
module=$(dpkg -L kvt-nbiot-config | grep '/kvt-nbiot-config/libkvt-nbiot-window\.so$' || true)
[ -n "$module" ] && grep -qF "$module" <<<"$maps" ||
    { cat "$work/window.out" >&2; fail "the window did not come up with its module"; }
# The charts come with their own module, beside the window's, on first use only.
! grep -q 'libQt6Charts' <<<"$maps" || fail "Qt Charts is mapped at the window's start"
charts=$(dpkg -L kvt-nbiot-config | grep '/kvt-nbiot-config/libkvt-nbiot-charts\.so$' || true)
[ -n "$charts" ] && [ "$(dirname "$charts")" = "$(dirname "$module")" ] ||
    fail "the charts module is not beside the window module"
! ldd "$charts" | grep -q 'not found' || { ldd "$charts" >&2; fail "the charts module lacks a library"; }
# So do the journal's database and the .xlsx writer: neither Qt SQL nor libxlsxwriter at the start.
! grep -q 'libQt6Sql\|libxlsxwriter' <<<"$maps" ||
    fail "Qt SQL or libxlsxwriter is mapped at the window's start"
for name in journal sheets; do
    loaded=$(dirname "$module")/libkvt-nbiot-$name.so
    [ -f "$loaded" ] || fail "the $name module is not beside the window module"
    ! ldd "$loaded" | grep -q 'not found' || { ldd "$loaded" >&2; fail "the $name module lacks a library"; }
done
! grep -qi 'could not be loaded\|language file skipped' "$work/window.out" ||
    { cat "$work/window.out" >&2; fail "the window complained"; }
[ -f "$home/.config/kvt-nbiot-config/kvt-nbiot-config.xml" ] ||
    fail "the settings file is not in the user's home"

# Away again, with whatever it pulled in; nothing may be left but the user's home.
apt-get purge -y kvt-nbiot-config $(cat "$work/pulled-in") >>"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get purge failed"; }
installed=""
snapshot >"$work/after"
if ! diff "$work/before" "$work/after" >"$work/left"; then
    cat "$work/left" >&2
    fail "removing the package left the system changed"
fi
echo "Package test: $(basename "$package") installed, ran and removed"
