#!/usr/bin/env python3
"""CPU time per shown frame, hosted as XScreenSaver hosts a hack: the saver (gravemoor --root, on
mains) and XScreenSaver's GL hacks atlantis, endgame and lament, each drawing into the root window
of a 1024x768 Xvfb screen with llvmpipe on 4 threads (LP_NUM_THREADS=4, pinned with taskset to as
many cores). A shown frame is a picture that reached the window: the X server's damage reports on
the root window are counted, one per drawing request. Run in turn, after each has loaded.
  hosted_cpu_bench.py <gravemoor> [seconds per run] [cores, such as 0-3]"""
import os
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, display as xdisplay
from Xlib.ext import damage

from bench_host import cpu_seconds, end, xvfb_screen

saver_exe = sys.argv[1]
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
cores = sys.argv[3] if len(sys.argv) > 3 else "0-3"
threads = 4
width, height = 1024, 768
hacks = "/usr/libexec/xscreensaver"


class DamageCounter:
    """Counts the drawing requests that reach the root window, from a thread of its own."""

    def __init__(self, name):
        self.d = xdisplay.Display(name)
        if not self.d.has_extension("DAMAGE"):
            sys.exit("hosted_cpu_bench: the X server has no DAMAGE extension")
        self.d.damage_query_version()
        root = self.d.screen().root
        self.damage = root.damage_create(damage.DamageReportRawRectangles)
        self.d.flush()
        self.count = 0
        self.lock = threading.Lock()
        threading.Thread(target=self.run, daemon=True).start()

    def run(self):
        while True:
            try:
                e = self.d.next_event()
            except Exception:  # the server went away at the end of the run
                return
            if e.type == self.d.extension_event.DamageNotify and not (e.level & 0x80):
                with self.lock:
                    self.count += 1

    def read(self):
        with self.lock:
            return self.count


def measure(display, counter, argv, ready, env):
    p = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        ready(p)
        start_cpu, start_frames, start = cpu_seconds(p.pid), counter.read(), time.monotonic()
        time.sleep(seconds)
        used, frames, wall = cpu_seconds(p.pid) - start_cpu, counter.read() - start_frames, time.monotonic() - start
    finally:
        end(p)
    return used / wall, frames / wall, (used * 1000.0 / frames if frames else float("inf"))


def after_first_frame(p):
    for line in p.stdout:
        if line.strip() == "first-frame":
            break
    else:
        sys.exit("hosted_cpu_bench: the saver never showed its first scene frame")
    threading.Thread(target=lambda: [None for _ in p.stdout], daemon=True).start()
    time.sleep(2)


def after_start(p):
    time.sleep(3)


with xvfb_screen(width, height) as display:
    counter = DamageCounter(display)
    pin = ["taskset", "-c", cores]
    with tempfile.TemporaryDirectory(prefix="gravemoor-hosted-") as root:
        run = os.path.join(root, "run")
        os.mkdir(run, 0o700)
        env = dict(os.environ, DISPLAY=display, LP_NUM_THREADS=str(threads), XDG_RUNTIME_DIR=run,
                   XDG_CONFIG_HOME=os.path.join(root, "config"), XDG_CACHE_HOME=os.path.join(root, "cache"),
                   ALSOFT_DRIVERS="null", HOME=root)
        env.pop("WAYLAND_DISPLAY", None)
        programs = [("gravemoor", pin + [saver_exe, "--root", "--mains", "--no-upower", "--stamp", "--seed", "7"], after_first_frame)]
        for hack in ("atlantis", "endgame", "lament"):
            programs.append((hack, pin + [os.path.join(hacks, hack), "-root"], after_start))
        print(f"Hosted in the root window of a {width}x{height} Xvfb screen, llvmpipe on {threads} threads "
              f"(cores {cores}), {seconds:.0f} s each:")
        for name, argv, ready in programs:
            if not os.access(argv[3], os.X_OK):
                print(f"  {name:10} not installed ({argv[3]})")
                continue
            cpu, fps, per_frame = measure(display, counter, argv, ready, env)
            print(f"  {name:10} {per_frame:6.1f} ms of CPU per shown frame   ({cpu:4.2f} CPU-s/s, {fps:5.1f} frames/s)")
