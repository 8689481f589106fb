#!/usr/bin/env python3
# The browser check's player (scripts/check-web.sh starts it): a new player's path through the
# web game in headless Chromium dressed as a phone (390x844 CSS pixels at pixel ratio 3, touch
# on, a fresh browser profile), every press a real touch event sent through the DevTools
# protocol (Input.dispatchTouchEvent), which reaches the game through the page's touch
# handlers. The page, opened with ?test, only tells where things are (the game's layout, as
# the desktop's --layout-file writes it); nothing here calls into the game.
#
#   web-play.py WWW_DIR OUT_DIR     (the built page in WWW_DIR; pictures and logs in OUT_DIR)
#
# The path: the notice accepted, home, the guided level and the next two won by taps on toys,
# a reload mid-level that resumes the level, a turn to landscape and back with a toy tapped in
# each, then the page reloaded with the server gone (from the service worker's cache) and
# played on. A screenshot at every step must not be blank or flat. Fails (exit 1) on a step
# that does not come about in time, any console error or uncaught exception on the page, any
# line the game prints on stderr (a run that works prints nothing), or a request the page
# makes anywhere but the local server.
#
# Needs Debian's chromium, chromium-driver and python3-selenium.
import base64
import contextlib
import importlib.util
import json
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from layout_play import EMPTY_LAYOUT, Fault, LayoutPlayer, find, in_level, top  # noqa: E402
from web_browser import LANDSCAPE, PHONE, Server, chromium, phone  # noqa: E402

from selenium.common.exceptions import WebDriverException  # noqa: E402

_spec = importlib.util.spec_from_file_location("picture_check", os.path.join(HERE, "picture-check.py"))
picture_check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(picture_check)

# Steps whose feature the web build does not have yet (see WebPlayer.step).
PENDING = set()

# The layout, the canvas's place on the page and the page's own record of errors, in one call.
READ = """
const c = document.getElementById('canvas');
const r = c ? c.getBoundingClientRect() : null;
return [window.ttLayout ? window.ttLayout() : null, r ? [r.left, r.top, r.width, r.height] : null,
        (window.ttErrors || []).splice(0)];
"""

# What the page says went wrong, kept until read: uncaught exceptions, rejected promises, and
# every console warning or error (the game's stderr comes out as console warnings).
WATCH = """
window.ttErrors = [];
for (const level of ['warn', 'error']) {
  const was = console[level].bind(console);
  console[level] = (...args) => { window.ttErrors.push('console.' + level + ': ' + args.join(' ')); was(...args); };
}
// Vibrations asked of the browser (navigator.vibrate), counted.
window.ttVibrations = 0;
if (navigator.vibrate) {
  const vibrate = navigator.vibrate.bind(navigator);
  navigator.vibrate = (...args) => { window.ttVibrations++; return vibrate(...args); };
}
window.addEventListener('error', e => window.ttErrors.push('uncaught: ' + (e.message || e)));
window.addEventListener('unhandledrejection', e => window.ttErrors.push('unhandled rejection: ' + (e.reason && (e.reason.stack || e.reason))));
"""


class WebPlayer(LayoutPlayer):
    def __init__(self, driver, server, out):
        super().__init__("web-play")
        self.driver = driver
        self.server = server
        self.out = out
        self.shots = 0
        self.text = None
        self.changed = time.monotonic()
        self.lay = dict(EMPTY_LAYOUT)
        self.canvas = None
        self.console = open(os.path.join(out, "console.log"), "w")
        self.foreign = []
        self.pending = {}
        self.reloads = 0

    # --- what the shared player needs
    def read(self):
        try:
            text, canvas, errors = self.driver.execute_script(READ)
        except WebDriverException as e:
            raise Fault(f"the page does not answer: {e.msg}")
        if errors:
            raise Fault("the page reported:\n" + "\n".join(map(str, errors)))
        self.canvas = canvas
        if text != self.text:
            self.text = text
            self.changed = time.monotonic()
            try:
                self.lay = json.loads(text) if text else dict(EMPTY_LAYOUT)
            except ValueError:
                pass  # caught half written: the last whole one stands

    def layout(self):
        self.read()
        return self.lay

    def layout_age(self):
        return time.monotonic() - self.changed

    def alive(self):
        self.console_check()

    def page_point(self, x, y):
        # A layout point (the game's window pixels) on the page, in CSS pixels.
        self.read()
        left, top_, width, height = self.canvas
        w, h = self.lay.get("window") or (width, height)
        return left + x * width / w, top_ + y * height / h

    def touch(self, kind, points):
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y, hold=0.08):
        self.alive()
        px, py = self.page_point(x, y)
        self.touch("touchStart", [{"x": px, "y": py, "id": 1}])
        time.sleep(hold)
        self.touch("touchEnd", [])

    def shot(self, step):
        self.alive()
        self.shots += 1
        path = os.path.join(self.out, f"{self.shots:02d}-{step}.png")
        # The page at one device pixel per CSS pixel (a third of the phone's), which is plenty
        # to tell a drawn screen from a blank one.
        view = self.driver.execute_script("return [innerWidth, innerHeight]")
        png = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "clip": {"x": 0, "y": 0, "width": view[0], "height": view[1], "scale": 1 / 3}})["data"]
        data = base64.b64decode(png)
        with open(path, "wb") as f:
            f.write(data)
        width, height, colours, sd, fault = picture_check.flatness(data)
        if fault:
            raise Fault(f"screenshot {path}: {fault} ({width}x{height}, {colours} colours, brightness sd {sd:.1f})")
        self.log(f"{step}: {os.path.basename(path)} ok ({colours} colours)")

    def js(self, script):
        return self.driver.execute_script("return " + script)

    def audio_state(self):
        # The sound's Web Audio context: "suspended" until the page starts it on a touch.
        return self.js("typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : null")

    def key(self, name, code):
        for kind in ("keyDown", "keyUp"):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name,
                                                                   "windowsVirtualKeyCode": code})

    def back_to_pause(self, what, back):
        # In a level, the back key opens the pause popup; Resume closes it.
        back()
        self.wait(f"{what}: the pause popup", lambda l: top(l) == "Pause", 10, 0.4)
        self.shot(f"{what}-pause")
        self.press("Pause/Panel/Resume")
        self.wait(f"{what}: play after the pause", lambda l: in_level(l) and l["toys"], 10, 0.4)

    def second_finger(self):
        # Finger 1 on one toy, finger 2 on a toy of another kind, both lifted: only the first
        # finger's toy goes into the tray. (A toy still settling may slip from under a finger:
        # tried again, at most three times, while neither went in.)
        for attempt in range(3):
            lay = self.wait("two fingers: the board", lambda l: in_level(l) and l["toys"], 10, 1.0)
            held = set(lay["tray"])
            picks = []
            for t in lay["toys"]:
                if t["exposed"] and t["kind"] not in held and all(t["kind"] != q["kind"] for q in picks):
                    picks.append(t)
            if len(picks) < 2:
                raise Fault(f"two fingers: no two toys of new kinds on top; layout:\n{json.dumps(lay)[:2000]}")
            a, b = (self.page_point(*t["at"]) for t in picks[:2])
            before = len(lay["tray"])
            one, two = {"x": a[0], "y": a[1], "id": 1}, {"x": b[0], "y": b[1], "id": 2}
            self.touch("touchStart", [one])
            time.sleep(0.05)
            self.touch("touchStart", [one, two])
            time.sleep(0.05)
            self.touch("touchEnd", [two])
            time.sleep(0.05)
            self.touch("touchEnd", [])
            try:
                lay = self.wait("two fingers: a toy into the tray", lambda l: len(l["tray"]) > before, 3, 1.0)
            except Fault:
                self.log("two fingers: no toy went in; again")
                continue
            if len(lay["tray"]) != before + 1 or picks[1]["kind"] in lay["tray"]:
                raise Fault(f"two fingers: the tray went from {sorted(held)} to {sorted(lay['tray'])} "
                            f"(first finger's kind {picks[0]['kind']}, second's {picks[1]['kind']})")
            return
        raise Fault("two fingers: three times no toy went into the tray")

    def no_scroll(self):
        # A swipe and a pinch on the page move nothing: no scroll, no zoom.
        w, h = self.js("[innerWidth, innerHeight]")
        x = w / 2
        self.touch("touchStart", [{"x": x, "y": h * 0.5, "id": 1}])
        for i in range(1, 6):
            self.touch("touchMove", [{"x": x, "y": h * (0.5 - 0.06 * i), "id": 1}])
            time.sleep(0.02)
        self.touch("touchEnd", [])
        self.touch("touchStart", [{"x": x - 20, "y": h * 0.45, "id": 1}, {"x": x + 20, "y": h * 0.45, "id": 2}])
        for i in range(1, 6):
            self.touch("touchMove", [{"x": x - 20 - 25 * i, "y": h * 0.45, "id": 1}, {"x": x + 20 + 25 * i, "y": h * 0.45, "id": 2}])
            time.sleep(0.02)
        self.touch("touchEnd", [])
        time.sleep(0.5)
        moved = self.js("[scrollX, scrollY, document.scrollingElement.scrollTop, visualViewport.scale, "
                        "String(getSelection())]")
        if moved[:4] != [0, 0, 0, 1] or moved[4]:
            raise Fault(f"a swipe and a pinch moved the page: scroll {moved[:3]}, zoom {moved[3]}, selection {moved[4]!r}")

    def top_bar(self):
        lay = self.wait("the top bar", lambda l: in_level(l) and find(l, "Game/SafeArea/TopBar/TRButton/Pause"), 10, 0.5)
        return find(lay, "Game/SafeArea/TopBar/TRButton/Pause")["rect"][1], lay

    def safe_area(self):
        y0, lay = self.top_bar()
        inset = 47  # CSS pixels: a phone's notch
        self.driver.execute_cdp_cmd("Emulation.setSafeAreaInsetsOverride", {"insets": {"top": inset, "topMax": inset}})
        try:
            want = inset * lay["window"][1] / self.canvas[3] * 0.9  # in the game's pixels
            self.wait("the top bar below the notch", lambda l: in_level(l) and find(l, "Game/SafeArea/TopBar/TRButton/Pause")
                      and find(l, "Game/SafeArea/TopBar/TRButton/Pause")["rect"][1] >= y0 + want, 10, 0.5)
            self.shot("notch")
        finally:
            self.driver.execute_cdp_cmd("Emulation.setSafeAreaInsetsOverride", {"insets": {}})
        self.wait("the top bar back up", lambda l: in_level(l) and find(l, "Game/SafeArea/TopBar/TRButton/Pause")
                  and abs(find(l, "Game/SafeArea/TopBar/TRButton/Pause")["rect"][1] - y0) <= 2, 10, 0.5)

    def resumes(self, name, leave):
        # leave() takes the page away mid-level and brings it back: Play then goes straight
        # back to that level, tray and all.
        lay = self.wait(f"{name}: the level", lambda l: in_level(l) and l["toys"], 10, 0.5)
        tray, level = sorted(lay["tray"]), lay["level"]
        self.shot(f"before-{name}")
        leave(name)
        self.welcome(first=False)
        self.home(f"home after the {name}")
        self.press("Home/Panel/Play")
        lay = self.wait(f"{name}: the level resumed", lambda l: l["popups"] or (in_level(l) and l["toys"]), 60, 0.5)
        with self.step("resume"):
            if lay["popups"] or lay["level"] != level or sorted(lay["tray"]) != tray:
                raise Fault(f"{name}: the level did not resume (level {level} with tray {tray} before); layout:\n"
                            f"{json.dumps(lay)[:2000]}")
        if top(lay) == "StateBoosterSelect":
            self.press("StateBoosterSelect/Panel/Play")  # (not resumed: on with the level afresh)
        self.wait(f"{name}: the level", lambda l: in_level(l) and l["toys"], 60, 0.5)
        self.shot(f"after-{name}")

    def hide_and_close(self, what):
        game = self.driver.current_window_handle
        target = self.driver.execute_cdp_cmd("Target.getTargetInfo", {})["targetInfo"]["targetId"]
        self.console_check()
        self.driver.switch_to.new_window("tab")
        self.log(f"{what}: the game's tab hidden behind another")
        time.sleep(3.0)
        self.driver.execute_cdp_cmd("Target.closeTarget", {"targetId": target})
        time.sleep(0.5)
        if game in self.driver.window_handles:
            raise Fault(f"{what}: the game's tab did not close")
        self.log(f"{what}: the game's tab closed; the game opened in the other")
        self.reloads += 1
        phone(self.driver)
        self.open()

    # --- the browser's own record
    def console_check(self):
        bad = []
        for e in self.driver.get_log("browser"):
            self.console.write(f"{e['level']} {e['message']}\n")
            msg = e["message"]
            if e["level"] == "SEVERE":
                bad.append(msg)
        self.console.flush()
        for e in self.driver.get_log("performance"):
            m = json.loads(e["message"])["message"]
            if m.get("method") == "Network.requestWillBeSent":
                url = m["params"]["request"]["url"]
                local = url.startswith(f"http://127.0.0.1:{self.server.port}/")
                if url.startswith(("http:", "https:", "ws:", "wss:", "ftp:")) and not local:
                    self.foreign.append(url)
        if self.foreign:
            raise Fault("the page asked for something beyond the local server: " + ", ".join(self.foreign[:5]))
        if bad:
            raise Fault("the page's console:\n" + "\n".join(bad[:10]))

    # --- steps for features the web build does not have yet: written, run, and reported as not
    # checked instead of failing the check. A name leaves PENDING when its feature lands.
    @contextlib.contextmanager
    def step(self, name):
        if name not in PENDING:
            yield
            return
        try:
            yield
            self.pending.setdefault(name, True)
        except (Fault, WebDriverException) as e:
            self.pending[name] = False
            self.log(f"{name}: not checked yet, and it fails: {str(e).splitlines()[0]}")

    # --- the page
    def open(self, query="?test"):
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.get(self.server.url(query))
        self.text = None
        self.lay = dict(EMPTY_LAYOUT)

    def reload(self, what="reload"):
        self.log(f"{what}: reload")
        self.reloads += 1
        self.driver.refresh()
        self.text = None
        self.lay = dict(EMPTY_LAYOUT)

    def rotate(self, shape):
        phone(self.driver, shape)


def main():
    www, out = sys.argv[1:3]
    profile_dir = tempfile.mkdtemp(prefix="web-play-profile-")
    server = Server(www)
    driver = chromium(profile_dir, os.path.join(out, "chromedriver.log"))
    p = WebPlayer(driver, server, out)
    try:
        phone(driver)
        p.open()
        # Sound starts with the first touch (the browser allows none before): the notice's
        # Accept is the first.
        p.welcome(first=True)
        with p.step("sound"):
            p.wait("sound after the first touch", lambda l: p.audio_state() == "running", 10)
        p.home("home after the notice")
        p.shot("home")
        with p.step("no-scroll"):
            p.no_scroll()

        for i, name in enumerate(["guided", "level-2", "level-3"]):
            vibrations = p.js("window.ttVibrations")
            p.start_level(name)
            if name == "guided":
                with p.step("vibration"):  # a button press is felt
                    if p.js("window.ttVibrations") <= vibrations:
                        raise Fault("pressing Play asked for no vibration")
            p.shot(f"{name}-board")
            if name == "level-2":
                with p.step("second-finger"):
                    p.second_finger()
                # The back key: Escape, and the browser's back gesture (its history's back).
                p.back_to_pause("escape", lambda: p.key("Escape", 27))
                with p.step("back-gesture"):
                    # (Only where the page keeps an entry in its history to catch it: else the
                    # browser's back would leave the page.)
                    if p.js("history.state") is None:
                        raise Fault("the page keeps no history entry for the back gesture to take")
                    p.back_to_pause("back-gesture", p.driver.back)
            p.play_level(name)
            p.shot(f"{name}-won")
            p.after_level(name, go_home=i == 2)

        # The notch: the page's safe-area inset at the top moves the top bar down by it.
        p.start_level("level-4")
        with p.step("safe-area"):
            p.safe_area()

        # A level in play when the page is reloaded resumes: two toys into the tray, then
        # the reload; Play goes straight back to that level, tray and all.
        for _ in range(2):
            p.tap_new_kind("level-4")
        p.resumes("reload", p.reload)

        # The phone turned to landscape and back: the board and its buttons follow, and a toy
        # tapped in each shape reaches the tray.
        for shape, name in ((LANDSCAPE, "landscape"), (PHONE, "portrait")):
            before = p.layout().get("window")
            p.rotate(shape)
            p.wait(f"the game in {name}", lambda l: l.get("window") != before and in_level(l) and l["toys"]
                   and find(l, "Game/SafeArea/TopBar/TRButton/Pause"), 15, 0.5)
            p.shot(name)
            p.tap_new_kind(name)

        # The page hidden (another tab in front) is going to the background: the game saves
        # its level then. The hidden tab is then closed, and the game opened again in the other
        # one resumes the level.
        p.resumes("hidden-close", p.hide_and_close)

        # Offline: the server gone, the page reloads from the service worker's cache and plays.
        with p.step("offline"):
            p.wait("the service worker", lambda l: driver.execute_script(
                "return !!(navigator.serviceWorker && navigator.serviceWorker.controller)"), 20)
            server.stop()
            p.reload("offline")
            p.welcome(first=False)
            p.home("home offline")
            p.shot("offline-home")
            p.press("Home/Panel/Play")
            p.wait("the level offline", lambda l: in_level(l) and l["toys"], 60, 0.5)
            p.tap_new_kind("offline")
            p.shot("offline-level")
        p.console_check()
    except (Fault, WebDriverException) as e:
        print(f"web-play: FAILED at {time.monotonic() - p.started:.1f} s: {e}", file=sys.stderr)
        try:
            p.console_check()
        except Exception:
            pass
        return 1
    finally:
        p.console.close()
        driver.quit()
        if server.httpd:
            server.stop()
        shutil.rmtree(profile_dir, ignore_errors=True)
    pending = [f"{name} ({'passes now' if ok else 'fails'})" for name, ok in p.pending.items()]
    p.log(f"ok: {p.shots} screenshots, {p.reloads} reloads" + (f"; not checked yet: {', '.join(pending)}" if pending else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
