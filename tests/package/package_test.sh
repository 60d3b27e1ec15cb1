#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user meets it: every library the packaged binaries need comes from
# a package its dependencies pull in; the metadata validates; apt installs it; the installed
# program answers --version without a display and shows the first-run screen on the test X
# server from an empty home; purging leaves none of its files and all of the user's.
# Usage: package_test.sh <source dir> <build dir>
set -euo pipefail
root="$1"
build="$2"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installs system-wide, needs root"
    exit 77
fi
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    if dpkg-query -W -f='${Status}' orvanta 2>/dev/null | grep -q 'ok installed'; then
        apt-get purge -y -q orvanta >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

deb=$(ORVANTA_BUILD="$build" "$root/scripts/package" | tail -n1)
[ -f "$deb" ] || fail "no package built"
echo "package: $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb -f "$deb" Package Version Depends

# Metadata.
dpkg-deb -x "$deb" "$work/root"
desktop=$(find "$work/root/usr/share/applications" -name '*.desktop')
metainfo=$(find "$work/root/usr/share/metainfo" -name '*.metainfo.xml')
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate reports: $report"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
for f in usr/bin/orvanta usr/share/man/man1/orvanta.1.gz usr/share/doc/orvanta/copyright \
         usr/share/icons/hicolor/scalable/apps/app.orvanta.Orvanta.svg; do
    [ -f "$work/root/$f" ] || fail "missing from the package: /$f"
done

# Every shared library a packaged binary loads belongs to a package that the dependencies
# pull in. The build machine has every -dev package installed, so an install alone would
# hide a missing dependency.
deps=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/[[:space:]]//g' | sed '/^$/d')
closure_of() {
    apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
        --no-replaces --no-enhances "$@" | grep -v '^ ' | sed 's/:.*$//'
}
closure=$(closure_of $deps | sort -u)
# A virtual name (<libspdlog1.10-fmt9>) pulls in whichever installed package provides it,
# and that package's own dependencies.
for _ in 1 2; do
    providers=""
    for v in $(echo "$closure" | sed -n 's/^<\(.*\)>$/\1/p'); do
        for p in $(apt-cache showpkg "$v" | sed -n '/^Reverse Provides:/,$p' | tail -n +2 | awk '{print $1}'); do
            dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' && providers="$providers $p"
        done
    done
    [ -n "$providers" ] || break
    closure=$( (echo "$closure"; closure_of $providers) | sort -u)
done
closure=$(echo "$closure" | sed 's/^<\(.*\)>$/\1/' | sort -u)
owner() {
    local path="$1" alt found
    for alt in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr$path"; do
        found=$(dpkg -S "$alt" 2>/dev/null) || continue
        found=${found%%$'\n'*}
        echo "${found%%:*}"
        return 0
    done
    return 1
}
# A package counts when it or a name it provides (a versioned library name such as
# libspdlog1.10-fmt9) is in the closure.
pulled_in() {
    local name
    for name in "$1" $(dpkg-query -W -f='${Provides}' "$1" 2>/dev/null | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g'); do
        grep -qx "$name" <<<"$closure" && return 0
    done
    return 1
}
checked=0
while IFS= read -r elf; do
    while IFS= read -r line; do
        case "$line" in
            *"not found"*) fail "$(basename "$elf") needs a library no package provides: $line" ;;
        esac
        lib=$(echo "$line" | sed -n 's/.*=> \(\/[^ ]*\) .*/\1/p')
        [ -n "$lib" ] || continue
        case "$lib" in "$work"/*) continue ;; esac
        pkg=$(owner "$lib") || fail "no package owns $lib (needed by $(basename "$elf"))"
        pulled_in "$pkg" || fail "$lib comes from $pkg, which the package's dependencies do not pull in"
        checked=$((checked + 1))
    done < <(ldd "$elf")
done < <(find "$work/root" -type f -exec sh -c 'file -b "$1" | grep -q "^ELF"' _ {} \; -print)
echo "libraries checked against the dependency closure: $checked"

# Install, then use the installed copy.
apt-get install -y -q "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
[ "$(command -v orvanta)" = /usr/bin/orvanta ] || fail "orvanta is not on PATH"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY orvanta --version) || fail "--version"
[ "$version" = "orvanta $(dpkg-deb -f "$deb" Version)" ] || fail "--version said: $version"
# Output is captured first: grep -q leaving a pipe early would fail the pipeline.
help=$(env -u DISPLAY orvanta --help) || fail "--help"
grep -q -- "--version" <<<"$help" || fail "--help said: $help"
libs=$(ldd /usr/bin/orvanta)
grep -q "/usr/bin/../lib/orvanta/liborvanta_app" <<<"$libs" || fail "the installed program does not load its own library: $libs"

home="$work/home"
mkdir -p "$home"
touch "$home/my-notes.md"
# exec: the background job's pid is the program's own, so the kill below ends it rather
# than a shell around it (a window left open would take the keyboard from later tests).
(cd "$home" && exec env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-}" \
    PULSE_SERVER="${PULSE_SERVER:-}" DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-}" \
    QTWEBENGINE_DISABLE_SANDBOX=1 orvanta >"$work/app.log" 2>&1) &
app_pid=$!
for _ in $(seq 180); do
    grep -q "First run: showing onboarding" "$work/app.log" && break
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log"; fail "orvanta exited"; }
    sleep 0.5
done
grep -q "First run: showing onboarding" "$work/app.log" || { cat "$work/app.log"; fail "no first-run screen"; }
sleep 2
mkdir -p "$build/screenshots"
ffmpeg -loglevel error -y -f x11grab -video_size 1440x900 -i "$DISPLAY" -frames:v 1 \
    "$build/screenshots/package-first-run.png" || true
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
[ -f "$home/.local/state/orvanta/logs/orvanta.log" ] || fail "the installed program wrote no log"

# Purge: none of the package's files stay, the user's do.
dpkg -L orvanta | while read -r f; do [ -f "$f" ] && echo "$f"; done >"$work/files"
[ -s "$work/files" ] || fail "dpkg lists no files"
apt-get purge -y -q orvanta >>"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge"; }
while read -r f; do
    [ ! -e "$f" ] || fail "left behind after purge: $f"
done <"$work/files"
[ -f "$home/my-notes.md" ] && [ -f "$home/.local/state/orvanta/logs/orvanta.log" ] || fail "purge touched the user's files"
echo "package installed, started, purged: OK"
