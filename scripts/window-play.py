#!/usr/bin/env python3
# The window-play check's player (scripts/check-window-play.sh starts it under a virtual X
# display): a new player's path through the real game in its window, every press a real X
# mouse event (XTest, through xdotool) that reaches the game through the X server and the
# window's event pump. The game only tells where things are (--layout-file); nothing here
# calls into it. A screenshot of the window at every step must not be blank or flat.
#
#   window-play.py BIN SAVE_DIR OUT_DIR     (profiles go in SAVE_DIR, pictures and logs in OUT_DIR)
#
# Fails (exit 1) with the step, the last layout and the game's stderr when a step does not
# come about in time, the game dies, exits with a non-zero code or reports a sanitizer error.
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from layout_play import EMPTY_LAYOUT, Fault, LayoutPlayer, choose_toy, find, in_level, top  # noqa: E402

BIN, SAVE, OUT = sys.argv[1:4]
LAYOUT = os.path.join(OUT, "layout.json")
SANITIZER = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")

PROFILE = os.path.join(SAVE, "player")
CONTINUE_COINS = 15
game = None        # the running game's Popen
window = None      # its X window id
run = 0            # launches so far (each has its own stderr file)
shots = 0


def stderr_path():
    return os.path.join(OUT, f"game-{run}.stderr")


def sanitizer_report():
    try:
        text = open(stderr_path(), errors="replace").read()
    except OSError:
        return ""
    for mark in SANITIZER:
        at = text.find(mark)
        if at >= 0:
            return text[max(0, at - 200):at + 3000]
    return ""


def alive():
    if game is None or game.poll() is not None:
        code = None if game is None else game.returncode
        raise Fault(f"the game is gone (exit code {code})")
    report = sanitizer_report()
    if report:
        raise Fault("the game reported a sanitizer error:\n" + report)


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, stdout=subprocess.DEVNULL)


def launch(extra=(), profile=PROFILE):
    global game, window, run
    run += 1
    if os.path.exists(LAYOUT):
        os.remove(LAYOUT)
    err = open(stderr_path(), "w")
    os.makedirs(profile, exist_ok=True)
    game = subprocess.Popen([BIN, "--save-dir", profile, "--layout-file", LAYOUT, *extra],
                            stdout=err, stderr=subprocess.STDOUT)
    err.close()
    log(f"launch {run}: pid {game.pid}")
    window = None
    deadline = time.monotonic() + 60
    while window is None:
        alive()
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            window = int(found[0])
        elif time.monotonic() > deadline:
            raise Fault("no window within 60 s")
        else:
            time.sleep(0.1)


def layout():
    for _ in range(20):
        try:
            with open(LAYOUT) as f:
                return json.load(f)
        except (OSError, ValueError):
            time.sleep(0.05)
    return dict(EMPTY_LAYOUT)


def layout_age():
    try:
        return time.time() - os.stat(LAYOUT).st_mtime
    except OSError:
        return 0.0


def tap(x, y, hold=0.08):
    alive()
    xdo("mousemove", "--window", window, int(x), int(y))
    xdo("mousedown", 1)
    time.sleep(hold)
    xdo("mouseup", 1)


def shot(step):
    global shots
    alive()
    shots += 1
    path = os.path.join(OUT, f"{shots:02d}-{step}.png")
    subprocess.run(["import", "-window", str(window), "PNG24:" + path], check=True)
    check = subprocess.run([sys.executable, os.path.join(HERE, "picture-check.py"), path],
                           capture_output=True, text=True)
    if check.returncode != 0:
        raise Fault(f"screenshot {path}: {check.stderr.strip() or check.stdout.strip()}")
    log(f"{step}: {os.path.basename(path)} ok")


class WindowPlayer(LayoutPlayer):
    def layout(self):
        return layout()

    def layout_age(self):
        return layout_age()

    def tap(self, x, y):
        tap(x, y)

    def alive(self):
        alive()

    def shot(self, step):
        shot(step)


P = WindowPlayer("window-play")
log, wait, press, ad_break, play_level, after_level, start_level, welcome, home = (
    P.log, P.wait, P.press, P.ad_break, P.play_level, P.after_level, P.start_level, P.welcome, P.home)


def profile(path=PROFILE):
    # The profile as the next start would read it (a read-only copy; another process).
    r = subprocess.run([BIN, "--print-profile", "--save-dir", path], capture_output=True, text=True)
    if r.returncode != 0:
        raise Fault(f"--print-profile failed: {r.stderr.strip()}")
    return json.loads(r.stdout)


def close_window(what):
    # The close button of the window's frame: the message a window manager sends.
    alive()
    subprocess.run([sys.executable, os.path.join(HERE, "x11-window.py"), "close", str(window)], check=True)
    try:
        code = game.wait(timeout=60)
    except subprocess.TimeoutExpired:
        raise Fault(f"{what}: the game did not quit within 60 s of the close message")
    report = sanitizer_report()
    if report:
        raise Fault(f"{what}: the game reported a sanitizer error:\n" + report)
    if code != 0:
        raise Fault(f"{what}: the game exited with code {code}; its stderr:\n" + open(stderr_path()).read()[-3000:])
    # A run that works prints nothing (no --verbose here).
    printed = open(stderr_path(), errors="replace").read()
    if printed.strip():
        raise Fault(f"{what}: the game printed on a run that worked:\n{printed[-3000:]}")
    log(f"{what}: the game quit with code 0")


def fill_tray(name):
    # Fills the tray with kinds that make no three, until the level stops ("Out of Space").
    taps = 0
    while True:
        lay = wait(f"{name}: the board", lambda l: l["popups"] or (in_level(l) and l["toys"]), 30)
        if top(lay) == "StateAdbreak":
            ad_break(name)
            continue
        if lay["popups"]:
            return lay, taps
        held = {}
        for k in lay["tray"]:
            held[k] = held.get(k, 0) + 1
        picks = sorted((t for t in lay["toys"] if t["exposed"] and held.get(t["kind"], 0) < 2),
                       key=lambda t: held.get(t["kind"], 0))
        if not picks:
            raise Fault(f"{name}: no toy on top that keeps the tray from a three; layout:\n{json.dumps(lay)[:2000]}")
        before = len(lay["tray"])
        tap(*picks[0]["at"])
        taps += 1
        wait(f"{name}: the toy into the tray", lambda l: len(l["tray"]) > before or l["popups"], 10)
        if taps > 12:
            raise Fault(f"{name}: {taps} taps and the tray is not full")


def main():
    tuning = os.path.join(OUT, "remote-values.json")
    # The tuning a server may send: a continue at 15 coins, so a new player's first coins
    # (the shop's 10 free ones and a chest's 6 to 19) pay for one. The rest is the default.
    with open(tuning, "w") as f:
        json.dump({"CoinToContinue": CONTINUE_COINS}, f)
    launch(["--remote-values", tuning])
    welcome(first=True)
    home("home after the notice")
    shot("home")

    for i, name in enumerate(["guided", "level-2", "level-3", "level-4"]):
        start_level(name)
        shot(f"{name}-board")
        play_level(name)
        shot(f"{name}-won")
        after_level(name, go_home=i == 3)

    lay = home("home after four levels")
    coins = lay["coins"]
    press("Home/Panel/Shop")
    wait("the shop", lambda l: top(l) == "Shop", 10, 0.4)
    shot("shop")
    press("Shop/Panel/Free/Button", leaves=False)
    wait("the free coins", lambda l: l["coins"] == coins + 10, 10)
    shot("shop-bought")
    press("Shop/Panel/Close")

    lay = home("home after the shop")
    coins = lay["coins"]
    press("Home/Panel/Chests/LevelChest")
    wait("the level chest", lambda l: top(l) == "OpenChest", 10, 0.4)
    shot("chest")
    press("OpenChest/Panel/Claim")
    lay = wait("the chest's coins", lambda l: l["coins"] > coins and not l["popups"], 15, 0.4)
    log(f"chest: {lay['coins'] - coins} coins")
    shot("chest-claimed")

    # Level 5: the Hint spotlight holds play until Hint is pressed.
    lay = start_level("level-5", lambda l: in_level(l) and find(l, "Game/SafeArea/Boosters/Hint"))
    hints = lay["hint"]
    shot("hint-spotlight")
    press("Game/SafeArea/Boosters/Hint", leaves=False)
    wait("the hint", lambda l: l["hint"] == hints - 1 and in_level(l) and l["toys"], 15, 0.5)
    shot("hint-used")

    press("Game/SafeArea/TopBar/TRButton/Pause")
    wait("the pause popup", lambda l: top(l) == "Pause", 10, 0.4)
    shot("paused")
    press("Pause/Panel/Resume")
    wait("play after the pause", lambda l: in_level(l) and l["toys"], 10, 0.4)
    shot("resumed")

    # A landscape window, then back to portrait: the board and its buttons follow.
    for w, h in ((960, 540), (540, 960)):
        xdo("windowsize", window, w, h)
        lay = wait(f"the window at {w}x{h}", lambda l: l["window"] == [w, h] and in_level(l) and l["toys"]
                   and find(l, "Game/SafeArea/TopBar/TRButton/Pause"), 15, 0.5)
        shot(f"window-{w}x{h}")
        # A toy tapped in this shape of window reaches the tray (presses are measured from
        # the game's view, inside any bars).
        held = set(lay["tray"])
        pick = next((t for t in lay["toys"] if t["exposed"] and t["kind"] not in held), None)
        if pick:
            before = len(lay["tray"])
            tap(*pick["at"])
            wait(f"a toy tapped at {w}x{h} into the tray", lambda l: len(l["tray"]) > before, 10)

    # Alt-tab: another window takes the focus for a second, then the game has it back. The
    # game stayed on screen all along: play goes on (no loading screen, no ad), and no new
    # session is counted.
    sessions = profile()["sessions"]
    other = subprocess.Popen([sys.executable, os.path.join(HERE, "x11-window.py"), "other"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        xdo("windowfocus", int(other.stdout.readline()))
        time.sleep(1.0)
        xdo("windowfocus", window)
        deadline = time.monotonic() + 3.0
        while time.monotonic() < deadline:
            lay = layout()
            if not (in_level(lay) and find(lay, "Game/SafeArea/TopBar/TRButton/Pause")):
                raise Fault(f"alt-tab: the level left play; layout:\n{json.dumps(lay)[:2000]}")
            time.sleep(0.1)
        shot("after-alt-tab")
    finally:
        other.stdin.close()
        other.wait()
    if profile()["sessions"] != sessions:
        raise Fault(f"alt-tab: a focus change counted a new session ({sessions} before)")

    # Lost by a full tray, then continued with coins.
    lay, _ = fill_tray("level-5")
    if top(lay) != "TimeUp":
        raise Fault(f"a full tray opened {top(lay)}, not the time-up popup")
    coins = lay["coins"]
    shot("out-of-space")
    lay = wait("the coin continue", lambda l: find(l, "TimeUp/Panel/CoinPart/ButtonCoinContinue")
               or find(l, "TimeUp/Panel/FreePart/ButtonCoinContinueFreePart"), 10, 0.4)
    press("TimeUp/Panel/CoinPart/ButtonCoinContinue" if find(lay, "TimeUp/Panel/CoinPart/ButtonCoinContinue")
          else "TimeUp/Panel/FreePart/ButtonCoinContinueFreePart")
    lay = wait("play after the continue", lambda l: in_level(l) and l["toys"] and l["coins"] == coins - CONTINUE_COINS,
               15, 0.5)
    shot("continued")

    # Two toys into the tray, then the window's close button mid-level.
    for _ in range(2):
        lay = layout()
        held = set(lay["tray"])
        pick = next((t for t in lay["toys"] if t["exposed"] and t["kind"] not in held), None)
        if pick:
            before = len(lay["tray"])
            tap(*pick["at"])
            wait("a toy into the tray", lambda l: len(l["tray"]) > before, 10, 0.5)
    lay = wait("the level before closing", lambda l: in_level(l) and l["toys"], 10, 0.5)
    tray, level = sorted(lay["tray"]), lay["level"]
    shot("before-close")
    close_window("close mid-level")
    saved = profile()
    if saved["snapshot"] != "sound":
        raise Fault(f"close mid-level: no sound level snapshot left ({saved['snapshot']} {saved['snapshotWhy']})")

    # The next launch resumes the level: Play goes straight back to it, tray and all.
    launch(["--remote-values", tuning])
    welcome(first=False)
    home("home after the relaunch")
    press("Home/Panel/Play")
    lay = wait("the level resumed", lambda l: l["popups"] or (in_level(l) and l["toys"]), 60, 0.5)
    if lay["popups"] or lay["level"] != level or sorted(lay["tray"]) != tray:
        raise Fault(f"relaunch: the level did not resume (level {level} with tray {tray} before); layout:\n"
                    f"{json.dumps(lay)[:2000]}")
    shot("level-resumed")
    close_window("close after the resume")

    # Freeze opens at level 10: a player nine levels in (another profile, started there).
    # (--play-level stages the level as read: no notice.)
    launch(["--play-level", "9"], profile=os.path.join(SAVE, "level-10"))
    lay = wait("the Freeze spotlight", lambda l: in_level(l) and find(l, "Game/SafeArea/Boosters/Freeze"), 60, 0.5)
    freezes = lay["freeze"]
    shot("freeze-spotlight")
    press("Game/SafeArea/Boosters/Freeze", leaves=False)
    wait("the freeze", lambda l: l["freeze"] == freezes - 1 and in_level(l) and l["toys"], 15, 0.5)
    shot("frozen")
    for _ in range(3):  # the board takes taps while frozen
        lay = wait("the frozen board", lambda l: in_level(l) and l["toys"], 10)
        tap(*choose_toy(lay)["at"])
        time.sleep(0.4)
    shot("frozen-taps")
    close_window("close in a frozen level")


if __name__ == "__main__":
    try:
        main()
    except (Fault, subprocess.CalledProcessError) as e:
        print(f"window-play: FAILED at {time.monotonic() - P.started:.1f} s: {e}", file=sys.stderr)
        if game is not None and "sanitizer" not in str(e):
            if game.poll() is None:
                game.kill()
                game.wait()
            try:
                print("the game's last output:\n" + open(stderr_path(), errors="replace").read()[-4000:], file=sys.stderr)
            except OSError:
                pass
        if game is not None and game.poll() is None:
            game.kill()
        sys.exit(1)
    log(f"ok: {shots} screenshots, {run} launches")
