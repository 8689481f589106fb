# The player shared by the checks that drive the real game from outside through its layout
# (the buttons a finger can press and the toys in reach, as the game's --layout-file writes
# them): scripts/window-play.py (a desktop window, X mouse events) and scripts/web-play.py (a
# phone's browser, touch events). A check subclasses LayoutPlayer with how to read the layout,
# tap a point, see that the game is still alive and take a screenshot; the steps a player
# takes (wait for a screen, press a button, play a level to its end, take on the screens after
# it) are the same everywhere. Standard library only.
import json
import time


class Fault(Exception):
    pass


def top(lay):
    return lay["popups"][-1] if lay.get("popups") else ""


def find(lay, name):
    # A button by the end of its path ("Panel/Play" finds "Home/Panel/Play").
    for b in lay["buttons"]:
        if b["name"] == name or b["name"].endswith("/" + name):
            return b
    return None


def in_level(lay):
    return lay["screen"] == "Game" and not lay["popups"]


def choose_toy(lay):
    # The careful player's pick: the kind the tray holds most of, among those on top of the
    # heap that can make a three; then the kind with most copies on top; then anything.
    toys = lay["toys"]
    if not toys:
        return None
    tray = {}
    for k in lay["tray"]:
        tray[k] = tray.get(k, 0) + 1
    exposed = {}
    for t in toys:
        if t["exposed"]:
            exposed.setdefault(t["kind"], []).append(t)
    best, score = None, None
    for kind, ts in exposed.items():
        s = (tray.get(kind, 0) + len(ts) >= 3, tray.get(kind, 0), len(ts))
        if score is None or s > score:
            best, score = ts[0], s
    return best or toys[0]


EMPTY_LAYOUT = {"buttons": [], "toys": [], "tray": [], "popups": [], "screen": ""}


class LayoutPlayer:
    # What a check provides:
    #   layout()      the game's layout now (EMPTY_LAYOUT while there is none)
    #   layout_age()  seconds since the layout last changed
    #   tap(x, y)     a press and release at a layout point
    #   alive()       raises Fault when the game is gone or reported an error
    #   shot(step)    a screenshot of the game, which must not be blank or flat
    def __init__(self, prefix):
        self.prefix = prefix
        self.started = time.monotonic()

    def log(self, text):
        print(f"{self.prefix}: {time.monotonic() - self.started:6.1f} s  {text}", flush=True)

    def wait(self, what, test, timeout=30.0, settle=0.0, or_none=False):
        # Waits until test(layout) is true (and, with settle, the layout has not changed for
        # that long: a popup's buttons stay where they are once its entry is over). Returns the
        # layout, or None at the time-out when or_none. A full-screen ad in the way is closed as
        # a player closes it, once its close button shows.
        deadline = time.monotonic() + timeout
        while True:
            self.alive()
            lay = self.layout()
            if test(lay) and self.layout_age() >= settle:
                return lay
            ad = find(lay, "AdOverlay/Close")
            if ad and self.layout_age() >= 0.3:
                self.log("an ad: closed")
                x, y, w, h = ad["rect"]
                self.tap(x + w / 2, y + h / 2)
                # Not again before the layout has changed: a second tap where the close button
                # was would press whatever lay under the ad.
                shown = json.dumps(lay, sort_keys=True)
                until = time.monotonic() + 3.0
                while time.monotonic() < until and json.dumps(self.layout(), sort_keys=True) == shown:
                    time.sleep(0.05)
                continue
            if time.monotonic() > deadline:
                if or_none:
                    return None
                raise Fault(f"{what}: not within {timeout:.0f} s; last layout:\n{json.dumps(lay)[:3000]}")
            time.sleep(0.05)

    def press(self, name, timeout=30.0, settle=0.4, leaves=True):
        # Taps the button's centre. leaves: the press takes it off the screen (a popup closes,
        # a screen changes); a press that did not is tried again, at most twice, and said.
        for attempt in range(3):
            lay = self.wait(f"button {name}", lambda l: find(l, name) is not None, timeout, settle)
            b = find(lay, name)
            x, y, w, h = b["rect"]
            self.tap(x + w / 2, y + h / 2)
            if not leaves:
                return lay
            deadline = time.monotonic() + 3.0
            while time.monotonic() < deadline:
                time.sleep(0.1)
                self.alive()
                if find(self.layout(), name) is None:
                    return lay
            self.log(f"button {name}: still there 3 s after the press; pressed again")
        raise Fault(f"button {name}: three presses did not take it")

    def ad_break(self, name):
        # The ad break a match may open mid-level: it shows its ad and hands play back by itself.
        self.log(f"{name}: an ad break")
        self.wait(f"{name}: play after the ad break", lambda l: top(l) != "StateAdbreak", 60)

    def play_level(self, name, limit=240.0, until=None):
        # Taps toys until a popup opens (the level's end, or any other), or until(layout).
        deadline = time.monotonic() + limit
        taps = 0
        last = None
        while True:
            lay = self.wait(f"{name}: the board", lambda l: l["popups"] or (in_level(l) and l["toys"]), 60)
            if top(lay) == "StateAdbreak":
                self.ad_break(name)
                continue
            if lay["popups"] or (until and until(lay)):
                self.log(f"{name}: {taps} taps, then {top(lay) or 'stop'}")
                return lay, taps
            toy = choose_toy(lay)
            if toy and (toy["at"], len(lay["toys"])) != last:
                self.tap(*toy["at"])
                taps += 1
                last = (toy["at"], len(lay["toys"]))
            time.sleep(0.25)
            if time.monotonic() > deadline:
                raise Fault(f"{name}: the level did not end within {limit:.0f} s ({taps} taps)")

    def after_level(self, name, go_home=False):
        # The screens after a won level, each taken on as a player would, until the next
        # level's board (or home) shows. Returns the layout there.
        while True:
            lay = self.wait(f"{name}: after the level",
                            lambda l: l["popups"] or l["screen"] == "Home" or (in_level(l) and l["toys"]), 60, 0.3)
            t = top(lay)
            if not t:
                return lay
            if t == "StarMultiple":
                self.press("StarMultiple/Panel/ButtonClaim")
            elif t == "Clear":
                # Next, or home when a chest waits there (Next is hidden then) or when asked.
                lay = self.wait(f"{name}: the level's buttons", lambda l: top(l) != "Clear" or find(l, "Clear/Panel/ButtonHome")
                                or find(l, "Clear/Panel/ButtonNext"), 30, 0.4)
                if top(lay) == "Clear":
                    nxt = find(lay, "Clear/Panel/ButtonNext")
                    self.press("Clear/Panel/ButtonNext" if nxt and not go_home else "Clear/Panel/ButtonHome")
            elif t == "StateBoosterSelect":
                return lay
            elif t == "NewPack":
                self.press("NewPack/Panel/OK")
            elif t == "Rating":
                self.press("Rating/Panel/Later")
            elif t in ("NewPackProgress", "StateAdbreak"):
                time.sleep(0.3)  # they move on by themselves
            else:
                raise Fault(f"{name}: unexpected popup {t} after the level")

    def start_level(self, name, board=lambda l: in_level(l) and l["toys"]):
        # From home or the booster selection to the level's board (board(layout) true).
        lay = self.wait(f"{name}: home or the booster selection",
                        lambda l: l["screen"] == "Home" and not l["popups"] or top(l) == "StateBoosterSelect", 60, 0.4)
        if not lay["popups"]:
            self.press("Home/Panel/Play")
            lay = self.wait(f"{name}: the booster selection", lambda l: top(l) == "StateBoosterSelect", 30, 0.4)
        self.shot(f"{name}-boosters")
        self.press("StateBoosterSelect/Panel/Play")
        lay = self.wait(f"{name}: the board", board, 60, 0.5)
        self.log(f"{name}: level index {lay.get('level')}, {len(lay['toys'])} toys on screen, {lay['coins']} coins")
        return lay

    def welcome(self, first):
        # The loader's one-time notice: on a first start it waits for Accept, pressed the moment
        # it can be; once accepted it never shows again.
        lay = self.wait("the loader", lambda l: find(l, "SceneLoader/FirstSplash/Accept") or l["screen"], 60)
        shown = find(lay, "SceneLoader/FirstSplash/Accept") is not None
        if shown != first:
            raise Fault("a first start showed no Welcome notice" if first else "the Welcome notice came back after it was accepted")
        if shown:
            self.shot("welcome")
            self.press("SceneLoader/FirstSplash/Accept", settle=0)
            self.log("welcome notice: accepted")

    def home(self, what):
        return self.wait(what, lambda l: l["screen"] == "Home" and not l["popups"], 60, 0.4)

    def tap_new_kind(self, what):
        # Taps a toy on top of the heap of a kind the tray does not hold (so no three merges
        # it away) and waits until it is in the tray. Returns the layout then, or None when
        # there is no such toy.
        # The board takes no tap while its heap is still being spawned, and a toy still
        # tumbling may have left the point by the time the touch lands (both last longer in
        # wall time on a slow machine), so a tap that took nothing is tried again on a fresh
        # layout, as a player taps again.
        for attempt in range(4):
            lay = self.layout()
            held = set(lay["tray"])
            pick = next((t for t in lay["toys"] if t["exposed"] and t["kind"] not in held), None)
            if not pick:
                return None
            before = len(lay["tray"])
            self.tap(*pick["at"])
            last = attempt == 3
            lay = self.wait(f"{what}: the toy into the tray", lambda l: len(l["tray"]) > before, 4, 0.5, or_none=not last)
            if lay:
                return lay
            self.log(f"{what}: the tap took no toy; tapped again")
