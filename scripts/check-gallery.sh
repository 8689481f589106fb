#!/usr/bin/env bash
# Renders the gallery (one PNG per screen and popup) under a virtual X display and fails when
# the run fails, a screen's picture is missing, or any picture is empty or flat.
#
#   scripts/check-gallery.sh [BUILD_DIR] [OUT_DIR]      (defaults: build/debug, BUILD_DIR/gallery)
#
# Needs xvfb-run and python3 (standard library only).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/debug}"
out="${2:-$build/gallery}"
source "$root/scripts/xvfb-game.sh"
xvfb_game_setup check-gallery "$build"

rm -rf "$out"
# The gallery at its reference size, then at the default window's (540x960, in "$out/540x960"),
# where a layout that only holds at the reference size shows.
check_gallery() {
  local dir=$1; shift
  xvfb_game --gallery "$dir" --headless "$@" | tee "$save/gallery.log"
  # Every screen the run names must have its picture, and at least the game's main ones.
  local written count screen
  written=$(grep -c ' written$' "$save/gallery.log" || true)
  for screen in SceneLoader Home Game StarMultiple Clear Tutorial HintSpotlight FreezeSpotlight; do
    [[ -f "$dir/$screen.png" ]] || { echo "check-gallery: no picture of $screen in $dir" >&2; exit 1; }
  done
  count=$(find "$dir" -maxdepth 1 -name '*.png' | wc -l)
  [[ "$count" -eq "$written" ]] || { echo "check-gallery: $written pictures reported, $count found in $dir" >&2; exit 1; }
  # The pictures are checked side by side: the checker decodes in pure Python.
  find "$dir" -maxdepth 1 -name '*.png' -print0 | xargs -0 -n 1 -P 8 "$root/scripts/picture-check.py"
  echo "check-gallery: $count pictures ok in $dir"
}
check_gallery "$out"
check_gallery "$out/540x960" --window 540x960
