#!/usr/bin/env python3
# The web game's budgets, measured (figures, never a pass or fail): what the first load
# transfers, start to the home screen's first frame on a warm cache beside the desktop's, the
# frame times of a whole 100-triple level in headless Chromium's software WebGL beside the
# desktop window's on llvmpipe, and the wasm heap over a 20-level autoplay.
#
#   bench-web.py WWW_DIR DESKTOP_BIN ASSETS_DIR OUT_DIR
#
# WWW_DIR is the built page (build/web/www), DESKTOP_BIN the release game for the desktop side
# (run under xvfb-run when there is no display), ASSETS_DIR the assets packed into the page's
# data (build/release/assets). The page is opened in test mode with the game's own options
# (--time-to-home, --autoplay, --frame-log, --memory-report); every figure comes from the game's
# own lines or files, read back from the page. BENCH_WEB_LEVELS changes the autoplay's 20;
# BENCH_WEB_1X=1 plays the level once more at pixel ratio 1 (the part "level1x" only that).
import gzip
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from web_browser import PHONE, Server, chromium, phone  # noqa: E402

WWW, DESKTOP, ASSETS, OUT = sys.argv[1:5]
MB = 1024 * 1024
# A level of 100 triples, as remote values (the same on both sides).
LEVEL100 = {"CustomLevel": {"level": {"count": [100], "time": [900]}}}
LEVEL100_INDEX = 5
# The player's seed, the same in every run: an unseeded run plays differently each time, and
# about one seed in eight leaves toys at rest under the hint or pause button at 390x844 with
# no hint left, so the board sits until the clock runs out (15 min of game time, far past the
# cut-off). BENCH_WEB_SEED picks another.
SEED = os.environ.get("BENCH_WEB_SEED", "1")
LEVELS = int(os.environ.get("BENCH_WEB_LEVELS", "20"))
# A run in the browser is cut short after this long (a loaded machine or a slow software
# renderer); its figures so far are reported, and said to be so.
LEVEL_MINUTES = float(os.environ.get("BENCH_WEB_LEVEL_MINUTES", "10"))
HEAP_MINUTES = float(os.environ.get("BENCH_WEB_HEAP_MINUTES", "20"))
# Frames drawn while the game is busy: after the page's own frames counter.
RAF = "window.ttRaf = []; requestAnimationFrame(function tick(t) { window.ttRaf.push(t); requestAnimationFrame(tick); });"


def say(text):
    print(text, flush=True)


def gz(data):
    return len(gzip.compress(data, 6))


def percentile(values, p):
    if not values:
        return float("nan")
    v = sorted(values)
    return v[min(len(v) - 1, len(v) * p // 100)]


def sizes():
    # Each file of the page as served: raw and gzip-compressed (level 6, a static host's usual).
    say("first load (each file of the page; gzip level 6, as a static host compresses it):")
    raw = packed = 0
    for name in sorted(os.listdir(WWW)):
        path = os.path.join(WWW, name)
        if not os.path.isfile(path):
            continue
        data = open(path, "rb").read()
        raw += len(data)
        packed += gz(data)
        say(f"  {name:24} {len(data) / MB:7.2f} MB raw {gz(data) / MB:7.2f} MB gzip")
    say(f"  {'total':24} {raw / MB:7.2f} MB raw {packed / MB:7.2f} MB gzip   (budget 12 MB raw, 8 MB gzip)")
    # What the packed data holds, by top folder of the assets (each file compressed alone).
    say("  the data's assets by folder:")
    rows = []
    for top in sorted(os.listdir(ASSETS)):
        r = p = n = 0
        for base, _, files in os.walk(os.path.join(ASSETS, top)):
            for f in files:
                data = open(os.path.join(base, f), "rb").read()
                r, p, n = r + len(data), p + gz(data), n + 1
        if os.path.isfile(os.path.join(ASSETS, top)):
            data = open(os.path.join(ASSETS, top), "rb").read()
            r, p, n = len(data), gz(data), 1
        rows.append((r, p, n, top))
    for r, p, n, top in sorted(rows, reverse=True):
        say(f"    {top:22} {r / MB:7.2f} MB raw {p / MB:7.2f} MB gzip  ({n} files)")


def page_query(*args):
    # Test mode without the layout (nothing here taps), the game's options after it.
    return "?test&nolayout" + "".join("&arg=" + urllib.parse.quote(a) for a in args)


class Page:
    def __init__(self, server, name, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="bench-web-profile-")
        self.driver = chromium(self.profile, os.path.join(OUT, f"chromedriver-{name}.log"), extra_args,
                               sound_needs_touch=False)
        self.server = server
        self.printed = []
        phone(self.driver)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": RAF})

    def open(self, *args):
        self.driver.get(self.server.url(page_query(*args)))

    def lines(self):
        # The game's stdout lines so far (console.log on the page).
        for e in self.driver.get_log("browser"):
            m = re.search(r'"(.*)"\s*$', e["message"])
            self.printed.append(m.group(1) if m else e["message"])
        return self.printed

    def wait_line(self, pattern, timeout, must=True):
        # The first line the game printed that matches; after timeout seconds an error, or
        # None when it need not come (a run cut short: the figures so far are reported).
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for line in self.lines():
                m = re.search(pattern, line)
                if m:
                    return m
            time.sleep(0.5)
        if not must:
            return None
        raise RuntimeError(f"no line matching {pattern!r} within {timeout} s; last lines: {self.printed[-5:]}")

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


def desktop(*args, runs=1):
    # The release game in a window (a virtual display when there is none), its stdout.
    display = [] if os.environ.get("DISPLAY") else ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"]
    outs = []
    for _ in range(runs):
        save = tempfile.mkdtemp(prefix="bench-web-desktop-")
        try:
            r = subprocess.run([*display, DESKTOP, "--save-dir", save, *args], capture_output=True, text=True,
                               timeout=900, env=dict(os.environ, ALSOFT_DRIVERS="null", TT_ASSETS=ASSETS))
            outs.append((r.stdout, save))
        except subprocess.TimeoutExpired:
            outs.append(("", save))
    return outs


def start_up():
    say("start to the home screen's first frame (a fresh profile first, then warm runs):")
    server = Server(WWW, compress=True)
    page = Page(server, "start")
    try:
        figures = []
        for run in range(4):
            page.printed.clear()
            before = sum(server.sent.values())
            page.open("--time-to-home")
            m = page.wait_line(r"time to home: ([0-9.]+) s", 60)
            figures.append(float(m.group(1)))
            time.sleep(0.5)
            sent = sum(server.sent.values()) - before
            if run == 0:
                say(f"  first load: {figures[0]:.2f} s, {sent / MB:.2f} MB transferred (gzip)")
        warm = statistics.median(figures[1:])
        say(f"  warm cache: {warm:.2f} s (runs {', '.join(f'{f:.2f}' for f in figures[1:])})")
    finally:
        page.close()
        server.stop()
    desk = []
    for out, save in desktop("--time-to-home", runs=3):
        m = re.search(r"time to home: ([0-9.]+) s", out)
        if m:
            desk.append(float(m.group(1)))
        shutil.rmtree(save, ignore_errors=True)
    if desk:
        d = statistics.median(desk)
        say(f"  desktop window: {d:.2f} s (runs {', '.join(f'{f:.2f}' for f in desk)}); the browser's warm start is "
            f"{warm - d:+.2f} s from it (budget: within 1 s)")


def frame_log(text):
    ms = []
    for line in (text or "").splitlines():
        parts = line.split()
        if len(parts) >= 2:
            try:
                ms.append(float(parts[1]))
            except ValueError:
                pass
    return ms


def level100(shapes=None):
    say(f"a whole 100-triple level (level index {LEVEL100_INDEX}, the built-in expert player), frame work ms:")
    values = json.dumps(LEVEL100).encode()
    server = Server(WWW, extra={"/bench/level100.json": values})
    results = {}
    try:
        if shapes is None:
            shapes = [PHONE_3X]
            if os.environ.get("BENCH_WEB_1X"):
                shapes.append(PHONE_1X)
        for name, shape in shapes:
            page = Page(server, "level")
            try:
                phone(page.driver, shape)
                page.open("--remote-values", server.url("bench/level100.json"), "--play-level", str(LEVEL100_INDEX),
                          "--autoplay", "1", "--seed", SEED, "--frame-log", "/tmp/frames.txt")
                time.sleep(5)
                window = page.driver.execute_script(
                    "const c = document.getElementById('canvas'); return [c.width, c.height]")
                m = page.wait_line(r"^autoplay: level \d+", LEVEL_MINUTES * 60, must=False)
                line = m.string if m else f"cut short after {LEVEL_MINUTES:.0f} min, the level unfinished"
                time.sleep(1.0)
                text = page.driver.execute_script("return window.ttReadFile('/tmp/frames.txt')")
                raf = page.driver.execute_script("return window.ttRaf")
            finally:
                page.close()
            ms = frame_log(text)
            gaps = [b - a for a, b in zip(raf, raf[1:])]
            results[name] = (ms, gaps)
            say(f"  {name}: canvas {window[0]}x{window[1]}, {len(ms)} frames, median {percentile(ms, 50):.1f} ms, "
                f"p99 {percentile(ms, 99):.1f} ms; the browser's frame interval median {percentile(gaps, 50):.1f} ms, "
                f"p99 {percentile(gaps, 99):.1f} ms  [{line}]")
    finally:
        server.stop()
    rv = os.path.join(OUT, "level100.json")
    with open(rv, "w") as f:
        f.write(values.decode())
    log = os.path.join(OUT, "desktop-frames.txt")
    (out, save), = desktop("--remote-values", rv, "--play-level", str(LEVEL100_INDEX), "--autoplay", "1",
                           "--seed", SEED, "--frame-log", log)
    shutil.rmtree(save, ignore_errors=True)
    ms = frame_log(open(log).read() if os.path.exists(log) else "")
    say(f"  desktop window (540x960, llvmpipe): {len(ms)} frames, median {percentile(ms, 50):.1f} ms, "
        f"p99 {percentile(ms, 99):.1f} ms  [{out.strip().splitlines()[-1] if out.strip() else 'no line'}]")
    # The frame work is the game's own (the desktop's excludes the wait for the display, the
    # browser's the wait for its next animation frame); the browser's frame interval is what a
    # player sees, which the software renderer's drawing (another process) sets when it is slower.
    for name, (phone_ms, gaps) in results.items():
        if ms and phone_ms:
            say(f"  {name}: its frame work median is {percentile(phone_ms, 50) / percentile(ms, 50):.1f}x the desktop's, "
                f"its frame interval median {percentile(gaps, 50) / percentile(ms, 50):.1f}x the desktop's frame work "
                f"(aim: at most 2x)")


PHONE_3X = ("browser, phone (390x844 at 3x)", PHONE)
PHONE_1X = ("browser, 390x844 at 1x", dict(PHONE, deviceScaleFactor=1))


def heap():
    say(f"the wasm heap over a {LEVELS}-level autoplay from a fresh profile (390x844 at 1x):")
    server = Server(WWW)
    page = Page(server, "heap")
    # At pixel ratio 1: the canvas's buffers are the browser's, not the wasm heap's, and the
    # levels go by faster in software WebGL.
    phone(page.driver, PHONE_1X[1])
    try:
        page.open("--autoplay", str(LEVELS), "--seed", SEED, "--memory-report")
        m = page.wait_line(r"memory: heap peak ([0-9.]+) MB", HEAP_MINUTES * 60, must=False)
        memory = page.driver.execute_script("return typeof HEAP8 !== 'undefined' ? HEAP8.length : 0")
        levels = [l for l in page.printed if re.match(r"^autoplay: level \d+", l)]
    finally:
        page.close()
        server.stop()
    peak = f"malloc's peak in use {float(m.group(1)):.1f} MB" if m else f"cut short after {HEAP_MINUTES:.0f} min"
    say(f"  {len(levels)} levels played; {peak}; the wasm memory at the end (it only grows, so its peak) "
        f"{memory / MB:.1f} MB (budget 128 MB)")
    for l in levels[-3:]:
        say(f"    {l}")


def main():
    os.makedirs(OUT, exist_ok=True)
    parts = sys.argv[5:] or ["sizes", "start", "level", "heap"]
    for part in parts:
        {"sizes": sizes, "start": start_up, "level": level100, "level1x": lambda: level100([PHONE_1X]),
         "heap": heap}[part]()


if __name__ == "__main__":
    main()
