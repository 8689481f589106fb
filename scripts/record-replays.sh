#!/usr/bin/env bash
# Re-records the replay corpus in tests/replays/ (after an intended change of the game's rules,
# when scripts/check-replays.sh says a session now differs). Each session is made by the
# command below it, so the corpus keeps covering the same ground:
#
#   career       a fresh player, casual: the guided level, the Hint and Freeze spotlights,
#                chests, a lost level, a paid continue, the rating popup, a new pack, ad breaks
#                (on remote values where a continue costs 20 coins and ad breaks come every 20 s)
#   monkey       random abuse from the loader on, from level 20 (where every booster is
#                unlocked): the screens and popups a finger reaches (the pause, settings,
#                leaderboard, both shops, the failed level), all four boosters, back keys,
#                background switches
#   kill-resume  a run killed (SIGKILL) just after it saved a level in play; this session
#                starts on that profile and resumes the level from home
##   window       a real window on a virtual X display (xvfb-run), driven by real X mouse
#                events (scripts/window-record.py, the window-play check's player): the
#                Welcome notice, the guided level, the next level begun, the window landscape
#                and portrait again, its close button mid-level; it must replay headless to
#                the same state
#
# Together they pass through every screen and popup the game has (common/ScreenNames.h):
# the script fails when a session no longer covers what it is here for.
#
#   scripts/record-replays.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: record-replays.sh BUILD_DIR}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$build/trinket-tray"
out="$root/tests/replays"
[[ -x "$bin" ]] || { echo "record-replays: no $bin (build the trinket-tray target first)" >&2; exit 1; }
export TT_ASSETS="${TT_ASSETS:-$build/assets}" ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export TMPDIR="$tmp"  # the replays a killed run leaves behind stay in here
mkdir -p "$out"

record() {  # NAME ARGS...: one session, headless, on its own fresh profile unless ARGS name one
  local name="$1"
  shift
  if ! "$bin" --headless --record "$out/$name.replay" "$@" >"$tmp/$name.out" 2>"$tmp/$name.err"; then
    cat "$tmp/$name.err" >&2
    echo "record-replays: $name: the recording run failed" >&2
    exit 1
  fi
  echo "record-replays: $name: $(wc -c <"$out/$name.replay") bytes, $(tail -n1 "$out/$name.replay" | cut -d' ' -f1) frames"
}

# Each session must still cover its ground after the change: say so when it no longer does.
covers() {  # NAME WHAT TEST...
  local name="$1" what="$2"
  shift 2
  "$@" || { echo "record-replays: $name no longer covers $what: pick another seed in $0" >&2; exit 1; }
}
# The screens a session passed through, one name a line (from its "screen" lines).
screens_of() { awk '$2 == "screen" { n = split($3, s, "+"); for (i = 1; i <= n; ++i) print s[i] }' "$1" | sort -u; }
# Every NAME is among the session's screens.
shows() {
  local file="$1" seen
  shift
  seen="$(screens_of "$file")"
  for name in "$@"; do grep -qx "$name" <<<"$seen" || { echo "record-replays: $(basename "$file") never shows $name" >&2; return 1; }; done
}
# The booster counts (Hint, Freeze, Magnet, Extra time) in the checks; a fall is a booster used.
boosters_used() {
  awk -v want="$2" 'match($0, /boosters=[0-9]+,[0-9]+,[0-9]+,[0-9]+/) {
      split(substr($0, RSTART + 9, RLENGTH - 9), b, ",")
      if (seen) for (i = 1; i <= 4; ++i) if (b[i] < p[i]) used[i] = 1
      for (i = 1; i <= 4; ++i) p[i] = b[i]
      seen = 1 }
    END { n = 0; for (i = 1; i <= 4; ++i) n += used[i]; exit n < want }' "$1"
}

# A continue at 20 coins (the remote value), so a few levels' coins pay for one.
record career --autoplay 11 --skill casual --seed 3 --remote-values "$out/career-remote-values.json"
covers career "a paid continue" grep -q ', continued' "$tmp/career.out"
covers career "a lost level" grep -q ', tray full\|, time up' "$tmp/career.out"
covers career "chests" grep -q 'chests [1-9]' "$tmp/career.out"
covers career "the guided level won" grep -q '^autoplay: level 0 (Lv. 1), cleared' "$tmp/career.out"
covers career "its screens" shows "$out/career.replay" StateAdbreak Rating NewPack NewPackProgress OpenChest TimeUp Clear StarMultiple
record monkey --monkey 3000 --seed 3 --play-level 20
covers monkey "all four boosters" boosters_used "$out/monkey.replay" 4
covers monkey "its screens" shows "$out/monkey.replay" Fail Pause Setting Leaderboard Shop StateShopBooster StateBoosterSelect

# A monkey run is killed at ever later profile writes until the store it leaves holds a sound
# snapshot of a level in play.
profile="$tmp/killed"
killed=""
for write in $(seq 1500 50 8000); do
  rm -rf "$profile"
  mkdir -p "$profile"
  ( "$bin" --monkey 100000 --seed 5 --save-dir "$profile" --kill-at-write "$write" >/dev/null 2>&1 || true ) 2>/dev/null
  if "$bin" --print-profile --save-dir "$profile" 2>/dev/null | grep -q '"snapshot":"sound"'; then
    killed=1
    break
  fi
done
[[ -n "$killed" ]] || { echo "record-replays: kill-resume: no profile write left a level snapshot" >&2; exit 1; }
record kill-resume --autoplay 1 --seed 5 --save-dir "$profile"
# Play at home goes straight back into the saved level: no booster selection between.
covers kill-resume "the resumed level" awk '$2 == "screen" { if (prev == "Home" && $3 == "Game") ok = 1; prev = $3 } END { exit !ok }' "$out/kill-resume.replay"

# The window session: recorded in a window at real speed, replayed headless here at once.
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null ||
  { echo "record-replays: window: xvfb-run and xdotool are needed (scripts/install-deps.sh)" >&2; exit 1; }
mkdir -p "$tmp/window-save" "$tmp/window-out"
if ! LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" xvfb-run -a -s "-screen 0 1280x1024x24" \
    python3 "$root/scripts/window-record.py" "$bin" "$tmp/window-save" "$tmp/window-out" "$out/window.replay" >"$tmp/window.out" 2>&1; then
  cat "$tmp/window.out" >&2
  echo "record-replays: window: the recording run failed" >&2
  exit 1
fi
echo "record-replays: window: $(wc -c <"$out/window.replay") bytes, $(tail -n1 "$out/window.replay" | cut -d' ' -f1) frames"
covers window "a headless replay to the same state" "$bin" --replay "$out/window.replay" --headless --check
covers window "its screens" shows "$out/window.replay" Home StateBoosterSelect Game Clear
covers window "a resized window" grep -q '^[0-9]* size ' "$out/window.replay"

# The corpus as a whole: every screen and popup the game has.
seen="$(for f in "$out"/*.replay; do screens_of "$f"; done | sort -u)"
for name in $(sed -n 's/^inline constexpr const char\* [A-Za-z]* = "\([^"]*\)";$/\1/p' "$root/src/common/ScreenNames.h"); do
  grep -qx "$name" <<<"$seen" || { echo "record-replays: no session shows $name: extend one in $0" >&2; exit 1; }
done
echo "record-replays: the corpus shows every screen: $(tr '\n' ' ' <<<"$seen")"
