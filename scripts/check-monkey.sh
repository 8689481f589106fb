#!/usr/bin/env bash
# The monkey run: random taps, button presses, toy taps, drags, back keys and background/
# foreground switches fed to the real game through its input, with the game's rules checked
# after every event (the tray holds at most seven, board objects are conserved, no balance
# goes negative, the game is playable again within a few seconds). One summary line per seed;
# a broken rule prints the seed, the event, the last events and the state on stderr and
# fails the check.
#
#   scripts/check-monkey.sh BUILD_DIR [SIZE]      (SIZE: events per seed, default 5000)
#   MONKEY_SEEDS="1 2 3" scripts/check-monkey.sh build/release 100000      # the full run
#
# The default SIZE is the CI size (about half a minute under the asan build on two cores);
# the full size is 100000 events.
set -euo pipefail
build="${1:?usage: check-monkey.sh BUILD_DIR [SIZE]}"
size="${2:-5000}"
seeds="${MONKEY_SEEDS:-1}"
bin="$build/trinket-tray"
[[ -x "$bin" ]] || { echo "check-monkey: no $bin (build the trinket-tray target first)" >&2; exit 1; }
[[ "$size" =~ ^[1-9][0-9]*$ ]] || { echo "check-monkey: SIZE must be a positive number of events, not \"$size\"" >&2; exit 2; }

export TT_ASSETS="${TT_ASSETS:-$build/assets}" ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=0
for seed in $seeds; do
  start=$SECONDS
  log="$(mktemp)"
  # The game's own warnings (services off, remote values absent) are not the check's output.
  if summary="$("$bin" --monkey "$size" --seed "$seed" 2>"$log")"; then
    echo "check-monkey: ok in $((SECONDS - start)) s: $summary"
  else
    code=$?
    grep -v '^\[warning\]\|^trinket-tray: headless run' "$log" >&2 || true
    echo "check-monkey: FAILED (exit $code) on seed $seed after $((SECONDS - start)) s; repeat with: $bin --monkey $size --seed $seed" >&2
    failed=1
  fi
  rm -f "$log"
done
exit "$failed"
