#!/usr/bin/env bash
# scripts/web-deps.sh: installs the web build's toolchain (Debian's emscripten) and builds the
# libraries the game links (SDL2, Bullet, FreeType, SQLite) for wasm from Debian's own source
# packages, once per machine. Each library goes to a cache outside the clone named by its
# Debian version, so a new version builds afresh and an old one is never mixed in:
#   ${XDG_CACHE_HOME:-~/.cache}/trinket-tray-web/<package>-<version>/{include,lib}
# Prints the cache folder's path on its last line. Idempotent: with everything built it only
# asks dpkg and exits. OpenAL is emscripten's own (Web Audio); glm, JSON and stb are headers.
set -euo pipefail

CACHE=${TT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/trinket-tray-web}
JOBS=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs

SUDO=""
[[ $(id -u) -eq 0 ]] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

# The toolchain, and what the library builds need on the host: dpkg-dev unpacks source
# packages, tcl generates SQLite's single-file amalgamation.
TOOLS=(emscripten node-acorn tcl dpkg-dev cmake ninja-build make python3)
missing=()
for p in "${TOOLS[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "installing: ${missing[*]}" >&2
  $SUDO apt-get update -q >&2
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# Source packages and the binary package whose installed version names them: the wasm build
# is the same version the desktop build links.
declare -A BINARY=([libsdl2]=libsdl2-dev [bullet]=libbullet-dev [freetype]=libfreetype-dev
                   [sqlite3]=libsqlite3-dev)
ORDER=(bullet freetype sqlite3 libsdl2)

version_of() {  # the candidate version of a source package's binary
  local v
  v=$(dpkg-query -W -f='${Version}' "${BINARY[$1]}" 2>/dev/null || true)
  [[ -n "$v" ]] || v=$(apt-cache policy "${BINARY[$1]}" | awk '/Candidate:/ {print $2}')
  echo "$v"
}

# deb-src lines for the suites the machine already uses, added once.
ensure_sources() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local list=/etc/apt/sources.list.d/debian.sources out=/etc/apt/sources.list.d/trinket-tray-src.sources
  if [[ -f "$list" ]]; then
    sed 's/^Types:.*/Types: deb-src/' "$list" | $SUDO tee "$out" >/dev/null
  elif [[ -f /etc/apt/sources.list ]]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/trinket-tray-src.list >/dev/null
  else
    echo "no apt sources found to add deb-src lines for" >&2
    exit 1
  fi
  $SUDO apt-get update -q >&2
}

fetch_source() {  # fetch_source <srcpkg> <version> <dir>: unpacked, Debian's patches applied
  local pkg=$1 ver=$2 dir=$3 work
  work=$(mktemp -d)
  (cd "$work" && apt-get source -q "$pkg=$ver" >&2)
  local tree
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  [[ -n "$tree" ]] || { echo "apt-get source $pkg=$ver unpacked nothing" >&2; exit 1; }
  rm -rf "$dir"
  mv "$tree" "$dir"
  rm -rf "$work"
}

build_bullet() {  # <src> <prefix>
  emcmake cmake -S "$1" -B "$1/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$2" -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBULLET2_MULTITHREADING=OFF >&2
  cmake --build "$1/wasm" --parallel "$JOBS" \
    --target BulletDynamics BulletCollision LinearMath >&2
  mkdir -p "$2/lib" "$2/include/bullet"
  find "$1/wasm" -name '*.a' -exec cp {} "$2/lib/" \;
  (cd "$1/src" && find . -name '*.h' -exec cp --parents {} "$2/include/bullet/" \;)
}

build_freetype() {
  emcmake cmake -S "$1" -B "$1/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$2" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >&2
  cmake --build "$1/wasm" --parallel "$JOBS" >&2
  cmake --install "$1/wasm" >&2
}

build_sqlite3() {
  # The amalgamation is generated with host tools (a native configure; tclsh runs the
  # generator), then that single file is compiled for wasm: no threads, no extensions.
  (cd "$1" && mkdir -p host && cd host && ../configure --disable-tcl >&2 && make -j"$JOBS" sqlite3.c >&2)
  mkdir -p "$2/lib" "$2/include"
  emcc -O2 -c "$1/host/sqlite3.c" -o "$1/host/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 >&2
  emar rcs "$2/lib/libsqlite3.a" "$1/host/sqlite3.o"
  cp "$1/host/sqlite3.h" "$1/host/sqlite3ext.h" "$2/include/"
}

build_libsdl2() {
  emcmake cmake -S "$1" -B "$1/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >&2
  cmake --build "$1/wasm" --parallel "$JOBS" >&2
  cmake --install "$1/wasm" >&2
}

mkdir -p "$CACHE"
for pkg in "${ORDER[@]}"; do
  ver=$(version_of "$pkg")
  [[ -n "$ver" ]] || { echo "no version known for ${BINARY[$pkg]}" >&2; exit 1; }
  prefix="$CACHE/$pkg-$ver"
  [[ -f "$prefix/.built" ]] && continue
  ensure_sources
  echo "building $pkg $ver for wasm into $prefix" >&2
  start=$(date +%s)
  rm -rf "$prefix"
  src="$CACHE/src/$pkg-$ver"
  mkdir -p "$CACHE/src"
  fetch_source "$pkg" "$ver" "$src"
  "build_$pkg" "$src" "$prefix"
  rm -rf "$src"
  echo "$(($(date +%s) - start)) s" >"$prefix/.built"
  echo "built $pkg $ver in $(cat "$prefix/.built")" >&2
done
echo "$CACHE"
