# Sourced by the picture checks: runs the game under a virtual X display on a scratch profile.
#
#   source "$root/scripts/xvfb-game.sh"
#   xvfb_game_setup check-name "$build"     # checks the binary and xvfb-run; sets $bin and $save
#   xvfb_game --showcase --headless ...     # the game, with its assets, on the scratch profile
#
# The scratch profile ($save) is removed when the calling script exits.

xvfb_game_setup() {
  local name=$1 build=$2
  bin="$build/trinket-tray"
  game_build="$build"
  [[ -x "$bin" ]] || { echo "$name: no $bin (build the trinket-tray target first)" >&2; exit 1; }
  command -v xvfb-run >/dev/null || { echo "$name: xvfb-run missing (apt-get install xvfb)" >&2; exit 1; }
  save="$(mktemp -d)"
  trap 'rm -rf "$save"' EXIT
}

xvfb_game() {
  # Leak checks stay on; what system libraries keep to exit is named in the suppressions file.
  TT_ASSETS="$game_build/assets" ALSOFT_DRIVERS=null ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0" \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$bin" --save-dir "$save" "$@"
}
