#!/usr/bin/env bash
# scripts/web-deps.sh: installs the web build's toolchain (Debian's emscripten) and builds the
# libraries the game links (SDL2, Bullet, FreeType, SQLite) for wasm from Debian's own source
# packages, once per machine, side by side. Each library goes to a cache outside the clone
# named by its Debian version and its recipe, so a new version or a changed build builds
# afresh and an old one is never mixed in:
#   ${XDG_CACHE_HOME:-~/.cache}/trinket-tray-web/<package>-<version>-<recipe>/{include,lib}
# Prints the four folders on its last line (a CMake list, for TT_WEB_DEPS). Idempotent: with
# everything built it only asks dpkg and exits. OpenAL is emscripten's own (Web Audio); glm,
# JSON and stb are headers.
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
  # SDL's own configuration for emscripten instead of its CMake configure (whose few hundred
  # checks, each a compiler run, took most of four minutes): only what the game uses is on
  # (video over WebGL, events, touch, timers); audio (OpenAL is emscripten's own), joysticks,
  # haptics, sensors and shared objects are off, with SDL's dummy drivers answering for them.
  local src=$1 prefix=$2 cfg
  cfg=$src/include/SDL_config_emscripten.h
  sed -i -e '/#define SDL_AUDIO_DRIVER_\(DISK\|EMSCRIPTEN\) /d' -e '/#define SDL_JOYSTICK_EMSCRIPTEN /d' \
         -e '/#define SDL_LOADSO_DLOPEN /d' -e '/#define HAVE_DLOPEN /d' "$cfg"
  sed -i 's|^#endif /\* _SDL_config_emscripten_h_ \*/|#define SDL_AUDIO_DISABLED 1\n#define SDL_JOYSTICK_DISABLED 1\n#define SDL_SENSOR_DISABLED 1\n#define SDL_LOADSO_DISABLED 1\n#define SDL_LOADSO_DUMMY 1\n&|' "$cfg"
  grep -q '^#define SDL_JOYSTICK_DISABLED 1' "$cfg" || { echo "SDL's emscripten configuration changed shape" >&2; exit 1; }
  cp "$cfg" "$src/include/SDL_config.h"
  local dirs=(. atomic audio audio/dummy cpuinfo dynapi events file filesystem/emscripten
              haptic haptic/dummy joystick joystick/dummy libm loadso/dummy locale
              locale/emscripten misc misc/emscripten power power/emscripten render
              render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic
              timer timer/unix video video/emscripten video/yuv2rgb)
  local files=() d
  for d in "${dirs[@]}"; do files+=("$src/src/$d"/*.c); done
  files+=("$src/src/hidapi/SDL_hidapi.c")
  mkdir -p "$src/obj"
  # One compiler per file, all cores at once.
  printf '%s\n' "${files[@]}" | xargs -P "$JOBS" -I{} sh -c \
    'emcc -O3 -DNDEBUG -fno-strict-aliasing -fvisibility=hidden -I"$1/include" -idirafter "$1/src/video/khronos" \
       -c "$2" -o "$1/obj/$(echo "${2#$1/src/}" | sed "s|^\./||" | tr / _).o"' sh "$src" {} >&2
  mkdir -p "$prefix/lib" "$prefix/include/SDL2"
  [[ $(find "$src/obj" -name '*.o' | wc -l) -eq ${#files[@]} ]] || { echo "SDL: objects missing" >&2; exit 1; }
  emar rcs "$prefix/lib/libSDL2.a" "$src"/obj/*.o
  find "$src/include" -maxdepth 1 -name '*.h' ! -name 'SDL_config_*.h' -exec cp {} "$prefix/include/SDL2/" \;
}

mkdir -p "$CACHE/src"
# Each library's folder is named by its Debian version and a hash of its recipe (the build
# function above and the emscripten version), so a changed recipe builds afresh beside the old.
emver=$(dpkg-query -W -f='${Version}' emscripten)
declare -A PREFIX VERSION
need=()
for pkg in "${ORDER[@]}"; do
  ver=$(version_of "$pkg")
  [[ -n "$ver" ]] || { echo "no version known for ${BINARY[$pkg]}" >&2; exit 1; }
  recipe=$( { declare -f fetch_source "build_$pkg"; echo "$emver"; } | sha1sum | cut -c1-8)
  PREFIX[$pkg]="$CACHE/$pkg-$ver-$recipe"
  VERSION[$pkg]=$ver
  [[ -f "${PREFIX[$pkg]}/.built" ]] || need+=("$pkg")
done

build_one() {  # build_one <pkg>: into a temporary folder renamed into place once whole; a lock
  # keeps two builds on the machine (two clones) from building the same folder at once.
  local pkg=$1 prefix=${PREFIX[$1]} start
  exec 9>"$prefix.lock"
  flock 9
  [[ -f "$prefix/.built" ]] && return 0
  start=$(date +%s)
  local src="$CACHE/src/${prefix##*/}" tmp="$prefix.part"
  rm -rf "$tmp" "$prefix"
  fetch_source "$pkg" "${VERSION[$pkg]}" "$src"
  "build_$pkg" "$src" "$tmp"
  rm -rf "$src"
  echo "$(($(date +%s) - start)) s" >"$tmp/.built"
  mv "$tmp" "$prefix"
}

if [[ ${#need[@]} -gt 0 ]]; then
  ensure_sources
  # The libraries build side by side, each logging to its own file; a failure shows its log.
  declare -A PID
  for pkg in "${need[@]}"; do
    echo "building $pkg for wasm into ${PREFIX[$pkg]}" >&2
    (set -e; build_one "$pkg") >"${PREFIX[$pkg]}.log" 2>&1 &
    PID[$pkg]=$!
  done
  failed=0
  for pkg in "${need[@]}"; do
    if wait "${PID[$pkg]}"; then
      echo "built $pkg in $(cat "${PREFIX[$pkg]}/.built")" >&2
      rm -f "${PREFIX[$pkg]}.log"
    else
      echo "building $pkg for wasm failed; the end of its log (${PREFIX[$pkg]}.log):" >&2
      tail -40 "${PREFIX[$pkg]}.log" >&2
      failed=1
    fi
  done
  [[ $failed -eq 0 ]] || exit 1
fi
# The last line: the four libraries' folders, as a CMake list.
(IFS=';'; echo "${PREFIX[*]}")
