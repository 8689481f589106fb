#!/usr/bin/env bash
# The web game's budgets (figures to read, never a pass or fail; `./run bench` runs it after the
# desktop benchmarks): the first load's transfer (each file raw and gzip-compressed, and what the
# packed assets cost), start to the home screen's first frame on a warm cache beside the desktop
# window's, a whole 100-triple level's frame times in headless Chromium's software WebGL beside
# the desktop window's on llvmpipe, and the wasm heap over a 20-level autoplay. Up to about 40 minutes.
#
#   bench/web/bench-web.sh [sizes|start|level|heap ...]     (default: all four)
#
# Builds the web game (`./run web --build-only`) and expects the release build (build/release,
# which `./run bench` makes). BENCH_WEB_LEVELS changes the autoplay's level count, BENCH_WEB_SEED the
# player's seed (1: every run plays the same).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
py=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import selenium' 2>/dev/null; then py=$candidate; break; fi
done
[[ -n "$py" ]] || { echo "bench-web: python3-selenium missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
[[ -x "$root/build/release/trinket-tray" ]] || { echo "bench-web: no release build (./run bench makes it)" >&2; exit 1; }
"$root/run" web --build-only >/dev/null
out="$root/build/release/bench-web"
mkdir -p "$out"
nice "$py" "$root/bench/web/bench-web.py" "$root/build/web/www" "$root/build/release/trinket-tray" \
  "$root/build/release/assets" "$out" "$@"
