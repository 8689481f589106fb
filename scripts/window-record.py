#!/usr/bin/env python3
# The replay corpus' window session (scripts/record-replays.sh starts it under a virtual X
# display): the game in its real window, recording (--record REPLAY), driven only by real X
# mouse events through the X server (the window-play check's player, scripts/window-play.py):
# a new player's Welcome notice, the guided level won, the next level begun, the window made
# landscape and portrait again with a toy tapped in each, and the window's close button
# mid-level. The recording must then replay headless to the same state.
#
#   window-record.py BIN SAVE_DIR OUT_DIR REPLAY
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("window_play", os.path.join(HERE, "window-play.py"))
wp = importlib.util.module_from_spec(spec)
spec.loader.exec_module(wp)  # reads BIN SAVE_DIR OUT_DIR from the same arguments
REPLAY = sys.argv[4]


def tap_toy(what):
    # A toy on top whose kind the tray does not hold yet, into the tray.
    lay = wp.wait(what, lambda l: wp.in_level(l) and l["toys"], 15, 0.5)
    held = set(lay["tray"])
    pick = next((t for t in lay["toys"] if t["exposed"] and t["kind"] not in held), None)
    if pick:
        before = len(lay["tray"])
        wp.tap(*pick["at"])
        wp.wait(f"{what}: into the tray", lambda l: len(l["tray"]) > before or l["popups"], 10)


def main():
    wp.launch(["--record", REPLAY])
    wp.welcome(first=True)
    wp.home("home after the notice")
    wp.start_level("guided")
    wp.play_level("guided")
    wp.after_level("guided")
    wp.start_level("level-2")
    tap_toy("level 2")
    for w, h in ((960, 540), (540, 960)):
        wp.xdo("windowsize", wp.window, w, h)
        wp.wait(f"the window at {w}x{h}", lambda l: l["window"] == [w, h] and wp.in_level(l) and l["toys"], 15, 0.5)
        tap_toy(f"level 2 at {w}x{h}")
    wp.close_window("close mid-level")


if __name__ == "__main__":
    try:
        main()
    except (wp.Fault, wp.subprocess.CalledProcessError) as e:
        print(f"window-record: FAILED: {e}", file=sys.stderr)
        if wp.game is not None and wp.game.poll() is None:
            wp.game.kill()
            wp.game.wait()
        try:
            print("the game's last output:\n" + open(wp.stderr_path(), errors="replace").read()[-4000:], file=sys.stderr)
        except OSError:
            pass
        sys.exit(1)
    wp.log(f"ok: recorded {REPLAY}")
