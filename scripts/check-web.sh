#!/usr/bin/env bash
# The web game in a phone's browser: headless Chromium dressed as a phone (390x844 at pixel
# ratio 3, touch emulation, a fresh browser profile), the page served from a local port, every
# press a real touch event through the DevTools protocol (scripts/web-play.py, which shares its
# player with the desktop's window-play check: scripts/layout_play.py). The notice accepted,
# home, the guided level and the next two won, a reload mid-level that resumes the level, a
# turn to landscape and back, and a reload with the server gone, from the service worker.
# Fails on a step that does not come about in time, a console error or uncaught exception, a
# line the game prints, a blank or flat screenshot, or a request beyond the local server.
#
#   scripts/check-web.sh BUILD_DIR
#
# The web game is built first (`./run web --build-only`, quick when nothing changed) unless
# TT_WEB_WWW names a built page folder. The pictures, the console and the steps stay in
# BUILD_DIR/web-play/. Needs Debian's chromium, chromium-driver and python3-selenium
# (scripts/install-deps.sh installs them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: check-web.sh BUILD_DIR}"
out="$build/web-play"
rm -rf "$out"
mkdir -p "$out"

for tool in chromium chromedriver; do
  command -v "$tool" >/dev/null || { echo "check-web: $tool missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
# Debian's selenium is the system Python's.
py=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import selenium' 2>/dev/null; then py=$candidate; break; fi
done
[[ -n "$py" ]] || { echo "check-web: python3-selenium missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

start=$SECONDS
www="${TT_WEB_WWW:-}"
if [[ -z "$www" ]]; then
  "$root/run" web --build-only >"$out/build.log" 2>&1 || { cat "$out/build.log" >&2; echo "check-web: the web build failed" >&2; exit 1; }
  www="$root/build/web/www"
fi
[[ -f "$www/index.html" && -f "$www/index.wasm" ]] || { echo "check-web: no web game in $www" >&2; exit 1; }

if ! "$py" "$root/scripts/web-play.py" "$www" "$out" >"$out/steps.log" 2>"$out/failure.txt"; then
  tail -n 5 "$out/steps.log" >&2
  cat "$out/failure.txt" >&2
  echo "check-web: FAILED (steps, pictures and the page's console in $out)" >&2
  exit 1
fi
echo "check-web: ok in $((SECONDS - start)) s: $(tail -n 1 "$out/steps.log" | sed 's/^web-play: *[0-9.]* s *ok: //')"
