#!/usr/bin/env bash
# Soak: the built-in player plays SIZE levels headless in one process and the game's resident
# memory must stay flat. Under the asan preset a sanitizer error or a leak at exit fails it too.
#
#   scripts/check-soak.sh BUILD_DIR [SIZE]     (SIZE: levels, default 24; the full soak is 500)
#
# The profile starts with every object pack unlocked (--all-packs): the catalogue grows by
# design as packs unlock (the last one after about 120 won levels), and that would hide a slow
# leak or pass for one. Every level has the same size (a remote values file, 20 triples): the
# level table grows for hundreds of levels and the object pools keep their largest level's
# objects by design, which would pass for a leak too. Resident memory is read from /proc/PID/status as each level's line
# comes out, a live game between two levels; the player goes on one level past SIZE, so the
# last figure is not read from a game tearing down. The check uses RssAnon, the resident
# memory of the process's own (anonymous) pages: VmRSS (logged beside it) also counts pages of
# the mapped binary and libraries, which the kernel drops and reloads as other processes need
# memory. Marks at a tenth (at least level 10), a fifth, half and all of SIZE (50, 100, 250,
# 500 at full size); the figure at SIZE must be within 10 % of the one at the first mark. SOAK_SEED picks the seed
# (default 1), SOAK_LOG keeps every level's line with its figures in a file.
set -euo pipefail
build="${1:?usage: check-soak.sh BUILD_DIR [SIZE]}"
size="${2:-24}"
seed="${SOAK_SEED:-1}"
bin="$build/trinket-tray"
[[ -x "$bin" ]] || { echo "check-soak: no $bin (build the trinket-tray target first)" >&2; exit 1; }
[[ "$size" =~ ^[0-9]+$ && "$size" -ge 10 ]] || { echo "check-soak: SIZE must be 10 or more levels, got '$size'" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkfifo "$work/lines"
log="${SOAK_LOG:-$work/soak.log}"
: >"$log"

# Under the sanitizers: the leak check at exit, and the first error stops the run. The
# quarantine of freed blocks (256 MB by default) would fill over the first hundred levels and
# pass for growth: it is cut to 1 MB, which still holds the last few thousand blocks freed.
# Options the caller sets come after these and win.
export TT_ASSETS="$build/assets" ALSOFT_DRIVERS=null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

printf '%s\n' '{"CustomLevel":{"level":{"count":[20],"time":[400]}}}' >"$work/levels.json"
start=$(date +%s)
"$bin" --headless --all-packs --remote-values "$work/levels.json" --autoplay $((size + 1)) --seed "$seed" --save-dir "$work/save" \
  >"$work/lines" 2>"$work/stderr" &
pid=$!

# The first mark is at least level 10: the allocator's free lists and the caches fill over the
# first levels of any run (under ASan about 10 % in ten levels), which is warm-up, not a leak.
first=$((size / 10 > 10 ? size / 10 : 10))
marks=("$first")
for m in $((size / 5)) $((size / 2)) "$size"; do
  (( m > ${marks[-1]} )) && marks+=("$m")
done
declare -A rss
level=0
while IFS= read -r line; do
  [[ "$line" == autoplay:* ]] || continue
  read -r kb anon < <(awk '/^VmRSS:/ {r = $2} /^RssAnon:/ {a = $2} END {print r, a}' "/proc/$pid/status" 2>/dev/null || true)
  level=$((level + 1))
  echo "$line, rss ${kb:-?} kB (anon ${anon:-?} kB), at $(($(date +%s) - start)) s" >>"$log"
  [[ $level -le $size ]] && rss[$level]="${anon:-}"
done <"$work/lines"
status=0
wait "$pid" || status=$?
seconds=$(($(date +%s) - start))

fail() {
  echo "check-soak: FAILED: $1 (seed $seed, $size levels, build $build)" >&2
  tail -n 40 "$work/stderr" >&2
  echo "last lines:" >&2
  tail -n 3 "$log" >&2
  exit 1
}
if [[ $status -ne 0 ]]; then
  # The built-in player exits with 1 when a level does not end (see the last line).
  tail -n 1 "$log" | grep -q ', stalled,' && fail "level line $level: the level stalled (no end in the player's time limit)"
  fail "the game exited with code $status after $level level lines"
fi
[[ $level -gt $size ]] || fail "only $level level lines of $((size + 1))"
if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$work/stderr"; then
  fail "a sanitizer reported an error"
fi
summary=""
for m in "${marks[@]}"; do
  [[ -n "${rss[$m]:-}" ]] || fail "no resident memory figure at level $m"
  summary+=" $m: $((rss[$m] / 1024)) MB,"
done
early=${rss[${marks[0]}]} late=${rss[$size]}
# Flat: the late figure within 10 % of the early one (integer kB arithmetic).
if (( late * 10 > early * 11 || late * 10 < early * 9 )); then
  fail "resident memory not flat: level ${marks[0]} $early kB, level $size $late kB"
fi
echo "check-soak: ok, $size levels in $seconds s, resident (anon) at${summary%,} (seed $seed)"
