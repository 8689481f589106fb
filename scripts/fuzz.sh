#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# every one for N seconds each (default 30). Fails on any crash, leak, time-out or sanitizer
# report; the failing input is left in BUILD_DIR/findings/<target>/.
#   scripts/fuzz.sh                    # 30 s per target, in the "fuzz" preset's tree
#   scripts/fuzz.sh 300                # 5 minutes per target
#   scripts/fuzz.sh 30 build/asan      # in an existing clang tree with TT_BUILD_FUZZ=ON
#                                      # (the asan preset is one: `./run test` fuzzes there)
set -euo pipefail

seconds="${1:-30}"
# Inputs up to 64 KB: deep nesting and long lists only show past a few KB.
max_len=65536
root="$(cd "$(dirname "$0")/.." && pwd)"
targets=(fuzz_custom_level fuzz_remote_values fuzz_save_file fuzz_settings fuzz_event_log fuzz_replay_file)

cd "$root"
if [[ -n "${2:-}" ]]; then
  build="$(cd "$2" && pwd)"
  cmake --build "$build" --target "${targets[@]}" >/dev/null
else
  build="$root/build/fuzz"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz --target "${targets[@]}"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Targets run side by side, one per core (FUZZ_JOBS to change): each still fuzzes for the
# full N seconds, so the work is the same and the wall time shrinks on a multi-core machine.
jobs="${FUZZ_JOBS:-$(nproc)}"

fuzz_one() {  # fuzz_one TARGET: fuzzes it; its exit status is libFuzzer's
  local target=$1
  local seeds="$root/fuzz/corpus/${target#fuzz_}"
  local corpus="$build/corpus/$target"
  local findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  "$build/fuzz/$target" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$max_len" -artifact_prefix="$findings/" -print_final_stats=1 >"$build/$target.log" 2>&1
}

declare -A pid
for target in "${targets[@]}"; do
  while (( $(jobs -rp | wc -l) >= jobs )); do wait -n || true; done
  echo "== $target: ${seconds}s"
  fuzz_one "$target" &
  pid[$target]=$!
done

status=0
for target in "${targets[@]}"; do
  log="$build/$target.log"
  if ! wait "${pid[$target]}"; then
    echo "FAILED: $target (see $log)"
    tail -n 30 "$log"
    status=1
    continue
  fi
  if grep -qE "runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)" "$log"; then
    echo "FAILED: $target reported a sanitizer error (see $log)"
    grep -m 5 -E "runtime error:|ERROR:" "$log"
    status=1
    continue
  fi
  echo "$target: $(grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$log" | tr -s ' ' | tr '\n' ' ')"
done
exit "$status"
