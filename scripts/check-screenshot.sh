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
bin="$build/trinket-tray"
[[ -x "$bin" ]] || { echo "check-screenshot: no $bin (build the trinket-tray target first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "check-screenshot: xvfb-run missing (apt-get install xvfb)" >&2; exit 1; }

rm -f "$out"
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
# Mesa and the X libraries keep a few allocations to process exit; under a sanitizer build
# that is not ours to report.
TT_ASSETS="$build/assets" ALSOFT_DRIVERS=null ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$bin" --showcase --headless --screenshot "$out" --frames 30 --save-dir "$save"

"$root/scripts/picture-check.py" "$out"
