#!/usr/bin/env bash
# Renders the whole catalogue to one PNG (default build/contact_sheet.png) without a GPU.
# Builds the engine core library in BUILD (default build/packgen) and the ContactSheet tool.
#   tools/packgen/contact_sheet.sh [out.png] [tilt_degrees] [first_pack last_pack]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD:-$root/build/packgen}"
out="${1:-$root/build/contact_sheet.png}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTT_BUILD_TESTS=OFF -DTT_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tt_engine_core >/dev/null
"${CXX:-g++}" -std=c++20 -O2 -Wall -Wextra -Werror -I"$root/src" -isystem /usr/include/stb \
  "$root/tools/packgen/ContactSheet.cpp" "$root/src/board/ObjectTemplate.cpp" \
  "$build/src/libtt_engine_core.a" -lpthread -o "$build/contact_sheet"
"$build/contact_sheet" "$root/assets" "$out" "${2:-30}" "${@:3}"
