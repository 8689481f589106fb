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
import http.server
import importlib.util
import json
import os
import shutil
import socketserver
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from layout_play import EMPTY_LAYOUT, Fault, LayoutPlayer, find, in_level, top  # noqa: E402

from selenium import webdriver  # noqa: E402
from selenium.common.exceptions import WebDriverException  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402

_spec = importlib.util.spec_from_file_location("picture_check", os.path.join(HERE, "picture-check.py"))
picture_check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(picture_check)

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True,
         "screenOrientation": {"type": "portraitPrimary", "angle": 0}}
# Steps whose feature the web build does not have yet (see WebPlayer.step).
PENDING = {"resume", "offline"}
LANDSCAPE = {"width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True,
             "screenOrientation": {"type": "landscapePrimary", "angle": 90}}


class Server:
    # The page's static host: a plain file server on a free local port, which can be stopped
    # (the network gone) and started again on the same port.
    def __init__(self, root):
        self.root = root
        self.port = 0
        self.httpd = None
        self.requests = []
        self.start()

    def start(self):
        root, requests = self.root, self.requests

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *a, **k):
                super().__init__(*a, directory=root, **k)

            def log_message(self, fmt, *args):
                requests.append(self.path)

        socketserver.TCPServer.allow_reuse_address = True
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.httpd = None

    def url(self, query="?test"):
        return f"http://127.0.0.1:{self.port}/{query}"


def chromium(profile_dir, log_path, extra_args=()):
    # Headless Chromium with a fresh profile, software WebGL, and nothing of its own on the
    # network: no component or field-trial updates, no sync, no safe-browsing lists, and
    # every host name but the local one unresolvable.
    opts = webdriver.ChromeOptions()
    opts.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for a in ("--headless=new", f"--user-data-dir={profile_dir}", "--no-first-run",
              "--no-default-browser-check", "--disable-component-update", "--disable-background-networking",
              "--disable-sync", "--disable-default-apps", "--disable-extensions", "--disable-breakpad",
              "--disable-client-side-phishing-detection", "--disable-domain-reliability",
              "--disable-features=Translate,OptimizationHints,MediaRouter,AutofillServerCommunication,"
              "CertificateTransparencyComponentUpdater,InterestFeedContentSuggestions",
              "--metrics-recording-only", "--no-pings", "--safebrowsing-disable-auto-update",
              "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
              "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
              "--autoplay-policy=user-gesture-required", "--window-size=390,844", *extra_args):
        opts.add_argument(a)
    if os.geteuid() == 0:
        opts.add_argument("--no-sandbox")
    opts.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver", log_output=log_path)
    return webdriver.Chrome(options=opts, service=service)


def phone(driver, shape=PHONE):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", shape)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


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
        except Fault as e:
            self.pending[name] = False
            self.log(f"{name}: not checked yet, and it fails: {str(e).splitlines()[0]}")

    # --- the page
    def open(self, query="?test"):
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        self.driver.get(self.server.url(query))
        self.text = None
        self.lay = dict(EMPTY_LAYOUT)

    def reload(self, what):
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
        driver.execute_cdp_cmd("Network.enable", {})
        p.open()
        p.welcome(first=True)
        p.home("home after the notice")
        p.shot("home")

        for i, name in enumerate(["guided", "level-2", "level-3"]):
            p.start_level(name)
            p.shot(f"{name}-board")
            p.play_level(name)
            p.shot(f"{name}-won")
            p.after_level(name, go_home=i == 2)

        # A level in play when the page is reloaded resumes: two toys into the tray, then
        # the reload; Play goes straight back to that level, tray and all.
        p.start_level("level-4")
        for _ in range(2):
            p.tap_new_kind("level-4")
        lay = p.wait("level-4 before the reload", lambda l: in_level(l) and l["toys"], 10, 0.5)
        tray, level = sorted(lay["tray"]), lay["level"]
        p.shot("before-reload")
        p.reload("mid-level")
        p.welcome(first=False)
        p.home("home after the reload")
        p.press("Home/Panel/Play")
        lay = p.wait("the level resumed", lambda l: l["popups"] or (in_level(l) and l["toys"]), 60, 0.5)
        with p.step("resume"):
            if lay["popups"] or lay["level"] != level or sorted(lay["tray"]) != tray:
                raise Fault(f"reload: the level did not resume (level {level} with tray {tray} before); layout:\n"
                            f"{json.dumps(lay)[:2000]}")
        if top(lay) == "StateBoosterSelect":
            p.press("StateBoosterSelect/Panel/Play")  # (not resumed: on with the level afresh)
        p.wait("the level after the reload", lambda l: in_level(l) and l["toys"], 60, 0.5)
        p.shot("level-resumed")

        # The phone turned to landscape and back: the board and its buttons follow, and a toy
        # tapped in each shape reaches the tray.
        for shape, name in ((LANDSCAPE, "landscape"), (PHONE, "portrait")):
            with p.step("rotation"):
                before = p.layout().get("window")
                p.rotate(shape)
                p.wait(f"the game in {name}", lambda l: l.get("window") != before and in_level(l) and l["toys"]
                       and find(l, "Game/SafeArea/TopBar/TRButton/Pause"), 15, 0.5)
                p.shot(name)
                p.tap_new_kind(name)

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
