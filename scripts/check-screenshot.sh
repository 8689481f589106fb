#!/usr/bin/env bash
# Renders the showcase under a virtual X display and fails when the picture is missing,
# empty or flat (too few distinct colours, or too little brightness variance).
#
#   scripts/check-screenshot.sh [BUILD_DIR] [OUT.png]      (defaults: build/debug, showcase.png)
#
# Needs xvfb-run and python3 (standard library only).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/debug}"
out="${2:-$build/showcase.png}"
source "$root/scripts/xvfb-game.sh"
xvfb_game_setup check-screenshot "$build"

rm -f "$out"
xvfb_game --showcase --headless --screenshot "$out" --frames 30

"$root/scripts/picture-check.py" "$out"
