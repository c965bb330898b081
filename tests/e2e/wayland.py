#!/usr/bin/env python3
"""End-to-end runs of the saver under a real Wayland compositor: a headless sway with no X server
(and no XWayland), as a wlroots locker or a sway session runs it. --layer-shell draws on a layer
surface over the whole output, /s through SDL's Wayland driver; grim's screenshots show what the
compositor shows. Run as root, sway and every client run as the unprivileged user "nobody", since
sway refuses root, with a 0700 runtime folder of that user that also holds a copy of the saver.

Usage: wayland.py --exe PATH SCENARIO
Exit status 77 (skipped) only where sway or grim is not installed."""

import argparse
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from e2e import Failure, check, wait_until

SKIPPED = 77
WAIT = 30.0
WIDTH, HEIGHT = 800, 600


class Sway:
    """A headless sway of its own, with `outputs` outputs of 800 x 600 pixels at `scale`, side by
    side."""

    def __init__(self, exe, scale, outputs=1):
        self.user = None
        if os.geteuid() == 0:
            self.user = pwd.getpwnam("nobody")
        self.runtime = tempfile.mkdtemp(prefix="gravemoor-wayland-")
        # The saver carries its media inside: a copy in the runtime folder runs wherever the build
        # folder is and whoever may read it.
        self.exe = os.path.join(self.runtime, "gravemoor")
        shutil.copy(exe, self.exe)
        if self.user is not None:
            os.chown(self.runtime, self.user.pw_uid, self.user.pw_gid)
            os.chown(self.exe, self.user.pw_uid, self.user.pw_gid)
        os.chmod(self.runtime, 0o700)
        config = os.path.join(self.runtime, "sway.config")
        with open(config, "w") as f:
            f.write("xwayland disable\n")
            for i in range(outputs):
                f.write("output HEADLESS-%d resolution %dx%d scale %d position %d 0\n" %
                        (i + 1, WIDTH, HEIGHT, scale, i * WIDTH // scale))
        os.chmod(config, 0o644)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.runtime,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.runtime, "config"),
            "WLR_BACKENDS": "headless",
            "WLR_HEADLESS_OUTPUTS": str(outputs),
            "WLR_RENDERER": "pixman",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "LIBGL_ALWAYS_SOFTWARE": "1",
        }
        self.sway_log = open(os.path.join(self.runtime, "sway.log"), "wb")
        self.sway = self.spawn(["sway", "-c", config], stdout=self.sway_log, stderr=subprocess.STDOUT)
        socket = wait_until(self.wayland_socket, "sway's Wayland socket")
        self.env["WAYLAND_DISPLAY"] = socket
        self.env["SWAYSOCK"] = wait_until(self.ipc_socket, "sway's IPC socket")
        self.procs = []

    def wayland_socket(self):
        check(self.sway.poll() is None, "sway ended: %r" % self.sway_text()[-600:])
        names = [n for n in os.listdir(self.runtime) if n.startswith("wayland-") and not n.endswith(".lock")]
        return names[0] if names else None

    def ipc_socket(self):
        names = [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.")]
        return os.path.join(self.runtime, names[0]) if names else None

    def sway_text(self):
        self.sway_log.flush()
        with open(os.path.join(self.runtime, "sway.log"), "rb") as f:
            return f.read()

    def as_user(self):
        if self.user is None:
            return {}
        return {"user": self.user.pw_uid, "group": self.user.pw_gid, "extra_groups": []}

    def spawn(self, args, cwd=None, env=None, **kwargs):
        return subprocess.Popen(args, env=env or self.env, cwd=cwd or self.runtime, **self.as_user(), **kwargs)

    def folder(self, name):
        """A working folder of the runtime folder's owner, for one saver's log."""
        path = os.path.join(self.runtime, name)
        os.makedirs(path)
        if self.user is not None:
            os.chown(path, self.user.pw_uid, self.user.pw_gid)
        return path

    def start(self, *args, cwd=None, env=None):
        err = open(os.path.join(self.runtime, "stderr-%d.txt" % len(self.procs)), "wb")
        p = self.spawn([self.exe] + list(args), cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=err)
        p.stderr_path = err.name
        self.procs.append(p)
        return p

    def stderr(self, p):
        with open(p.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def log(self, folder=None):
        path = os.path.join(folder or self.runtime, "Saver_Log.txt")
        return open(path, "rb").read() if os.path.exists(path) else b""

    def forget_log(self):
        path = os.path.join(self.runtime, "Saver_Log.txt")
        if os.path.exists(path):
            os.remove(path)

    def screenshot(self, name, output=None):
        """An output (the only one unless named) as the compositor shows it, in pixels: (width,
        height, rgb bytes)."""
        path = os.path.join(self.runtime, name + ".png")
        subprocess.run(["grim"] + (["-o", output] if output else []) + [path], env=self.env, check=True, cwd=self.runtime, **self.as_user())
        keep = os.environ.get("GRAVEMOOR_E2E_SHOTS")
        if keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(path, os.path.join(keep, name + ".png"))
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, check=True).stdout
        width, height = (int(v) for v in size.split())
        rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        return width, height, rgb

    def swaymsg(self, *args):
        return subprocess.run(["swaymsg"] + list(args), env=self.env, capture_output=True, **self.as_user())

    def finish(self, p, timeout=WAIT):
        try:
            return p.wait(timeout)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
            raise Failure("the saver did not end within %.0f s: %s" % (timeout, self.stderr(p)))

    def close(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        if self.sway.poll() is None:
            self.sway.terminate()
            try:
                self.sway.wait(10)
            except subprocess.TimeoutExpired:
                self.sway.kill()
                self.sway.wait()
        self.sway_log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


def cells(shot, across=4, down=4):
    """The mean colour of each cell of a grid over the picture."""
    width, height, rgb = shot
    out = []
    for cy in range(down):
        for cx in range(across):
            total = [0, 0, 0]
            count = 0
            for y in range(cy * height // down, (cy + 1) * height // down, 4):
                row = y * width * 3
                for x in range(cx * width // across, (cx + 1) * width // across, 4):
                    i = row + x * 3
                    total[0] += rgb[i]
                    total[1] += rgb[i + 1]
                    total[2] += rgb[i + 2]
                    count += 1
            out.append(tuple(t / count for t in total))
    return out


def covers(shot, empty, size=(WIDTH, HEIGHT)):
    """The scene covers the output at its pixel size: the compositor's bare background (one colour,
    that of the empty desktop) shows nowhere, and the picture is no single colour either."""
    check(shot[:2] == size, "the screenshot is %dx%d, not the output's %dx%d" % (shot[0], shot[1], *size))
    width, height, rgb = shot
    bare = empty[2][0:3]
    samples = [rgb[i:i + 3] for i in range(0, width * height * 3, 3 * 7)]
    return sum(1 for p in samples if p == bare) < 0.05 * len(samples) and len(set(cells(shot, 8, 8))) > 16


def differing_fraction(a, b):
    """The fraction of pixels, sampled on a grid, that differ between two pictures of one size."""
    width, height, _ = a
    differ = total = 0
    for y in range(0, height, 3):
        for x in range(0, width, 3):
            i = (y * width + x) * 3
            total += 1
            differ += a[2][i:i + 3] != b[2][i:i + 3]
    return differ / total


def sharpness(shot):
    """How much neighbouring pixels differ inside 2 x 2 blocks, against across their edges: about 1
    for a picture drawn at the output's pixels; 0 for one drawn at half of them and doubled, about
    0.75 for one drawn at half of them and enlarged smoothly."""
    width, height, rgb = shot
    inside = across = 0
    for y in range(0, height, 2):
        row = y * width * 3
        for x in range(0, width - 2, 2):
            i = row + x * 3
            inside += sum(abs(rgb[i + k] - rgb[i + 3 + k]) for k in range(3))
            across += sum(abs(rgb[i + 3 + k] - rgb[i + 6 + k]) for k in range(3))
    return inside / across if across else 0.0


def moves(sway, first_name, output=None):
    first = sway.screenshot(first_name, output)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        time.sleep(0.5)
        later = sway.screenshot(first_name + "-later", output)
        if later[2] != first[2]:
            return True
    return False


def draws_and_moves(sway, empty, name, scale, output=None, folder=None, size=(WIDTH, HEIGHT)):
    # The scene itself, not the loading screen before it.
    wait_until(lambda: b"All Data Was Loaded." in sway.log(folder), "the scene's set-up in the log")
    loading = sway.screenshot(name + "-loaded", output)
    wait_until(lambda: sway.screenshot(name + "-loaded", output)[2] != loading[2], "a frame after the set-up")
    wait_until(lambda: covers(sway.screenshot(name, output), empty, size), "the scene over the whole output")
    check(moves(sway, name, output), "the picture on the output does not change")
    if scale > 1:
        ratio = sharpness(sway.screenshot(name + "-sharp"))
        print("%s: sharpness %.2f at scale %d" % (name, ratio, scale))
        check(ratio > 0.9, "drawn at fewer pixels than the output has (sharpness %.2f)" % ratio)


def ends_with_teardown(sway, p, status, why):
    got = sway.finish(p)
    check(got == status, "%s: ended with %s, not %s: %s" % (why, got, status, sway.stderr(p)))
    log = sway.log()
    check(log.endswith(b"Log finished\r\n"), "%s: no teardown in the log: %r" % (why, log[-200:]))


def layer_shell_run(sway, scale):
    empty = sway.screenshot("empty")
    # Ended by SIGTERM, as hosts end their hacks: the teardown, then death by that signal.
    p = sway.start("--layer-shell", "--no-sound", "--log")
    draws_and_moves(sway, empty, "layer-shell", scale)
    if scale == 1:
        # The output's scale changes under the running saver: a configure event with the new size,
        # and buffers at the output's pixels again.
        check(sway.swaymsg("output", "HEADLESS-1", "scale", "2").returncode == 0, "swaymsg cannot rescale")
        time.sleep(0.5)
        draws_and_moves(sway, empty, "layer-shell-rescaled", 2)
        sway.swaymsg("output", "HEADLESS-1", "scale", "1")
        # And its mode: the surface and the buffers follow to the new size.
        check(sway.swaymsg("output", "HEADLESS-1", "resolution", "640x480").returncode == 0,
              "swaymsg cannot change the mode")
        time.sleep(0.5)
        draws_and_moves(sway, empty, "layer-shell-resized", 1, size=(640, 480))
        sway.swaymsg("output", "HEADLESS-1", "resolution", "%dx%d" % (WIDTH, HEIGHT))
    p.send_signal(signal.SIGTERM)
    ends_with_teardown(sway, p, -signal.SIGTERM, "SIGTERM")
    check(differing_fraction(sway.screenshot("after-sigterm"), empty) < 0.01, "the surface stayed after the saver")

    # An output that is not there is refused with one line.
    sway.forget_log()
    p = sway.start("--layer-shell", "--output", "NOWHERE-9", "--no-sound")
    check(sway.finish(p) == 1, "an unknown output: ended with %s" % p.returncode)
    check("no output named NOWHERE-9" in sway.stderr(p), "unknown output: %r" % sway.stderr(p))

    # On the named output, on the overlay layer, ended by the compositor's exit.
    p = sway.start("--layer-shell", "--output", "HEADLESS-1", "--layer", "overlay", "--no-sound", "--log")
    draws_and_moves(sway, empty, "overlay", scale)
    sway.swaymsg("exit")
    ends_with_teardown(sway, p, 0, "the compositor's exit")
    check("Wayland compositor is gone" in sway.stderr(p) or "closed the layer surface" in sway.stderr(p),
          "no word on why it ended: %r" % sway.stderr(p))


def saver_run(sway, scale):
    """/s with no X display: SDL's Wayland driver, full screen at the output's pixels, ended by
    SIGTERM and by a key with its teardown and status 0 (no crash after it); /t as well."""
    empty = sway.screenshot("empty")
    p = sway.start("/s", "--log")
    draws_and_moves(sway, empty, "saver", scale)
    p.send_signal(signal.SIGTERM)
    ends_with_teardown(sway, p, 0, "SIGTERM of /s")

    # A key ends it as it ends the saver everywhere (a virtual keyboard: the headless output has
    # no devices of its own).
    if shutil.which("wtype") is not None:
        sway.forget_log()
        p = sway.start("/s", "--log")
        wait_until(lambda: b"All Data Was Loaded." in sway.log(), "the scene's set-up in the log")
        # Each wtype is a keyboard of its own that comes and goes: the key counts only once the
        # saver has taken that keyboard, which a busy machine may not manage in the second
        # given, so it is pressed again until the saver ends.
        deadline = time.monotonic() + WAIT
        while p.poll() is None and time.monotonic() < deadline:
            sway.spawn(["wtype", "-s", "1000", "-k", "space"]).wait(15)
            time.sleep(0.5)
        ends_with_teardown(sway, p, 0, "a key under /s")
    else:
        print("the key is not tried: wtype is not installed")

    # /t, the saver in a window of its own, ends by SIGTERM as cleanly.
    sway.forget_log()
    p = sway.start("/t", "--log")
    wait_until(lambda: b"All Data Was Loaded." in sway.log(), "the windowed saver's set-up in the log")
    p.send_signal(signal.SIGTERM)
    ends_with_teardown(sway, p, 0, "SIGTERM of /t")


def one_per_output(sway):
    """A locker's way: one process per output, each on its own, neither taking an instance lock;
    only the one holding the audio lock plays, and when it ends the other takes the sound over."""
    empty = sway.screenshot("empty-2", "HEADLESS-2")
    players = []
    for output in ("HEADLESS-1", "HEADLESS-2"):
        folder = sway.folder(output)
        conf = os.path.join(folder, "alsoft.conf")
        with open(conf, "w") as f:
            f.write("[general]\ndrivers=wave\n[wave]\nfile=%s\n" % os.path.join(folder, "out.wav"))
        env = dict(sway.env, ALSOFT_CONF=conf)
        players.append((sway.start("--layer-shell", "--output", output, "--log", cwd=folder, env=env), folder))
    for (p, folder), output in zip(players, ("HEADLESS-1", "HEADLESS-2")):
        draws_and_moves(sway, empty, output, 1, output, folder)

    def plays(folder):
        return b"SoundSys Init Comlete." in sway.log(folder)
    (first, first_folder), (second, second_folder) = players
    wait_until(lambda: plays(first_folder) or plays(second_folder), "one of them playing")
    time.sleep(1.5)
    check(plays(first_folder) != plays(second_folder), "both play")
    player, other_folder = (first, second_folder) if plays(first_folder) else (second, first_folder)
    player.send_signal(signal.SIGTERM)
    sway.finish(player)
    wait_until(lambda: plays(other_folder), "the other output's process taking the sound over")
    for p, folder in players:
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
        check(sway.finish(p) == -signal.SIGTERM, "ended with %s: %s" % (p.returncode, sway.stderr(p)))
        check(sway.log(folder).endswith(b"Log finished\r\n"), "no teardown in %s's log" % folder)


def two_outputs(exe):
    sway = Sway(exe, 1, outputs=2)
    try:
        one_per_output(sway)
    finally:
        sway.close()


def layer_shell(exe):
    sway = Sway(exe, 1)
    try:
        layer_shell_run(sway, 1)
    finally:
        sway.close()


def scale_two(exe):
    sway = Sway(exe, 2)
    try:
        saver_run(sway, 2)
        sway.forget_log()
        layer_shell_run(sway, 2)
    finally:
        sway.close()


def saver_full_screen(exe):
    sway = Sway(exe, 1)
    try:
        saver_run(sway, 1)
    finally:
        sway.close()


SCENARIOS = {"layer_shell": layer_shell, "scale_two": scale_two, "saver_full_screen": saver_full_screen,
             "two_outputs": two_outputs}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    for tool in ("sway", "grim", "swaymsg"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed (Debian: apt-get install sway grim)" % tool)
            return SKIPPED
    exe = os.path.abspath(args.exe)
    try:
        SCENARIOS[args.scenario](exe)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
