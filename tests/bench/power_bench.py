#!/usr/bin/env python3
"""CPU time per second of the real saver under Xvfb, on mains and on battery: hosted in the root
window (-root, 30 frames a second on mains, 15 on battery) and in a window of its own (/t, as fast
as the display takes frames on mains, 30 a second on battery). The battery is a fake power-supply
folder; UPower is not asked.
  power_bench.py <gravemoor executable> [seconds per run]"""
import os
import subprocess
import sys
import tempfile
import time

from bench_host import cpu_seconds, end, xvfb_screen

exe = sys.argv[1]
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0


def supplies(root, on_battery):
    for name, attributes in (("AC", {"type": "Mains", "online": "0" if on_battery else "1"}),
                             ("BAT0", {"type": "Battery", "scope": "System",
                                       "status": "Discharging" if on_battery else "Charging"})):
        os.makedirs(os.path.join(root, name))
        for key, value in attributes.items():
            with open(os.path.join(root, name, key), "w") as f:
                f.write(value + "\n")


def measure(display, args, on_battery):
    with tempfile.TemporaryDirectory(prefix="gravemoor-power-") as root:
        folder = os.path.join(root, "power_supply")
        supplies(folder, on_battery)
        run = os.path.join(root, "run")
        os.mkdir(run, 0o700)
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=run, XDG_CONFIG_HOME=root, ALSOFT_DRIVERS="null")
        p = subprocess.Popen([exe, *args, "--no-upower", "--power-supply", folder], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(4)  # past the loading
        start_cpu, start = cpu_seconds(p.pid), time.monotonic()
        time.sleep(seconds)
        used = cpu_seconds(p.pid) - start_cpu
        wall = time.monotonic() - start
        end(p)
        return used / wall


with xvfb_screen(800, 600) as display:
    print(f"CPU seconds per second, {seconds:.0f} s a run, 800x600 under Xvfb (llvmpipe):")
    for label, args in (("hosted (-root)", ["-root"]), ("own window (/t)", ["/t"])):
        mains = measure(display, args, False)
        battery = measure(display, args, True)
        print(f"  {label:18} mains {mains:5.2f}   battery {battery:5.2f}   ({battery / mains * 100:.0f}% of mains)")
