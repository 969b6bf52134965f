# Sourced by the build scripts, with $root set to the checkout: when ccache is
# present, compiler paths are taken relative to the checkout and the build
# folder is left out of the hash, so a fresh clone anywhere reuses the cache.
# Values already in the environment are kept.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
