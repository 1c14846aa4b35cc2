#!/usr/bin/env python3
"""The PC in a web browser: lnrpc boots headless with --vnc-web, headless Chromium (driven through
its WebDriver) opens the noVNC page, sees the main menu pixel for pixel as the PC's own screenshot
shows it, moves the selection bar with Down and starts EXIT TO DOS with Enter, which the PC's
script sees as the DOS prompt.

Usage: browser_client.py LNRPC FIXTURE_D_DIR
"""
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

SCRIPT = r"""
wait-text "EXIT TO DOS" 20000
type {F10}
wait-text "C:\LAUNCHR>" 10000
type copy D:\MENU.CF1 C:\LAUNCHR\LAUNCHR.CF1{Enter}
type copy D:\HELP.CF2 C:\LAUNCHR\LAUNCHR.CF2{Enter}
type copy D:\SETTINGS.CF0 C:\LAUNCHR\LAUNCHR.CF0{Enter}
type launchr{Enter}
wait-text "ACME TEST OFFICE" 20000
screenshot menu.png
# The browser presses Down and Enter: EXIT TO DOS leaves for the prompt.
wait-text "C:\LAUNCHR>" 30000
"""

# Reads the noVNC canvas: null until it shows the PC's 640 x 480 picture; otherwise the pixels that
# differ from the picture given as a data URL (the clock face left out), and two pixels of the menu.
CANVAS_JS = r"""
const done = arguments[arguments.length - 1];
const canvas = document.querySelector('#noVNC_container canvas') || document.querySelector('canvas');
if (!canvas || canvas.width !== 640 || canvas.height !== 480) { done(null); return; }
const seen = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
const pixel = (x, y) => { const i = (y * 640 + x) * 4; return [seen[i], seen[i + 1], seen[i + 2]]; };
const image = new Image();
image.onload = () => {
  const c = document.createElement('canvas'); c.width = 640; c.height = 480;
  const g = c.getContext('2d'); g.drawImage(image, 0, 0);
  const want = g.getImageData(0, 0, 640, 480).data;
  let differ = 0;
  for (let y = 0; y < 480; y++) for (let x = 0; x < 640; x++) {
    if (x >= 520 && y >= 36 && y < 160) continue;  // the clock face's second hand moves
    const i = (y * 640 + x) * 4;
    if (seen[i] !== want[i] || seen[i + 1] !== want[i + 1] || seen[i + 2] !== want[i + 2]) differ++;
  }
  done({differ: differ, tools: pixel(165, 111), exit: pixel(165, 143)});
};
image.src = arguments[0];
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriver:
    def __init__(self, port):
        self.base = "http://127.0.0.1:%d" % port
        self.session = None

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=60) as answer:
            return json.loads(answer.read())["value"]

    def start(self, profile):
        args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile, "--window-size=900,700"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to start as root otherwise
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": shutil.which("chromium"), "args": args}}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]

    def s(self, path):
        return "/session/%s%s" % (self.session, path)


def main():
    lnrpc, fixture = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="lnr-browser-")
    procs = []
    try:
        for sub in ("c", "d", "home", "profile"):
            os.makedirs(os.path.join(work, sub))
        for name in os.listdir(fixture):
            shutil.copy(os.path.join(fixture, name), os.path.join(work, "d"))
        with open(os.path.join(work, "test.lnr"), "w") as f:
            f.write(SCRIPT)
        web = free_port()
        env = dict(os.environ, HOME=os.path.join(work, "home"),
                   XDG_DATA_HOME=os.path.join(work, "home"))
        pc = subprocess.Popen([lnrpc, "--headless", "--drive", "C=" + os.path.join(work, "c"),
                               "--drive", "D=" + os.path.join(work, "d"),
                               "--clock", "2026-12-20 10:00:00",
                               "--vnc-web", "127.0.0.1:%d" % web, "--script", "test.lnr"],
                              cwd=work, env=env)
        procs.append(pc)
        driver_port = free_port()
        driver = subprocess.Popen([shutil.which("chromedriver"), "--port=%d" % driver_port],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(driver)
        wd = WebDriver(driver_port)
        deadline = time.time() + 30
        while True:
            try:
                wd.call("GET", "/status")
                break
            except OSError:
                if time.time() > deadline:
                    raise SystemExit("chromedriver did not start")
                time.sleep(0.05)
        wd.start(os.path.join(work, "profile"))
        shot = os.path.join(work, "menu.png")
        while not os.path.exists(shot):
            if time.time() > deadline or pc.poll() is not None:
                raise SystemExit("the PC never showed the main menu")
            time.sleep(0.05)
        time.sleep(0.2)  # the screenshot is whole
        with open(shot, "rb") as f:
            picture = "data:image/png;base64," + base64.b64encode(f.read()).decode()
        wd.call("POST", wd.s("/url"),
                {"url": "http://127.0.0.1:%d/vnc.html?autoconnect=true&resize=off" % web})

        def look():
            return wd.call("POST", wd.s("/execute/async"), {"script": CANVAS_JS,
                                                            "args": [picture]})

        seen = None
        while time.time() < deadline:
            seen = look()
            if seen and seen["differ"] == 0:
                break
            time.sleep(0.1)
        if not seen or seen["differ"] != 0:
            raise SystemExit("the browser does not show the main menu: %r" % (seen,))
        bar = seen["tools"]
        if bar == seen["exit"]:
            raise SystemExit("the selection bar is not on the first entry: %r" % (seen,))
        canvas = wd.call("POST", wd.s("/element"), {"using": "css selector", "value": "canvas"})
        element = list(canvas.values())[0]
        wd.call("POST", wd.s("/element/%s/value" % element), {"text": "\ue015"})  # Down
        while time.time() < deadline:
            seen = look()
            if seen["exit"] == bar:
                break
            time.sleep(0.05)
        if seen["exit"] != bar:
            raise SystemExit("Down did not move the selection bar: %r" % (seen,))
        wd.call("POST", wd.s("/element/%s/value" % element), {"text": "\ue007"})  # Enter
        try:
            code = pc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise SystemExit("the PC never left for DOS")
        wd.call("DELETE", wd.s(""))
        if code != 0:
            raise SystemExit("the PC's script failed with exit code %d" % code)
        print("browser client: main menu seen, bar moved, EXIT TO DOS started")
    finally:
        for p in procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
