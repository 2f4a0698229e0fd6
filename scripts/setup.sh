#!/usr/bin/env bash
# Sets up a Debian 12 machine for Quorvel and builds it.
#   scripts/setup.sh run    install what is missing, build, start the application
#   scripts/setup.sh test   install what is missing, build, run every test
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
mode=${1:-}

install_missing() {
    local missing=()
    while read -r package; do
        [ -n "$package" ] || continue
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done < "$root/scripts/packages.txt"
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
    fi
    # The tests check that numbers never follow the locale: they need a German locale to switch to.
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
        sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
        grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
        locale-gen > /dev/null
    fi
}

build_all() {
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
    # Clones in other folders share the cache.
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
    if [ ! -f "$build/build.ninja" ]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
    fi
    cmake --build "$build" -- -j"$(nproc)" | grep -v '^\[' || true
    test "${PIPESTATUS[0]}" -eq 0
}

case "$mode" in
    run)
        install_missing
        build_all
        if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
            exec xvfb-run -a "$build/src/app/tallwick"
        fi
        exec "$build/src/app/tallwick"
        ;;
    test)
        install_missing
        build_all
        cd "$build"
        ctest --output-on-failure -j"$(nproc)" --timeout 900
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
