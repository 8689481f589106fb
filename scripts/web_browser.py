# Headless Chromium dressed as a phone, and the local static host it loads the web game from:
# shared by the browser check (scripts/web-play.py) and the web benchmarks
# (bench/web/bench-web.py). Needs Debian's chromium, chromium-driver and python3-selenium.
import gzip
import http.server
import os
import shutil
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True,
         "screenOrientation": {"type": "portraitPrimary", "angle": 0}}
LANDSCAPE = {"width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True,
             "screenOrientation": {"type": "landscapePrimary", "angle": 90}}


class Server:
    # The page's static host: a file server on a free local port, which can be stopped (the
    # network gone). extra: more files by path ("/bench/values.json": bytes). compress: the
    # page's files go out gzip-compressed to a browser that takes it, as a static host serves
    # them; sent counts the bytes of each answer's body.
    def __init__(self, root, extra=None, compress=False):
        self.root = root
        self.extra = extra or {}
        self.compress = compress
        self.port = 0
        self.httpd = None
        self.sent = {}
        self._gz = {}
        self.start()

    def start(self):
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *a, **k):
                super().__init__(*a, directory=server.root, **k)

            def log_message(self, fmt, *args):
                pass

            def answer(self, body, kind, encoding=None):
                self.send_response(200)
                self.send_header("Content-Type", kind)
                if encoding:
                    self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                self.wfile.write(body)
                server.sent[self.path] = server.sent.get(self.path, 0) + len(body)

            def do_GET(self):
                path = self.path.split("?")[0]
                if path in server.extra:
                    return self.answer(server.extra[path], "application/json")
                file = self.translate_path(path if path != "/" else "/index.html")
                if server.compress and os.path.isfile(file) and "gzip" in self.headers.get("Accept-Encoding", ""):
                    if file not in server._gz:
                        with open(file, "rb") as f:
                            server._gz[file] = gzip.compress(f.read(), 6)
                    return self.answer(server._gz[file], self.guess_type(file), "gzip")
                return super().do_GET()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.httpd = None

    def url(self, query="?test"):
        return f"http://127.0.0.1:{self.port}/{query}"


def chromium(profile_dir, log_path, extra_args=(), sound_needs_touch=True):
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
              # A phone's rule for sound: none until the page has been touched (the benchmarks,
              # which touch nothing, let it start).
              "--autoplay-policy=" + ("document-user-activation-required" if sound_needs_touch else "no-user-gesture-required"),
              "--window-size=390,844", *extra_args):
        opts.add_argument(a)
    if os.geteuid() == 0:
        opts.add_argument("--no-sandbox")
    opts.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver", log_path=log_path)
    return webdriver.Chrome(options=opts, service=service)


def phone(driver, shape=PHONE):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", shape)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


