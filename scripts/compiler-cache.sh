# The compiler cache's settings for a build of the tree at $1; sourced by setup.sh and the checks.
compiler_cache_environment() {
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
    # Clones in other folders share the cache.
    export CCACHE_BASEDIR="$1" CCACHE_NOHASHDIR=true
}
