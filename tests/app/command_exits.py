#!/usr/bin/env python3
"""The commands a Linux user types: what each prints and the status it ends with, without a display
(a run that went on to a dialog or a full-screen saver would end otherwise)."""
import os
import subprocess
import sys
import shutil
import tempfile

exe = sys.argv[1]
failures = []
scratch = tempfile.mkdtemp(prefix="gravemoor-cmd-")


def run(*args, home=None):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["HOME"] = home or scratch
    return subprocess.run([exe, *args], capture_output=True, text=True, env=env, timeout=30)


def check(what, ok, result):
    if not ok:
        failures.append(f"{what}: status {result.returncode}\nstdout: {result.stdout}\nstderr: {result.stderr}")


for args in (["--help"], ["-h"], ["-help"], ["-root", "--help"], ["/s", "-h"]):
    r = run(*args)
    out = r.stdout
    check(f"{args}: help, modes first", r.returncode == 0 and out.startswith("Usage: gravemoor")
          and out.index("/p ID") < out.index("-window-id") < out.index("--record"), r)

r = run("--version")
check("--version", r.returncode == 0 and r.stdout.strip().startswith("gravemoor ") and not r.stderr, r)

for args in (["--frobnicate"], ["/s", "--fps-please"], ["-root", "--no-such"], ["--config", "--nope=1"]):
    r = run(*args)
    lines = r.stderr.splitlines()
    check(f"{args}: unknown -- switch is status 2 with one line", r.returncode == 2 and len(lines) == 1
          and args[-1] in lines[0] and "--help" in lines[0] and not r.stdout, r)

# The list commands leave a HOME without ~/.xscreensaver alone when they have nothing to do.
home = os.path.join(scratch, "home")
os.mkdir(home)
r = run("--remove-from-xscreensaver", home=home)
check("remove with no file", r.returncode == 0 and "nothing changed" in r.stdout
      and not os.path.exists(os.path.join(home, ".xscreensaver")), r)
if os.path.exists("/etc/X11/app-defaults/XScreenSaver"):
    r = run("--add-to-xscreensaver", home=home)
    check("add", r.returncode == 0 and "gravemoor --root" in open(os.path.join(home, ".xscreensaver")).read(), r)

shutil.rmtree(scratch)
for f in failures:
    print("FAILED", f)
sys.exit(1 if failures else 0)
