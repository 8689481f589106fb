#!/usr/bin/env bash
# The replay corpus: every recorded session in tests/replays/ is played back headless with
# --check, which compares the game's state (screen stack, level, coins, boosters, tray, board,
# clock, profile) with the recorded checks every 120 frames and at the end. A change that
# alters any rule of the game fails here, naming the session, the frame and what differs;
# after an intended change, re-record the corpus with scripts/record-replays.sh BUILD_DIR.
#
#   scripts/check-replays.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: check-replays.sh BUILD_DIR}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$build/trinket-tray"
[[ -x "$bin" ]] || { echo "check-replays: no $bin (build the trinket-tray target first)" >&2; exit 1; }

export TT_ASSETS="${TT_ASSETS:-$build/assets}" ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
shopt -s nullglob
replays=("$root"/tests/replays/*.replay)
(( ${#replays[@]} )) || { echo "check-replays: no replays in $root/tests/replays" >&2; exit 1; }
failed=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The sessions are independent: they replay side by side.
for i in "${!replays[@]}"; do
  ( start=$SECONDS
    if "$bin" --replay "${replays[$i]}" --headless --check >"$work/$i.out" 2>"$work/$i.err"; then echo 0 >"$work/$i.rc"; else echo $? >"$work/$i.rc"; fi
    echo $((SECONDS - start)) >"$work/$i.time" ) &
done
wait
for i in "${!replays[@]}"; do
  name="$(basename "${replays[$i]}")"
  line="$(cat "$work/$i.out")"
  if [[ "$(cat "$work/$i.rc")" == 0 ]]; then
    echo "check-replays: ok in $(cat "$work/$i.time") s: $name: $line"
  else
    grep -v '^\[warning\]\|^trinket-tray: replay: playing' "$work/$i.err" >&2 || true
    echo "check-replays: FAILED (exit $(cat "$work/$i.rc")): $name: $line" >&2
    failed=1
  fi
done
if (( failed )); then
  echo "check-replays: after an intended change of the rules, re-record with: scripts/record-replays.sh $build" >&2
fi
exit "$failed"
