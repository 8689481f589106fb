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
bin="$build/trinket-tray"
[[ -x "$bin" ]] || { echo "check-gallery: no $bin (build the trinket-tray target first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "check-gallery: xvfb-run missing (apt-get install xvfb)" >&2; exit 1; }

rm -rf "$out"
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
# Mesa and the X libraries keep a few allocations to process exit; under a sanitizer build
# that is not ours to report.
TT_ASSETS="$build/assets" ALSOFT_DRIVERS=null ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$bin" --gallery "$out" --headless --save-dir "$save" | tee "$save/gallery.log"

# Every screen the run names must have its picture, and at least the game's main ones.
written=$(grep -c ' written$' "$save/gallery.log" || true)
for screen in Home Game StarMultiple Clear; do
  [[ -f "$out/$screen.png" ]] || { echo "check-gallery: no picture of $screen" >&2; exit 1; }
done
count=$(find "$out" -name '*.png' | wc -l)
[[ "$count" -eq "$written" ]] || { echo "check-gallery: $written pictures reported, $count found" >&2; exit 1; }
# The pictures are checked side by side: the checker decodes in pure Python.
find "$out" -name '*.png' -print0 | xargs -0 -n 1 -P 8 "$root/scripts/picture-check.py"
echo "check-gallery: $count pictures ok"
