#!/usr/bin/env bash
# Builds a tiny target with the project's compiler cache and precompiled headers in two folders, the
# first removed before the second builds, as two clones on one machine do. Fails when the second
# build breaks (a cached precompiled header that names the removed folder), and prints how much of
# the second build the cache served.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/compiler-cache.sh"
command -v ccache > /dev/null || { echo "check-pch-cache: ccache is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
export CCACHE_DIR="$work/cache"
for clone in first second; do
    cp -r "$root/scripts/pch-check" "$work/$clone"
    echo "int ${clone}Unit() { return int(QString::number(1).size()); }" > "$work/$clone/unit.cpp"
    (
        compiler_cache_environment "$work/$clone"
        cmake -S "$work/$clone" -B "$work/$clone/build" -G Ninja -DTALLWICK_ROOT="$root" > /dev/null
        ccache --zero-stats > /dev/null
        if ! cmake --build "$work/$clone/build" > "$work/$clone.log" 2>&1; then
            cat "$work/$clone.log" >&2
            echo "check-pch-cache: the build in the $clone folder failed" >&2
            exit 1
        fi
        if [ "$clone" = second ]; then
            echo "check-pch-cache: the second folder built; the cache served: $(ccache --print-stats \
                | awk -F'\t' '$1 ~ /^(direct_cache_hit|preprocessed_cache_hit|cache_miss)$/ {printf "%s=%s ", $1, $2}')"
        fi
    )
    if [ "$clone" = first ]; then rm -rf -- "$work/first"; fi
done
