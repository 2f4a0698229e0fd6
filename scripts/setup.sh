#!/usr/bin/env bash
# Sets up a Debian 12 machine for Quorvel and builds it.
#   scripts/setup.sh run    install what is missing, build the application, start it
#   scripts/setup.sh test   install what is missing, build everything, run every test
# Run it as yourself: only the package installation asks for root (through sudo). Run as root it
# needs no sudo and asks nothing (CI).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/compiler-cache.sh
. "$root/scripts/compiler-cache.sh"
build="$root/build"
mode=${1:-}
executable="$build/src/app/tallwick"

# Runs a command as root: directly when we are root, otherwise through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo > /dev/null; then
        sudo -- "$@"
    else
        echo "Root rights are needed to install packages, and sudo is not installed." >&2
        echo "Install the packages listed in scripts/packages.txt as root, then run this again." >&2
        exit 1
    fi
}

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
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
    fi
    # The application lock checks the user's own login through the PAM service "tallwick".
    if ! cmp -s "$root/resources/linux/pam/tallwick" /etc/pam.d/tallwick; then
        echo "Installing the PAM service tallwick"
        as_root install -m 644 "$root/resources/linux/pam/tallwick" /etc/pam.d/tallwick
    fi
    # The tests check that numbers never follow the locale: they need a German locale to switch to,
    # and run again under an English, a French and a Swiss German session to show the interface
    # stays German and each company keeps its own number forms.
    local wanted=() name
    for name in de_DE en_US fr_FR de_CH; do
        locale -a 2>/dev/null | grep -qi "^$name\.utf8$" || wanted+=("$name")
    done
    if [ ${#wanted[@]} -gt 0 ]; then
        echo "Generating the locales ${wanted[*]/%/.UTF-8}"
        for name in "${wanted[@]}"; do
            as_root sed -i "s/^# *$name.UTF-8 UTF-8/$name.UTF-8 UTF-8/" /etc/locale.gen
            as_root grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen \
                || echo "$name.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen > /dev/null
        done
        as_root locale-gen > /dev/null
    fi
}

# Builds the given targets (everything without one), showing the build's progress.
build() {
    compiler_cache_environment "$root"
    if [ -e "$build" ] && [ ! -w "$build" ]; then
        echo "The build folder $build is not writable for $(id -un) (built as root before?)." >&2
        echo "Remove it, or hand it over: sudo chown -R $(id -un): \"$build\"" >&2
        exit 1
    fi
    if [ ! -f "$build/build.ninja" ]; then
        echo "Configuring the build in $build"
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
    fi
    local targets=()
    for target in "$@"; do
        targets+=(--target "$target")
    done
    cmake --build "$build" "${targets[@]}" -- -j"$(nproc)"
}

case "$mode" in
    run)
        install_missing
        # Started with sudo: build and run as the user who asked, so that the data lands in their home.
        if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
            echo "Building and starting Quorvel as $SUDO_USER"
            session=()
            for name in DISPLAY WAYLAND_DISPLAY XAUTHORITY XDG_RUNTIME_DIR XDG_SESSION_ID DBUS_SESSION_BUS_ADDRESS; do
                [ -z "${!name:-}" ] || session+=("$name=${!name}")
            done
            exec sudo -u "$SUDO_USER" -H -- env "${session[@]}" "$root/scripts/setup.sh" run
        fi
        build tallwick
        if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
            # Without a desktop session the application still starts, on a virtual screen of its own;
            # its channel is bound to that screen, so it never takes over a start on a real desktop.
            echo "Quorvel is built: $executable" >&2
            echo "No graphical session was found (neither DISPLAY nor WAYLAND_DISPLAY is set):" >&2
            echo "Quorvel runs on a virtual screen (Xvfb) and is not visible; stop it with Ctrl+C." >&2
            echo "From a terminal of your desktop session, start it with: $executable" >&2
            exec xvfb-run -a "$executable"
        fi
        echo "Starting Quorvel ($executable)"
        exec "$executable"
        ;;
    test)
        install_missing
        build
        cd "$build"
        # Twice the cores: many tests wait on helper processes, a local server or an event loop, so
        # one per core leaves the cores idle for a third of the run.
        ctest --output-on-failure -j"$((2 * $(nproc)))" --timeout 900
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
