#!/usr/bin/env bash
# A new player's path through the real game in its window, driven only by real X input (XTest
# mouse events through xdotool, which reach the game through the X server and the window's
# event pump), on a virtual display from a fresh profile: the Welcome notice accepted at once,
# home, the booster selection, the guided level and three more won by tapping toys, the coin
# shop, a chest, level 5 with the Hint spotlight, pause and resume, a landscape window and back,
# alt-tab to another window and back, a level lost by filling the tray and continued with
# coins, the window's close button mid-level (the WM_DELETE_WINDOW message a window manager
# sends) and the relaunch that resumes that level; then, on a profile nine levels in, Freeze.
# Where to tap comes from the game's --layout-file; nothing calls into the process.
#
# Every step takes a screenshot of the window, which must not be blank or flat
# (picture-check.py). Fails on a step that does not come about in time, a sanitizer report
# (leak checks on, the system libraries' own leaks suppressed by scripts/lsan.supp), a
# non-zero exit, or any output from the game (a run that works prints nothing). The pictures and the game's output stay in BUILD_DIR/window-play/.
#
#   scripts/check-window-play.sh BUILD_DIR
#
# Needs xvfb-run, xdotool, ImageMagick's import and python3 (standard library only).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: check-window-play.sh BUILD_DIR}"
source "$root/scripts/xvfb-game.sh"
xvfb_game_setup check-window-play "$build"
for tool in xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "check-window-play: $tool missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
out="$build/window-play"
rm -rf "$out"
mkdir -p "$out"

export TT_ASSETS="$build/assets" ALSOFT_DRIVERS=null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="$xvfb_lsan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
start=$SECONDS
if ! xvfb_run python3 "$root/scripts/window-play.py" "$bin" "$save" "$out" >"$out/steps.log" 2>"$out/failure.txt"; then
  tail -n 5 "$out/steps.log" >&2
  cat "$out/failure.txt" >&2
  echo "check-window-play: FAILED (steps, pictures and the game's output in $out)" >&2
  exit 1
fi
echo "check-window-play: ok in $((SECONDS - start)) s: $(tail -n 1 "$out/steps.log" | sed 's/^window-play: *[0-9.]* s *ok: //')"
