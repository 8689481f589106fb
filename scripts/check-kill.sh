#!/usr/bin/env bash
# Kill-safety check: the built-in player plays on one save folder and is killed with SIGKILL
# SIZE times at random moments; after every kill the profile is read (`--print-profile`, which
# plays a journal left behind forward on a copy, as the next start does) and held to:
#   - nothing goes backwards: level index, start index, chest claims, star total (claims x cap
#     + progress), packs unlocked, spent credits, the ledger's gained and lost totals;
#   - coins and every booster are accounted for: balance - gained + lost (the opening balance
#     of the ledger, which moves in the same commit as the balance) never changes, so no coin
#     or booster was lost or doubled by a kill;
#   - the level snapshot is absent or sound by the very test the next Play applies (read from
#     `--print-profile`: a snapshot it calls unsound or older is one the restart discards),
#     and no start drops an unreadable journal (the game's own start-up line, before its log
#     is switched off, and the reading's).
# Kills are spread over three kinds of moment: after a random delay; just before a random
# profile write (`--kill-at-write N`: inside saves, purchases, rewards, the win's writes);
# and right after a chosen sound is heard (a merge, a tap into the tray, a button on a popup,
# coins, the win), read from `--sound-log`.
#
#   scripts/check-kill.sh BUILD_DIR [SIZE]     (SIZE: kills, default 8; the full check is 100)
#   TT_KILL_SEED=1234 scripts/check-kill.sh build/release 100   (repeat a run's choices)
#   TT_KILL_MAX_SECONDS=6                                        (longest run before its kill)
#   TT_KILL_PLANT=snapshot|journal   (proof that a rule can fail: after the first kill a damaged
#                                     snapshot or an unreadable journal is planted; the run fails)
#
# Prints one summary line; exits 1 on a broken rule, with seed, kill, moment and the values
# that differ on stderr. Needs python3 (standard library only).
set -uo pipefail
build="${1:?usage: check-kill.sh BUILD_DIR [SIZE]}"
size="${2:-8}"
bin="$build/trinket-tray"
[[ -x "$bin" ]] || { echo "check-kill: no $bin (build the trinket-tray target first)" >&2; exit 1; }
export TT_ASSETS="${TT_ASSETS:-$build/assets}" ALSOFT_DRIVERS=null
# A killed process leaks by definition; only the reading runs would report, and they are short.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
seed="${TT_KILL_SEED:-$(( $(date +%s) % 100000 ))}"
RANDOM=$seed
max_ms=$(( ${TT_KILL_MAX_SECONDS:-4} * 1000 ))

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
save="$work/save"
mkdir -p "$save"

# The starting profile: past the guided level and the booster lessons, with coins to spend
# and no Hint, so purchases, continues and chests come soon.
python3 - "$save/prefs.sqlite" <<'EOF' || exit 1
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID")
for key, value in [("level", 10), ("diamond", 2000), ("hint", 0)]:
    db.execute("INSERT OR REPLACE INTO prefs VALUES(?, 0, ?)", (key, value))
db.commit()
EOF

fail() { echo "check-kill: seed $seed: $*" >&2; exit 1; }
# Writes one text entry into the profile (TT_KILL_PLANT's faults).
plant() {
  python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs VALUES(?, 2, ?)", (sys.argv[2], sys.argv[3]))
db.commit()' "$save/prefs.sqlite" "$1" "$2" || exit 1
}
# The reading's own warnings (a journal it played forward) go with the evidence files.
profile() { "$bin" --print-profile --save-dir "$save" 2>> "$work/profile-warnings.txt"; }

profile > "$work/p0.json" || fail "the starting profile does not read: $(cat "$work/p0.json")"
sounds=(match take Button2 Coin Win)
declare -A moments=()
by_kind=()
kills=0

for ((i = 1; i <= size; i++)); do
  log="$work/sound-$i.log"
  err="$work/stderr-$i.txt"
  : > "$log"
  kind=$(( i % 3 ))
  extra=()
  delay_ms=$(( 200 + RANDOM % (max_ms - 200) ))
  case $kind in
    0) moment="time ${delay_ms}ms" ;;
    1) n=$(( 1 + RANDOM % 24 )); extra=(--kill-at-write "$n"); moment="write $n" ;;
    2) name=${sounds[$(( RANDOM % ${#sounds[@]} ))]}; nth=$(( 1 + RANDOM % 4 )); moment="sound $name #$nth" ;;
  esac
  # The game runs under a small shell that keeps its exit code, so this script's own stderr
  # carries no job notices of the kills.
  (
    "$bin" --headless --autoplay 100000 --seed $(( seed + i )) --save-dir "$save" --sound-log "$log" "${extra[@]}" \
      > "$work/play-$i.txt" 2> "$err" &
    echo $! > "$work/pid"
    wait $!
    echo $? > "$work/code"
  ) 2> /dev/null &
  runner=$!
  until [[ -s "$work/pid" ]]; do sleep 0.005; done
  pid=$(cat "$work/pid")
  rm -f "$work/pid"
  # Waits in 10 ms steps for the moment (or the longest run), then kills.
  aimed=0
  for ((t = 0; t < max_ms; t += 10)); do
    if ! kill -0 "$pid" 2>/dev/null; then aimed=1; break; fi
    if [[ $kind -eq 0 && $t -ge $delay_ms ]]; then aimed=1; break; fi
    if [[ $kind -eq 2 ]] && (( $(grep -c -P "\t$name[\t ]" "$log") >= nth )); then aimed=1; break; fi
    sleep 0.01
  done
  kill -9 "$pid" 2>/dev/null
  wait "$runner"
  code=$(cat "$work/code")
  # 137: killed from here or by its own --kill-at-write.
  [[ $code -eq 137 ]] || fail "kill $i ($moment): the game ended by itself with code $code; stderr: $(tail -5 "$err")"
  # A moment that did not come within the longest run is a kill after that delay.
  [[ $aimed -eq 1 ]] || { moment="time ${max_ms}ms ($moment not reached)"; kind=0; }
  kills=$((kills + 1))
  by_kind[$kind]=$(( ${by_kind[$kind]:-0} + 1 ))
  last=$(tail -1 "$log" | cut -f2 | cut -d' ' -f1)
  moments["${last:-start-up}"]=$(( ${moments["${last:-start-up}"]:-0} + 1 ))
  [[ -n "${TT_KILL_VERBOSE:-}" ]] && echo "check-kill: kill $i: $moment, last sound ${last:-none}, levels $(grep -c '^autoplay:' "$work/play-$i.txt")" >&2
  # This run's start played the last kill's journal forward with its log still on.
  grep -q "profile journal: unreadable" "$err" && fail "kill $i ($moment): the restart dropped an unreadable journal"
  [[ $i -eq 1 && "${TT_KILL_PLANT:-}" == snapshot ]] && plant gameData '{"match_3": true, "objects": "damaged"}'
  "$bin" --print-profile --save-dir "$save" > "$work/p$i.json" 2> "$work/reading.txt" ||
    fail "kill $i ($moment): the profile does not read: $(cat "$work/p$i.json" "$work/reading.txt")"
  cat "$work/reading.txt" >> "$work/profile-warnings.txt"
  grep -q "profile journal: unreadable" "$work/reading.txt" && fail "kill $i ($moment): the profile left an unreadable journal"
  # Planted after the reading, so the next run's start is what must notice it.
  [[ $i -eq 1 && "${TT_KILL_PLANT:-}" == journal ]] && plant ProfileJournal "[damaged"
  python3 - "$work/p0.json" "$work/p$((i - 1)).json" "$work/p$i.json" <<'EOF' || fail "kill $i ($moment, last sound ${last:-none})"
import json, sys
first, prev, cur = (json.load(open(p)) for p in sys.argv[1:])
bad = []
def stars(p):
    return p["starChestClaims"] * 1000 + p["starChestProgress"]
for key in ("level", "startIndex", "levelChestClaims", "starChestClaims", "packsUnlocked", "spendCredits"):
    if cur[key] < prev[key]:
        bad.append(f"{key} went back from {prev[key]} to {cur[key]}")
if stars(cur) < stars(prev):
    bad.append(f"star total went back from {stars(prev)} to {stars(cur)}")
for name, b in cur["balances"].items():
    p, f = prev["balances"][name], first["balances"][name]
    for total in ("gained", "lost"):
        if b[total] < p[total]:
            bad.append(f"{name} {total} went back from {p[total]} to {b[total]}")
    if b["opening"] != f["opening"]:
        bad.append(f"{name} not accounted for: balance {b['balance']} = opening {f['opening']} + gained {b['gained']}"
                   f" - lost {b['lost']} would be {f['opening'] + b['gained'] - b['lost']}"
                   f" (before the kill: balance {p['balance']}, gained {p['gained']}, lost {p['lost']})")
if cur["snapshot"] == "unsound":
    bad.append(f"the level snapshot is damaged (the next Play discards it): {cur['snapshotWhy']}")
if cur["snapshot"] == "older":
    bad.append("the level snapshot is of the older format (the next Play discards it)")
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
EOF
done

summary=""
for m in "${!moments[@]}"; do summary+="$m ${moments[$m]}, "; done
read -r level coins < <(python3 -c 'import json,sys; p=json.load(open(sys.argv[1])); print(p["level"], p["balances"]["diamond"]["balance"])' "$work/p$size.json")
echo "check-kill: $kills kills (${by_kind[0]:-0} after a delay, ${by_kind[1]:-0} at a profile write, ${by_kind[2]:-0} after a sound), every rule held;" \
  "seed $seed, level index $level, $coins coins at the end; last sound before each kill: ${summary%, }"
