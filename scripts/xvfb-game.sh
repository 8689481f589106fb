# Sourced by the checks that need a display: runs the game under a virtual X display on a
# scratch profile.
#
#   source "$root/scripts/xvfb-game.sh"
#   xvfb_game_setup check-name "$build"     # checks the binary and xvfb-run; sets $bin and $save
#   xvfb_game --showcase --headless ...     # the game, with its assets, on the scratch profile
#   xvfb_run COMMAND ...                    # any command on a virtual display of its own (the
#                                           # same screen), e.g. a player driving the window
#
# The scratch profile ($save) is removed when the calling script exits.

xvfb_screen="1280x1024x24"
xvfb_lsan="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0"

xvfb_game_setup() {
  local name=$1 build=$2
  bin="$build/trinket-tray"
  game_build="$build"
  [[ -x "$bin" ]] || { echo "$name: no $bin (build the trinket-tray target first)" >&2; exit 1; }
  command -v xvfb-run >/dev/null || { echo "$name: xvfb-run missing (apt-get install xvfb)" >&2; exit 1; }
  save="$(mktemp -d)"
  trap 'rm -rf "$save"' EXIT
}

xvfb_run() {
  xvfb-run -a -s "-screen 0 $xvfb_screen" "$@"
}

xvfb_game() {
  # Leak checks stay on; what system libraries keep to exit is named in the suppressions file.
  TT_ASSETS="$game_build/assets" ALSOFT_DRIVERS=null ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    LSAN_OPTIONS="$xvfb_lsan" xvfb_run "$bin" --save-dir "$save" "$@"
}
