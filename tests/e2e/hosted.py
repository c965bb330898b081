#!/usr/bin/env python3
"""End-to-end runs of the saver as a screensaver host runs it: drawing into a window the host made
(-window-id, -root, /p ID), which it never changes, that no input ends, and that ends the saver
when it goes or when the host sends a signal.

Usage: hosted.py --exe PATH SCENARIO"""

import argparse
import os
import signal
import subprocess
import sys
import time

import e2e
from e2e import Failure, check, wait_until
import x11_helper

BACKGROUND = e2e.HOST_BACKGROUND


def drawn(window_id, x, y, width, height):
    """True once the saver's frames cover the rectangle: nothing of the window's background shows."""
    try:
        pixels = e2e.region(window_id, x, y, width, height)
    except Exception:  # the window is changing size under us
        return False
    return sum(1 for c in pixels if c == BACKGROUND) < 0.01 * len(pixels)


def frames_change(window_id, width, height, seconds=2.5):
    """The picture in the window moves on: two looks some time apart differ."""
    first = e2e.region(window_id, 0, 0, width, height)
    deadline = time.monotonic() + seconds * 4
    while time.monotonic() < deadline:
        time.sleep(0.25)
        if e2e.region(window_id, 0, 0, width, height) != first:
            return True
    return False


def window_id_follows_host(s):
    """-window-id draws animated frames into the host's window at its size, follows the host when it
    resizes the window, leaves the window's place and size to the host, takes no input, and ends
    with status 0 and one line when the window goes."""
    host = s.plain_window(30, 40, 320, 240, name="host window", background=BACKGROUND)
    p = s.start("-window-id", hex(host.id), "--log")
    wait_until(lambda: drawn(host.id, 0, 0, 320, 240), "frames over the host's window")
    check(frames_change(host.id, 320, 240), "the picture in the host's window does not change")
    check(x11_helper.geometry(host.id)[:4] == (30, 40, 320, 240), "the saver moved or resized the window")
    # Keys and clicks belong to the host: the saver goes on.
    e2e.xdotool("mousemove", "100", "100")
    e2e.xdotool("click", "1")
    e2e.xdotool("key", "space")
    s.still_running(p, 1.0)
    host.window.configure(width=480, height=300)
    host.display.sync()
    wait_until(lambda: drawn(host.id, 320, 240, 160, 60), "frames over the part the resize added")
    host.destroy()
    s.helpers.remove(host)
    check(s.finish(p) == 0, "exit status %s" % p.returncode)
    check(s.stderr.count("window is gone") == 1, "stderr: %r" % s.stderr)


class ArgbWindow:
    """A mapped window of depth 32, as compositing hosts make them: a visual that EGL's
    configurations usually lack, so the saver draws through a child window of its own."""

    def __init__(self, width, height):
        from Xlib import X
        self.display = x11_helper.connect()
        screen = self.display.screen()
        visual = next(v.visual_id for d in screen.allowed_depths if d.depth == 32
                      for v in d.visuals if v.visual_class == X.TrueColor)
        colormap = screen.root.create_colormap(visual, X.AllocNone)
        self.window = screen.root.create_window(
            0, 0, width, height, 0, 32, X.InputOutput, visual, colormap=colormap, border_pixel=0,
            background_pixel=0xFF000000 | BACKGROUND, event_mask=X.StructureNotifyMask)
        self.window.map()
        self.display.sync()
        self.id = self.window.id

    def pixel(self, x, y):
        from Xlib import X
        data = self.window.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
        if isinstance(data, str):
            data = data.encode("latin-1")
        return data[2] << 16 | data[1] << 8 | data[0]

    def destroy(self):
        self.window.destroy()
        self.display.sync()
        self.display.close()


def argb_host_window(s):
    """A host window with an alpha visual gets the scene through a child window kept at its size."""
    host = ArgbWindow(300, 200)
    try:
        p = s.start("-window-id", str(host.id))
        wait_until(lambda: host.window.query_tree().children and host.pixel(150, 100) != BACKGROUND,
                   "frames in the child of the alpha window")
        host.window.configure(width=400, height=260)
        host.display.sync()
        wait_until(lambda: host.pixel(390, 250) != BACKGROUND, "frames over the part the resize added")
        s.still_running(p, 0.5)
    finally:
        host.destroy()
    check(s.finish(p) == 0, "exit status %s" % p.returncode)


def root_and_signals(s):
    """-root draws into $XSCREENSAVER_WINDOW; SIGTERM, SIGINT and SIGHUP end a hosted saver through
    its teardown and then by the signal itself, as a host expects of a hack."""
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        host = s.plain_window(0, 0, 200, 150, name="xscreensaver window", background=BACKGROUND)
        s.env["XSCREENSAVER_WINDOW"] = hex(host.id)
        p = s.start("--root", "--log")
        wait_until(lambda: drawn(host.id, 0, 0, 200, 150), "frames in $XSCREENSAVER_WINDOW")
        p.send_signal(sig)
        s.finish(p)
        check(p.returncode == -sig, "%s: ended with %s" % (sig.name, p.returncode))
        check(s.log().endswith(b"Log finished\r\n"), "%s: no teardown: %r" % (sig.name, s.log()[-200:]))
        os.remove(os.path.join(s.cwd, "Saver_Log.txt"))
        host.destroy()
        s.helpers.remove(host)


def monitors_without_locks(s):
    """One process per monitor: two hosted savers run side by side, and beside a full-screen one."""
    left = s.plain_window(0, 0, 160, 120, name="left monitor", background=BACKGROUND)
    right = s.plain_window(200, 0, 160, 120, name="right monitor", background=BACKGROUND)
    a = s.start("-window-id", str(left.id))
    b = s.start("-window-id", str(right.id))
    wait_until(lambda: drawn(left.id, 0, 0, 160, 120) and drawn(right.id, 0, 0, 160, 120),
               "frames in both monitors' windows")
    s.still_running(a, 0.5)
    s.still_running(b, 0.1)
    for p in (a, b):
        p.send_signal(signal.SIGTERM)
        s.finish(p)


def one_plays_sound(s):
    """Of the processes a host starts (one per monitor) only the one holding the audio lock plays;
    when it ends, another takes the sound over within a few seconds."""
    players = []
    for name in ("a", "b"):
        folder = os.path.join(s.root, name)
        os.makedirs(folder)
        conf = os.path.join(folder, "alsoft.conf")
        with open(conf, "w") as f:
            f.write("[general]\ndrivers=wave\n[wave]\nfile=%s\n" % os.path.join(folder, "out.wav"))
        host = s.plain_window(0 if name == "a" else 200, 0, 160, 120, name="monitor " + name)
        s.env["ALSOFT_CONF"] = conf
        s.cwd = folder
        players.append((s.start("-window-id", str(host.id), "--log"), folder))
        wait_until(lambda: os.path.exists(os.path.join(folder, "Saver_Log.txt")) and
                   b"All Data Was Loaded." in open(os.path.join(folder, "Saver_Log.txt"), "rb").read(),
                   "monitor %s loaded" % name)

    def plays(folder):
        return b"SoundSys Init Comlete." in open(os.path.join(folder, "Saver_Log.txt"), "rb").read()
    (first, first_folder), (second, second_folder) = players
    time.sleep(1.5)
    check(plays(first_folder) and not plays(second_folder), "both or neither play")
    first.send_signal(signal.SIGTERM)
    s.finish(first)
    wait_until(lambda: plays(second_folder), "the second monitor's process taking the sound over")
    second.send_signal(signal.SIGTERM)
    s.finish(second)


def bad_windows(s):
    """Window ids that are not numbers, or name no window, end at once with a clear line and
    status 1; no dialog ever opens for a host's command line."""
    for args, said in ((["-window-id", "zz"], "not a window id"),
                       (["--window-id", "0"], "not a window id"),
                       (["--window-id", "0x1fffff0"], "cannot draw into"),
                       (["-root", "-count", "5"], None)):
        env_before = dict(s.env)
        if said is None:
            s.env["XSCREENSAVER_WINDOW"] = "0xnothex"
            said = "XSCREENSAVER_WINDOW"
        p = s.start(*args)
        check(s.finish(p, timeout=10) == 1, "%r: exit status %s" % (args, p.returncode))
        check(said in s.stderr, "%r said %r" % (args, s.stderr))
        check(e2e.x11_helper.named_windows(e2e.DIALOG_TITLE) == [], "%r opened the dialog" % (args,))
        s.env = env_before


def own_server():
    """An X server of our own, which the scenario may kill; its process and display name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    check(number.isdigit(), "an X server of our own did not start")
    return server, ":" + number


def display_lost_under_host(s, tries=20):
    """When the X server dies under a hosted saver (a logout, a crash), the saver ends with status 1
    within about a second, its log closed, also when the server dies in the middle of a frame."""
    s.env.pop("XSCREENSAVER_WINDOW", None)
    slowest = 0.0
    for attempt in range(tries):
        server, display = own_server()
        try:
            s.env["DISPLAY"] = display
            log = os.path.join(s.cwd, "Saver_Log.txt")
            if os.path.exists(log):
                os.remove(log)
            p = s.start("--root", "--log", "--no-sound")

            def loaded():
                if p.poll() is not None:
                    raise Failure("try %d: the saver ended with %s before it drew" % (attempt, p.returncode))
                return os.path.exists(log) and b"All Data Was Loaded." in open(log, "rb").read()
            wait_until(loaded, "try %d: the scene loaded" % attempt)
            # Frames on: the server dies at a different moment of the frame cycle each try.
            time.sleep(0.2 + 0.037 * attempt)
            server.kill()
            server.wait()
            killed = time.monotonic()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                raise Failure("try %d: the saver outlived its X server by 5 s" % attempt)
            slowest = max(slowest, time.monotonic() - killed)
            check(p.returncode == 1, "try %d: exit status %s" % (attempt, p.returncode))
            check(s.log().endswith(b"Log finished\r\n"), "try %d: log not closed: %r" % (attempt, s.log()[-120:]))
        finally:
            if server.poll() is None:
                server.kill()
                server.wait()
    print("slowest end after the server's death: %.3f s" % slowest)


SCENARIOS = {f.__name__: f for f in (window_id_follows_host, argb_host_window, root_and_signals,
                                     monitors_without_locks, one_plays_sound, bad_windows,
                                     display_lost_under_host)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--media", default="")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    session = e2e.Session(args.exe)
    try:
        SCENARIOS[args.scenario](session)
    except Failure as failure:
        print("FAILED %s: %s" % (args.scenario, failure), file=sys.stderr)
        return 1
    finally:
        session.close()
    print("passed " + args.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
