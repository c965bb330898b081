#!/usr/bin/env python3
"""Start-up in a window as a user sees it: from exec to the saver's loading screen and to its first
scene frame (gravemoor --root --stamp in a 1024x768 Xvfb screen, each stamped after its swap), set
against the first frame of bench_bare_start in a window of the same size on the same display. The
two run in turns, pinned to the same cores with taskset and with LP_NUM_THREADS (llvmpipe's
threads) to match, on 2 and then on 4 cores; medians of the pairs.
  window_startup_bench.py <gravemoor> <bench_bare_start> [pairs] [core lists, such as 0-1 0-3]"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from bench_host import end, xvfb_screen

saver_exe, bare_exe = sys.argv[1], sys.argv[2]
pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
core_lists = sys.argv[4:] or ["0-1", "0-3"]
width, height = 1024, 768


def core_count(cores):
    n = 0
    for part in cores.split(","):
        first, _, last = part.partition("-")
        n += int(last or first) - int(first) + 1
    return n


def stamps(argv, env, wanted):
    """Milliseconds from the spawn to each of the `wanted` lines, in order; the process is ended
    after the last."""
    start = time.monotonic()
    p = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    seen = {}
    try:
        for line in p.stdout:
            line = line.strip()
            if line in wanted and line not in seen:
                seen[line] = (time.monotonic() - start) * 1000.0
                if len(seen) == len(wanted):
                    break
    finally:
        end(p)
    missing = [w for w in wanted if w not in seen]
    if missing:
        sys.exit(f"window_startup_bench: {argv[-1] if len(argv) > 1 else argv[0]} never printed {missing}")
    return [seen[w] for w in wanted]


with xvfb_screen(width, height) as display:
    print(f"Start-up in a {width}x{height} window (Xvfb, llvmpipe), {pairs} interleaved pairs, medians:")
    for cores in core_lists:
        n = core_count(cores)
        with tempfile.TemporaryDirectory(prefix="gravemoor-window-start-") as root:
            run = os.path.join(root, "run")
            os.mkdir(run, 0o700)
            env = dict(os.environ, DISPLAY=display, LP_NUM_THREADS=str(n), XDG_RUNTIME_DIR=run,
                       XDG_CONFIG_HOME=os.path.join(root, "config"), XDG_CACHE_HOME=os.path.join(root, "cache"),
                       ALSOFT_DRIVERS="null")
            env.pop("WAYLAND_DISPLAY", None)
            pin = ["taskset", "-c", cores]
            saver = pin + [saver_exe, "--root", "--mains", "--no-upower", "--stamp"]
            bare = pin + [bare_exe, f"{width}x{height}"]
            loading, first, bare_ms = [], [], []
            for _ in range(pairs):
                l, f = stamps(saver, env, ["loading-frame", "first-frame"])
                (b,) = stamps(bare, env, ["first-frame"])
                loading.append(l)
                first.append(f)
                bare_ms.append(b)
        l, f, b = statistics.median(loading), statistics.median(first), statistics.median(bare_ms)
        # Each pair's own ratios: their range says how far the machine's load moved the medians.
        first_ratios = sorted(x / y for x, y in zip(first, bare_ms))
        loading_ratios = sorted(x / y for x, y in zip(loading, bare_ms))
        print(f"  {n} cores ({cores}): first scene frame {f / b:5.2f}x the bare frame, loading screen "
              f"{l / b:5.2f}x   (scene {f:6.0f} ms, loading {l:5.0f} ms, bare {b:5.0f} ms)")
        print(f"      pairs' ratios: first scene frame {first_ratios[0]:.2f}-{first_ratios[-1]:.2f}x, "
              f"loading screen {loading_ratios[0]:.2f}-{loading_ratios[-1]:.2f}x; bare {min(bare_ms):.0f}-"
              f"{max(bare_ms):.0f} ms")
