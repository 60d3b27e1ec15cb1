# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run, scripts/test and scripts/bench. Source it; do not run it.
set -euo pipefail

ORVANTA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ORVANTA_BUILD="${ORVANTA_BUILD:-$ORVANTA_ROOT/build}"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs every Debian package of scripts/packages.txt that is not installed yet.
install_packages() {
    local wanted missing=()
    wanted=$(grep -v '^#' "$ORVANTA_ROOT/scripts/packages.txt" | tr ' ' '\n' | sed '/^$/d')
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -q
    as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# ccache keys on paths relative to the checkout and ignores the build folder, so another
# clone of the project (CI's, a second work tree) reuses what this one compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ORVANTA_ROOT")}"
export CCACHE_NOHASHDIR=1

# Configures and builds with two jobs. Every script builds the one configuration (warnings
# as errors where the compiler is the one the tree is checked with; ORVANTA_WERROR=ON or OFF
# in the environment overrides it), so going from one script to another rebuilds nothing.
build_project() {
    local werror=(-UORVANTA_WERROR)
    if [ -n "${ORVANTA_WERROR:-}" ]; then
        werror=(-DORVANTA_WERROR="$ORVANTA_WERROR")
    fi
    cmake -S "$ORVANTA_ROOT" -B "$ORVANTA_BUILD" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}"
    cmake --build "$ORVANTA_BUILD" -j2
}
