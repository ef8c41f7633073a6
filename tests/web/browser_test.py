#!/usr/bin/env python3
"""The browser build in a real browser: Debian's chromium, headless with software WebGL2, driven
through the DevTools protocol over a pipe (no library needed).

Checks: the page loads with no console error and draws a picture that is neither blank nor uniform
(at a phone's 390x844 with three device pixels per CSS pixel, and at 540x960); a play by emulated
touch goes from the title through a flight to the result, collects and is back at the title; after
a reload the coins and the play count are what they were (the IndexedDB save); ?bot=1&plays=3
prints the three play lines and the summary line the native headless bot prints for the same seed.
It also measures, and prints, the first frame against a page that only clears WebGL2 once, and the
page bot's plays per second against the native bot's (each the median of three rounds).

Usage: browser_test.py WEB_DIR BASELINE_DIR NATIVE_STARVANE SHOTS_DIR
"""
import http.server
import json
import os
import re
import shutil
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

BOT_SEED = 5
BOT_PLAYS = 3
MEASURE_PLAYS = 100  # long enough that both runs' start-up and first play are small beside their steps
FIRST_FRAME_ROUNDS = 7  # an odd count, so the median is one of the loads


class Server:
    """The build folder on 127.0.0.1, as any static file server would serve it."""

    def __init__(self, folder):
        handler = lambda *a, **k: QuietHandler(*a, directory=folder, **k)
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self.httpd.shutdown()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Browser:
    """One headless chromium with a fresh profile; the protocol runs over fds 3 and 4."""

    def __init__(self, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = ["chromium", "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + profile, "--remote-debugging-pipe",
                "--autoplay-policy=user-gesture-required", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=fds, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.next_id = 0
        self.replies = {}
        self.events = []
        self.cond = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buf = b""
        while True:
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                with self.cond:
                    if "id" in msg:
                        self.replies[msg["id"]] = msg
                    else:
                        self.events.append(msg)
                    self.cond.notify_all()

    def call(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        mid = self.next_id
        msg = {"id": mid, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self.to_browser, json.dumps(msg).encode() + b"\0")
        deadline = time.time() + timeout
        with self.cond:
            while mid not in self.replies:
                left = deadline - time.time()
                if left <= 0:
                    raise RuntimeError("no answer to " + method)
                self.cond.wait(left)
            reply = self.replies.pop(mid)
        if "error" in reply:
            raise RuntimeError("%s: %s" % (method, reply["error"]))
        return reply.get("result", {})

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Page:
    def __init__(self, browser, width, height, scale):
        self.b = browser
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.s = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Runtime", "Log", "Page", "DOM"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": scale > 1})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.mark = 0

    def call(self, method, params=None, timeout=60):
        return self.b.call(method, params, self.s, timeout)

    def go(self, url):
        with self.b.cond:
            self.mark = len(self.b.events)
        self.call("Page.navigate", {"url": url})

    def eval(self, expr):
        r = self.call("Runtime.evaluate", {"expression": expr, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in r:
            raise RuntimeError("page: " + json.dumps(r["exceptionDetails"])[:400])
        return r["result"].get("value")

    def messages(self):
        """The console lines and errors since the last navigation, as (level, text)."""
        out = []
        with self.b.cond:
            events = self.b.events[self.mark:]
        for e in events:
            if e.get("sessionId") != self.s:
                continue
            p = e.get("params", {})
            if e["method"] == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
                out.append((p.get("type"), text))
            elif e["method"] == "Runtime.exceptionThrown":
                out.append(("error", json.dumps(p.get("exceptionDetails", {}))[:3000]))
            elif e["method"] == "Log.entryAdded":
                entry = p.get("entry", {})
                out.append((entry.get("level"), entry.get("text", "") + " " + entry.get("url", "")))
        return out

    def wait(self, expr, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            v = self.eval(expr)
            if v:
                return v
            time.sleep(0.1)
        raise AssertionError("timed out waiting for " + what)

    def status(self):
        return json.loads(self.eval("Module.ccall('web_status', 'string', [], [])"))

    def wait_state(self, want, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            st = self.status()
            if st.get("state") in want:
                return st
            time.sleep(0.1)
        raise AssertionError("timed out waiting for state %s, last %s" % (want, st))

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        import base64
        raw = base64.b64decode(data)
        with open(path, "wb") as f:
            f.write(raw)
        return raw


def png_pixels(raw):
    """Width, height and rows of RGB(A) bytes of an 8-bit non-interlaced PNG."""
    assert raw[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, w = 8, b"", 0
    while pos < len(raw):
        n, kind = struct.unpack(">I4s", raw[pos:pos + 8])
        body = raw[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (2, 6), "unexpected PNG format"
            bpp = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    data = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = data[y * (stride + 1)]
        line = bytearray(data[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def picture_shown(raw):
    """How many distinct colours a coarse sample of the picture has; blank or uniform gives 1."""
    w, h, bpp, rows = png_pixels(raw)
    colours = set()
    for y in range(0, h, max(1, h // 60)):
        row = rows[y]
        for x in range(0, w, max(1, w // 40)):
            colours.add(row[x * bpp:x * bpp + 3])
    return len(colours)


class Checks:
    def __init__(self):
        self.failures = []

    def check(self, ok, what):
        print(("ok    " if ok else "FAIL  ") + what, flush=True)
        if not ok:
            self.failures.append(what)


# What a page's load did, in ms after navigation start: its fetches (start, first byte, end), the
# marks the game sets on its way to the first frame, and the first frame itself.
TIMELINE = """(() => {
  const r = (v) => Math.round(v * 10) / 10;
  const out = [];
  for (const e of performance.getEntriesByType('resource'))
    out.push([r(e.startTime), 'fetch ' + e.name.split('/').pop() + ' first byte ' + r(e.responseStart) +
              ', end ' + r(e.responseEnd) + ', ' + Math.round(e.encodedBodySize / 1024) + ' kB']);
  for (const e of performance.getEntriesByType('mark')) out.push([r(e.startTime), e.name]);
  out.push([r(window.starvane.firstFrameMs), 'first frame']);
  return out.sort((a, b) => a[0] - b[0]);
})()"""


def first_frame_rounds(server, rounds, pages=("baseline.html", "index.html")):
    """The first frame of each page (the baseline page that clears WebGL2 once, the game's): each
    load in a browser of its own with a fresh profile (no cache, no service worker), the pages
    alternating, ROUNDS times. Returns each page's times (ms after navigation start) and timelines."""
    times = {name: [] for name in pages}
    timelines = {name: [] for name in pages}
    for _ in range(rounds):
        for name in pages:
            fresh = tempfile.mkdtemp(prefix="starvane-chromium-")
            b = Browser(fresh)
            try:
                page = Page(b, 540, 960, 1)
                page.go(server.url(name))
                times[name].append(page.wait("window.starvane && window.starvane.firstFrameMs", 60,
                                             "first frame of " + name))
                timelines[name].append(page.eval(TIMELINE))
            finally:
                b.close()
                shutil.rmtree(fresh, ignore_errors=True)
    return times, timelines


def median(values):
    return sorted(values)[len(values) // 2]


def first_frame_line(times, game="index.html", base="baseline.html"):
    game, base = times[game], times[base]
    rounds = ", ".join("%.0f/%.0f %.2f" % (g, b, g / b) for g, b in zip(game, base))
    return ("measure: first frame (median of %d, ms after navigation start): game %.0f, WebGL2 clear-once page "
            "%.0f, ratio %.2f; rounds game/clear-once ratio: %s"
            % (len(game), median(game), median(base), median(game) / median(base), rounds))


def console_errors(page):
    return [t for level, t in page.messages() if level == "error"]


def native_run(native, plays):
    """Wall seconds and the play and summary lines of the native headless bot on the measure's seed."""
    t0 = time.time()
    out = subprocess.run([native, "--headless", "--bot", "--plays", str(plays), "--seed", str(BOT_SEED)],
                         capture_output=True, text=True, timeout=600)
    return time.time() - t0, [l for l in out.stdout.splitlines() if l.startswith(("play ", "rewards:"))]


def measure_steps(browser, server, native, profile=None, plays=MEASURE_PLAYS):
    """The page bot's simulated frames per second against the native headless bot's, in one run.

    The page times its steps alone; the native run's start-up is taken out by timing one play and
    all of them. With profile set to a file, the page's run is sampled by the browser's profiler
    and the profile written there (the figures of such a run are slowed by the sampling).
    """
    page = Page(browser, 540, 960, 1)
    if profile:
        page.call("Profiler.enable")
        page.call("Profiler.setSamplingInterval", {"interval": 200})
        page.call("Profiler.start")
    page.go(server.url("index.html?bot=1&plays=%d&seed=%d" % (plays, BOT_SEED)))
    page.wait("window.starvane && window.starvane.lines.some(l => l.startsWith('web bot:'))", 900,
              "the long bot run")
    if profile:
        with open(profile, "w") as f:
            json.dump(page.call("Profiler.stop", timeout=300)["profile"], f)
    lines = page.eval("window.starvane.lines")
    page.call("Page.close")
    frames = lambda ls: sum(int(re.search(r"frames ([0-9]+)", l).group(1)) for l in ls if l.startswith("play "))
    speed = [l for l in lines if l.startswith("web bot:")][0]
    page_all_s = float(re.search(r"in ([0-9.]+) s of steps", speed).group(1))
    page_s = float(re.search(r"after the first play ([0-9.]+) s", speed).group(1))
    first = [l for l in lines if l.startswith("play ")][:1]
    native_all, native_lines = native_run(native, plays)
    native_one, native_lines1 = native_run(native, 1)
    native_s = max(native_all - native_one, 1e-6)
    # Both sides count the same frames, those of the plays after the first: the native runs cannot
    # part their first play from their start-up, so the page's first play (where the browser also
    # compiles each function it meets for the first time) is left out of the ratio as well, and
    # shown on its own.
    page_fps = (frames(lines) - frames(first)) / page_s
    page_all_fps = frames(lines) / page_all_s
    native_fps = (frames(native_lines) - frames(native_lines1)) / native_s
    line = ("measure: simulated frames/s after the first play, %d plays of seed %d: page %.0f (%d frames in "
            "%.2f s of steps), native headless %.0f (%d frames in %.2f s, start-up and first play taken out), "
            "native/page %.2f; plays/s page %.1f, native %.1f; the page's first play included: %.0f frames/s "
            "(%d frames in %.2f s), native/page %.2f"
            % (plays, BOT_SEED, page_fps, frames(lines) - frames(first), page_s, native_fps,
               frames(native_lines) - frames(native_lines1), native_s, native_fps / page_fps,
               (plays - 1) / page_s, (plays - 1) / native_s, page_all_fps, frames(lines), page_all_s,
               native_fps / page_all_fps))
    same = [l for l in lines if l.startswith(("play ", "rewards:"))] == native_lines
    return {"page_fps": page_fps, "native_fps": native_fps, "ratio": native_fps / page_fps, "line": line,
            "same": same}


def main():
    web_dir, baseline_dir, native, shots = sys.argv[1:5]
    os.makedirs(shots, exist_ok=True)
    c = Checks()
    # The game's folder as built, beside the baseline page (WebGL2 cleared once, by the same
    # compiler) that the first frame is measured against.
    served = tempfile.mkdtemp(prefix="starvane-served-")
    for folder in (web_dir, baseline_dir):
        for name in os.listdir(folder):
            os.symlink(os.path.join(os.path.abspath(folder), name), os.path.join(served, name))
    server = Server(served)
    # What the first start fetches, as a server compressing with gzip would send it.
    first = ["index.html", "starvane.js", "starvane.wasm", "starvane.data", "manifest.webmanifest", "sw.js", "icon.png"]
    raw = {n: open(os.path.join(web_dir, n), "rb").read() for n in first}
    packed = {n: len(zlib.compress(b, 9)) for n, b in raw.items()}
    print("measure: first fetch %.2f MB raw, %.2f MB compressed (%s)"
          % (sum(map(len, raw.values())) / 1e6, sum(packed.values()) / 1e6,
             ", ".join("%s %.0f kB" % (n, v / 1e3) for n, v in packed.items())))
    profile = tempfile.mkdtemp(prefix="starvane-chromium-")
    browser = Browser(profile)
    try:
        # Looks, at the two sizes: no console error, a picture that is not blank or uniform, the
        # drawable at the device pixel ratio.
        for (w, h, scale) in ((390, 844, 3), (540, 960, 1)):
            page = Page(browser, w, h, scale)
            page.go(server.url("index.html"))
            page.wait("window.starvane && window.starvane.firstFrameMs !== null", 60, "the first frame")
            page.wait_state(("Title",), 30)
            time.sleep(1.5)  # the title's entrance settles
            raw = page.screenshot(os.path.join(shots, "title_%dx%d.png" % (w, h)))
            colours = picture_shown(raw)
            c.check(colours > 20, "%dx%d: the title is drawn (%d colours in a coarse sample)" % (w, h, colours))
            st = page.status()
            c.check(st["drawable"] == [w * scale, h * scale],
                    "%dx%d: the canvas has %dx%d device pixels (drawable %s)" % (w, h, w * scale, h * scale,
                                                                                st["drawable"]))
            errors = console_errors(page)
            c.check(not errors, "%dx%d: no console error %s" % (w, h, errors[:3]))
            page.call("Page.close")

        # Once opened, the page starts with no network: its service worker has kept the files.
        page = Page(browser, 540, 960, 1)
        page.go(server.url("index.html"))
        page.wait("window.starvane && window.starvane.firstFrameMs !== null", 60, "the first frame")
        page.wait("navigator.serviceWorker.ready.then(r => !!r.active).then(async (ok) => ok &&"
                  " (await caches.keys()).length > 0)", 30, "the service worker")
        page.call("Network.enable")
        page.call("Network.emulateNetworkConditions", {"offline": True, "latency": 0, "downloadThroughput": -1,
                                                       "uploadThroughput": -1})
        page.go(server.url("index.html"))
        try:
            page.wait("window.starvane && window.starvane.firstFrameMs !== null", 60, "the first frame offline")
            offline = page.status().get("state")
        except AssertionError:
            offline = None
        c.check(offline is not None and offline != "none", "offline: the page starts from its cache (%s)" % offline)
        page.call("Network.emulateNetworkConditions", {"offline": False, "latency": 0, "downloadThroughput": -1,
                                                       "uploadThroughput": -1})
        page.call("Page.close")

        # A play by touch on a phone-sized page, then a reload.
        page = Page(browser, 390, 844, 2)
        page.go(server.url("index.html"))
        page.wait("window.starvane && window.starvane.firstFrameMs !== null", 60, "the first frame")
        st = page.wait_state(("Title",), 30)
        time.sleep(1.0)
        plays_before = st.get("plays", 0)
        bx, by, bw, bh = st["box"]

        def css(cx, cy):
            return bx + cx * bw / 1080.0, by + (1920.0 - cy) * bh / 1920.0

        x, y = css(540, 960)
        page.touch("touchStart", x, y)
        time.sleep(0.1)
        page.touch("touchEnd", x, y)
        st = page.wait_state(("Charge",), 10)
        # Down, pull about 330 canvas units, and let go at the ring's top as a player would; the
        # first play's guide takes only a good release, so a miss is pulled again.
        pull = 330.0 * bh / 1920.0
        launched = False
        for attempt in range(8):
            page.wait("(() => { const s = JSON.parse(Module.ccall('web_status','string',[],[]));"
                      " return s.shot === 1 || s.shot === 2 || s.state === 'Main'; })()", 10, "the gauge")
            if page.status()["state"] == "Main":
                launched = True
                break
            time.sleep(0.3)
            page.touch("touchStart", x, y)
            for i in range(1, 11):
                time.sleep(0.03)
                page.touch("touchMove", x, y + pull * i / 10)
            page.wait("(() => { const s = JSON.parse(Module.ccall('web_status','string',[],[]));"
                      " return s.shot !== 2 || s.circle > 0.94; })()", 15, "the ring's top")
            page.touch("touchEnd", x, y + pull)
            time.sleep(0.8)
            if page.status()["state"] == "Main":
                launched = True
                break
        c.check(launched, "touch: the tap and the drag down sent the beam out")
        page.screenshot(os.path.join(shots, "flight_390x844.png"))
        # In flight the ACTION button is tapped whenever it is offered, until the result can be collected.
        deadline = time.time() + 180
        while time.time() < deadline:
            st = page.status()
            if st["state"] == "Result" and st.get("collect"):
                break
            if st["state"] == "Main" and st.get("action"):
                ax, ay = css(*st["action"])
                page.touch("touchStart", ax, ay)
                time.sleep(0.1)
                page.touch("touchEnd", ax, ay)
            time.sleep(0.3)
        c.check(st["state"] == "Result" and bool(st.get("collect")), "touch: the flight ended at the result")
        page.screenshot(os.path.join(shots, "result_390x844.png"))
        time.sleep(1.0)
        st = page.status()
        x, y = css(*st["collect"])
        page.touch("touchStart", x, y)
        time.sleep(0.1)
        page.touch("touchEnd", x, y)
        # A level gained shows the collection screen first; its button closes it.
        deadline = time.time() + 60
        while time.time() < deadline:
            st = page.status()
            if st["state"] == "Title" and not st.get("collect"):
                break
            if st["state"] == "Skin" and st.get("closeCollection"):
                time.sleep(1.0)  # a person looks at it for a moment
                x, y = css(*st["closeCollection"])
                page.touch("touchStart", x, y)
                time.sleep(0.1)
                page.touch("touchEnd", x, y)
                time.sleep(1.0)
            time.sleep(0.2)
        c.check(st["state"] == "Title", "touch: collected and back at the title (%s)" % st["state"])
        time.sleep(1.0)
        st = page.status()
        c.check(st.get("plays", 0) == plays_before + 1,
                "touch: the play counted (%s -> %s)" % (plays_before, st.get("plays")))
        before = (st.get("coins"), st.get("plays"), st.get("level"))
        errors = console_errors(page)
        c.check(not errors, "touch: no console error %s" % errors[:3])
        page.go(server.url("index.html"))
        page.wait("window.starvane && window.starvane.firstFrameMs !== null", 60, "the first frame after reload")
        st = page.wait_state(("Title",), 30)
        after = (st.get("coins"), st.get("plays"), st.get("level"))
        c.check(after == before, "reload: coins, plays and level kept %s -> %s" % (before, after))

        # Export and import through the pause menu (Escape opens it, as on the desktop).
        exported = json.loads(page.eval("Module.ccall('web_export_save', 'string', [], [])"))
        c.check(exported.get("game") == "starvane" and exported["keys"].get("coin") is not None,
                "export: the save file holds the coins (%s)" % exported["keys"].get("coin"))
        for kind in ("keyDown", "keyUp"):
            page.call("Input.dispatchKeyEvent", {"type": kind, "key": "Escape", "code": "Escape",
                                                  "windowsVirtualKeyCode": 27, "nativeVirtualKeyCode": 27})
        page.wait("document.getElementById('extras').style.display === 'block'", 10, "the pause menu's save buttons")
        picker = page.call("DOM.querySelector", {"nodeId": page.call("DOM.getDocument")["root"]["nodeId"],
                                                 "selector": "#importFile"})["nodeId"]
        files = tempfile.mkdtemp(prefix="starvane-import-")
        bad = os.path.join(files, "bad.json")
        with open(bad, "w") as f:
            json.dump({"game": "starvane", "saveFormat": 1, "keys": {"coin": "plenty"}}, f)
        page.call("DOM.setFileInputFiles", {"files": [bad], "nodeId": picker})
        refused = page.wait("(() => { const s = document.getElementById('status');"
                            " return s.style.display === 'block' ? s.textContent : null; })()", 10, "the refusal")
        c.check("coin" in refused and page.status().get("coins") == before[0],
                "import: a bad file is refused naming the key, the save unchanged (%s)" % refused)
        imported = dict(exported)
        imported["keys"] = dict(exported["keys"], coin="123456")
        good = os.path.join(files, "good.json")
        with open(good, "w") as f:
            json.dump(imported, f)
        page.eval("window.beforeImport = true")
        page.call("DOM.setFileInputFiles", {"files": [good], "nodeId": picker})
        page.wait("!window.beforeImport && window.starvane && window.starvane.firstFrameMs !== null", 60,
                  "the reload with the imported save")
        st = page.wait_state(("Title",), 30)
        c.check((st.get("coins"), st.get("plays")) == ("123456", before[1]),
                "import: after the reload the imported coins are held (%s, %s plays)" % (st.get("coins"), st.get("plays")))
        errors = console_errors(page)
        c.check(not errors, "export/import: no console error %s" % errors[:3])

        # The page hidden is the desktop's focus loss: the game pauses, stores the end time and
        # commits, and the commit reaches the browser's database at once.
        end_before = json.loads(page.eval("Module.ccall('web_export_save', 'string', [], [])"))["keys"].get("endTime")
        # Only a record written from the hiding on counts: an older one (the reload's, within the
        # same second when the page starts quickly) would let the page close before the copy lands.
        hidden_at = page.eval("""(() => {
            const at = Date.now();
            Object.defineProperty(document, 'hidden', { value: true, configurable: true });
            Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
            document.dispatchEvent(new Event('visibilitychange'));
            return at; })()""")
        end_after = json.loads(page.eval("Module.ccall('web_export_save', 'string', [], [])"))["keys"].get("endTime")
        stored = page.wait("""new Promise((done) => {
            const open = indexedDB.open('/save');
            open.onsuccess = () => {
              const files = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA');
              const all = files.getAll();
              all.onsuccess = () => done(all.result.filter(f => f.contents && f.timestamp >= %d).length > 0);
            };
          })""" % hidden_at, 10, "the commit in the database")
        st = page.status()
        c.check(end_after and end_after != end_before and st["menu"] and stored,
                "hidden: paused, end time stored (%s -> %s) and in the database" % (end_before, end_after))
        shutil.rmtree(files, ignore_errors=True)
        page.call("Page.close")

        # A damaged save in the browser's database, written while no game page is open (from the
        # baseline page of the same origin, into the records the page's file system keeps): the
        # game moves it aside with one line, as on the desktop, and starts afresh.
        page = Page(browser, 540, 960, 1)
        page.go(server.url("baseline.html"))
        page.wait("document.readyState === 'complete'", 20, "the other page")
        page.eval("""new Promise((done, fail) => {
            const open = indexedDB.open('/save');
            open.onerror = () => fail('no save database');
            open.onsuccess = () => {
              const db = open.result;
              const tx = db.transaction(['FILE_DATA'], 'readwrite');
              const files = tx.objectStore('FILE_DATA');
              files.get('/save/prefs.sqlite').onsuccess = (e) => {
                const entry = e.target.result;
                entry.contents = new TextEncoder().encode('these bytes are no database at all '.repeat(200));
                entry.timestamp = new Date();
                files.put(entry, '/save/prefs.sqlite');
                files.delete('/save/prefs.sqlite-wal');
              };
              tx.oncomplete = () => { db.close(); done(true); };
              tx.onerror = () => fail('cannot write');
            };
          })""")
        page.go(server.url("index.html"))
        page.wait("window.starvane && window.starvane.firstFrameMs !== null", 60, "the first frame over a damaged save")
        st = page.wait_state(("Title",), 30)
        errors = console_errors(page)
        moved = [e for e in errors if "moved it to" in e]
        kept = page.eval("FS.readdir('/save').filter(n => n.startsWith('prefs.sqlite.'))")
        c.check(len(errors) == 1 and len(moved) == 1 and kept,
                "damaged save: moved aside with one line (%s), kept as %s" % (errors, kept))
        c.check((st.get("coins"), st.get("plays")) == ("100", 0),
                "damaged save: the game starts afresh (%s coins, %s plays)" % (st.get("coins"), st.get("plays")))

        page.call("Page.close")

        # The bot in the page, against the native headless bot with the same seed.
        page = Page(browser, 540, 960, 1)
        page.go(server.url("index.html?bot=1&plays=%d&seed=%d" % (BOT_PLAYS, BOT_SEED)))
        page.wait("window.starvane && window.starvane.lines.some(l => l.startsWith('rewards:'))", 600,
                  "the bot's summary line")
        lines = page.eval("window.starvane.lines")
        page_lines = [l for l in lines if l.startswith("play ") or l.startswith("rewards:")]
        native_s, native_lines = native_run(native, BOT_PLAYS)
        c.check(len(page_lines) == BOT_PLAYS + 1 and page_lines[-1].startswith("rewards:"),
                "bot: %d play lines and the summary %s" % (BOT_PLAYS, "" if len(page_lines) == BOT_PLAYS + 1
                                                           else page_lines))
        # The same game: the same seed plays the same plays as the headless bot, line for line.
        c.check(page_lines == native_lines, "bot: the page's lines are the headless bot's for seed %d" % BOT_SEED)
        for l in page_lines if page_lines == native_lines else ["page:"] + page_lines + ["native:"] + native_lines:
            print("      " + l)
        errors = console_errors(page)
        c.check(not errors, "bot: no console error %s" % errors[:3])
        page.call("Page.close")

        # The step's cost as simulated frames per second, over a longer run: three rounds of the
        # page and the native bot in turn, as the machine's load moves under a single pair.
        rounds = []
        for _ in range(3):
            rounds.append(measure_steps(browser, server, native))
            print(rounds[-1]["line"])
        c.check(all(r["same"] for r in rounds), "bot: the page's %d plays are the headless bot's" % MEASURE_PLAYS)
        mid = sorted(rounds, key=lambda r: r["ratio"])[1]
        print("measure: step, median of 3 rounds: page %.0f, native %.0f simulated frames/s, native/page %.2f "
              "(rounds %s)" % (mid["page_fps"], mid["native_fps"], mid["ratio"],
                               " ".join("%.2f" % r["ratio"] for r in rounds)))

    finally:
        browser.close()
    try:
        times, timelines = first_frame_rounds(server, FIRST_FRAME_ROUNDS)
        print(first_frame_line(times))
        game = times["index.html"]
        print("measure: the game's median load, ms: " + ", ".join(
            "%s %.0f" % (what, at) for at, what in timelines["index.html"][game.index(median(game))]
            if not what.startswith("fetch ")))
    finally:
        server.close()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(served, ignore_errors=True)
    if c.failures:
        print("browser test: %d check(s) failed" % len(c.failures))
        return 1
    print("browser test: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
