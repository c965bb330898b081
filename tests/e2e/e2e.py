#!/usr/bin/env python3
"""End-to-end runs of the real saver under Xvfb, driven with xdotool and x11_helper.

Usage: e2e.py --exe PATH [--media DIR] SCENARIO

Every run gets a private working folder (where logs land), runtime folder (the instance locks)
and settings folder, so runs never touch the user's files or each other. Processes started here
are ended when the scenario ends, however it ends."""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The display is up once this runs: tell the wrapper not to start another one.
if os.environ.get("GRAVEMOOR_E2E_STARTED"):
    open(os.environ["GRAVEMOOR_E2E_STARTED"], "w").close()

import x11_helper  # noqa: E402 (needs the display check above first)

TITLE = "Gravemoor 3D Screensaver"
# The device layer's log lines: the enumeration, then the device with its loading screen.
ENUMERATED = b"\xd1reate D3D complete\r\nEnumerate Device List complete\r\n"
DEVICE_MADE = (b"Create D3D_Device Complete\r\nInit D3D_Device Complete\r\n"
               b"Load Not_table_alpha texture complete\r\nLoad Loading Texture complete.\r\n"
               b"Draw Loading Screen complete.\r\nUnload Loading Data complete.\r\n"
               b"Load Digit textures complete\r\n")
DIALOG_TITLE = "Gravemoor 3D Screensaver Configuration"
SETTINGS_KEY = "[HKEY_CURRENT_USER\\Software\\Velkaro Studio\\Gravemoor 3D Screensaver]"
# The background of windows handed to the saver: a colour no frame of the scene has, so that the
# saver's frames are told from the window's own background.
HOST_BACKGROUND = 0xFF00FF
WAIT = 30.0  # generous: CI machines may be slow and busy


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, what, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise Failure("timed out waiting for " + what)


class Session:
    def __init__(self, exe):
        self.exe = exe
        self.root = tempfile.mkdtemp(prefix="gravemoor-e2e-")
        self.cwd = os.path.join(self.root, "work")
        self.config = os.path.join(self.root, "config")
        self.runtime = os.path.join(self.root, "run")
        for d in (self.cwd, self.config, self.runtime):
            os.makedirs(d, mode=0o700)
        self.env = dict(os.environ, XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=self.runtime)
        self.env.pop("SDL_VIDEODRIVER", None)
        # The dialog these scenarios drive is the English one, whatever the machine's locale (the
        # German one is driven by tests/ui/config_dialog_e2e.sh).
        for key in ("LC_ALL", "LC_MESSAGES"):
            self.env.pop(key, None)
        self.env["LANG"] = "C.UTF-8"
        self.processes = []
        self.helpers = []

    def start(self, *args):
        p = subprocess.Popen([self.exe, *args], cwd=self.cwd, env=self.env, start_new_session=True,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.processes.append(p)
        return p

    def finish(self, p, timeout=WAIT):
        """The exit status of `p`, which must end by itself within the timeout."""
        try:
            p.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the saver did not end: " + " ".join(p.args))
        self.stderr = p.stderr.read()
        return p.returncode

    def still_running(self, p, seconds):
        try:
            p.wait(seconds)
            raise Failure("the saver ended early with %d: %s" % (p.returncode, p.stderr.read()))
        except subprocess.TimeoutExpired:
            pass

    def settings(self, values):
        folder = os.path.join(self.config, "gravemoor")
        os.makedirs(folder, exist_ok=True)
        lines = "".join('"%s"=dword:%08x\n' % (k, v) for k, v in values.items())
        with open(os.path.join(folder, "registry.reg"), "w") as f:
            f.write("REGEDIT4\n\n" + SETTINGS_KEY + "\n" + lines)

    def settings_path(self):
        return os.path.join(self.config, "gravemoor", "registry.reg")

    def log(self, name="Saver_Log.txt"):
        with open(os.path.join(self.cwd, name), "rb") as f:
            return f.read()

    def plain_window(self, *geometry, name="e2e helper", background=None):
        w = x11_helper.PlainWindow(*geometry, name=name, background=background)
        self.helpers.append(w)
        return w

    def close(self):
        for p in self.processes:
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.wait()
            for stream in (p.stdout, p.stderr):
                if stream:
                    stream.close()
        for w in self.helpers:
            w.destroy()
        shutil.rmtree(self.root, ignore_errors=True)


def saver_windows():
    return x11_helper.named_windows(TITLE)


def window_of(session, p):
    """The first saver window, once the saver has made it."""
    def found():
        if p.poll() is not None:
            raise Failure("the saver ended before showing a window: %s" % p.stderr.read())
        return saver_windows()
    return wait_until(found, "the saver's window")[0]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=WAIT)


def cancel_dialog(s, p):
    """Escape on the configuration dialog, once it shows; it must end then."""
    def found():
        if p.poll() is not None:
            raise Failure("the dialog ended before showing: %s" % p.stderr.read())
        return x11_helper.named_windows(DIALOG_TITLE)
    x11_helper.focus_window(wait_until(found, "the configuration dialog")[0])
    xdotool("key", "Escape")
    check(s.finish(p) == 0, "the dialog ended with %s" % p.returncode)


def full_screen_key(s):
    """/s covers the screen and a key press ends it with status 0."""
    p = s.start("/s", "--log")
    w = window_of(s, p)
    x, y, width, height, viewable = x11_helper.geometry(w)
    check((x, y, width, height) == (0, 0, 1024, 768), "not full screen: %r" % ((x, y, width, height),))
    check(viewable, "the window is not shown")
    s.still_running(p, 0.5)
    xdotool("mousemove", "512", "384")
    xdotool("key", "space")
    check(s.finish(p) == 0, "exit status %s" % p.returncode)
    check(s.log().endswith(b"\r\n\r\nLog finished\r\n"), "log: %r" % s.log())


def test_window(s):
    """/t survives keys and clicks and ends when its window is asked to close."""
    p = s.start("/t", "--log")
    w = window_of(s, p)
    x, y, width, height, _ = x11_helper.geometry(w)
    check((x, y, width, height) == (50, 50, 600, 400), "test window at %r" % ((x, y, width, height),))
    xdotool("mousemove", "300", "250")
    xdotool("key", "space", "Escape", "a")
    for button in ("1", "3", "2"):
        xdotool("click", button)
    s.still_running(p, 1.0)
    x11_helper.send_delete_window(w)
    check(s.finish(p) == 0, "exit status %s" % p.returncode)
    check(s.log().endswith(b"All Data Was Loaded.\r\n\r\nLog finished\r\n"), "log: %r" % s.log())


def second_instance(s):
    """While a saver runs, a second /s, a /t and a /c end at once without a window; a preview pane
    (/p) still shows the scene, as it takes no lock."""
    first = s.start("/s")
    window_of(s, first)
    parent = s.plain_window(10, 10, 160, 120, background=HOST_BACKGROUND)
    for args in (["/s"], ["/t"], ["/c"], []):
        started = time.monotonic()
        p = s.start(*args)
        check(s.finish(p, timeout=10) == 0, "%r ended with %s" % (args, p.returncode))
        check("configuration dialog" not in s.stderr, "%r went on: %s" % (args, s.stderr))
        check(time.monotonic() - started < 10, "%r took too long" % (args,))
        check(len(saver_windows()) == 1, "%r made a window" % (args,))
        check(parent.children() == [], "%r drew a preview" % (args,))
    preview = s.start("/p", str(parent.id))
    wait_until(lambda: HOST_BACKGROUND not in x11_helper.pixels(parent.id, [(80, 60), (5, 5)]),
               "the preview drawn beside the running saver")
    parent.destroy()
    s.helpers.remove(parent)
    check(s.finish(preview) == 0, "the preview ended with %s" % preview.returncode)
    # An offscreen recording shows nothing: it runs beside the saver.
    out = os.path.join(s.root, "frames")
    p = s.start("--record", out, "--frames", "2", "--size", "160x120")
    check(s.finish(p) == 0, "the recording ended with %s: %s" % (p.returncode, s.stderr))
    check(len([n for n in os.listdir(out) if n.startswith("frame_")]) == 2, "frames: %r" % os.listdir(out))
    check(first.poll() is None, "the first saver ended")
    xdotool("mousemove", "500", "400")
    xdotool("key", "Return")
    check(s.finish(first) == 0, "first saver exit status")


def wiggle(count, start=0, pause=0.0):
    for i in range(start, start + count):
        xdotool("mousemove", str(200 + (i % 2) * 37 + i), str(300 + (i % 3) * 11))
        time.sleep(pause)


def mouse_move_on(s):
    """With ExitOnMouseMove on, some thirty moves are allowed and then the saver ends."""
    s.settings({"ExitOnMouseMove": 2})
    p = s.start("/s", "--log")
    window_of(s, p)
    # Moves that wait together are one move, also all those made while the scene loads: these
    # come after loading and far enough apart to be seen one by one even where a frame of the
    # scene takes a good part of a second (two slow cores).
    wait_until(lambda: b"All Data Was Loaded." in s.log(), "the end of loading", timeout=WAIT * 3)
    wiggle(10, pause=0.35)
    s.still_running(p, 0.3)
    wiggle(40, 10, pause=0.35)
    check(s.finish(p) == 0, "exit status %s" % p.returncode)


def mouse_move_off(s):
    """With ExitOnMouseMove off (the default), moving never ends the saver; a key does."""
    p = s.start("/s")
    window_of(s, p)
    wiggle(60)
    s.still_running(p, 0.5)
    xdotool("key", "x")
    check(s.finish(p) == 0, "exit status %s" % p.returncode)


def sigterm(s):
    """SIGTERM ends every windowed mode through the teardown."""
    for mode in ("/s", "/t"):
        p = s.start(mode, "--log")
        window_of(s, p)
        s.still_running(p, 0.3)
        os.kill(p.pid, signal.SIGTERM)
        check(s.finish(p) == 0, "%s exit status %s" % (mode, p.returncode))
        expected = (b"Log started\r\n" + ENUMERATED + b"Create Saver Window complete\r\n" + DEVICE_MADE +
                    b"SoundSys Init Comlete.\r\nAll Data Was Loaded.\r\n"
                    b"\r\nLog finished\r\n")
        check(s.log() == expected, "%s log: %r" % (mode, s.log()))
        wait_until(lambda: not saver_windows(), "the windows to go")


def hangup(s):
    """SIGHUP ends the saver as SIGTERM does, through the teardown."""
    p = s.start("/s", "--log")
    window_of(s, p)
    s.still_running(p, 0.3)
    os.kill(p.pid, signal.SIGHUP)
    check(s.finish(p) == 0, "exit status %s" % p.returncode)
    check(s.log().endswith(b"All Data Was Loaded.\r\n\r\nLog finished\r\n"), "log: %r" % s.log())


def held_modifier(s):
    """A modifier still held from the shortcut that started the saver is no key press."""
    xdotool("keydown", "Control_L")
    try:
        p = s.start("/s")
        x11_helper.focus_window(window_of(s, p))
        s.still_running(p, 1.5)
    finally:
        xdotool("keyup", "Control_L")
    s.still_running(p, 0.3)
    xdotool("key", "space")
    check(s.finish(p) == 0, "exit status %s" % p.returncode)


def dialog_window(s, p):
    def found():
        if p.poll() is not None:
            raise Failure("the dialog ended before showing: %s" % p.stderr.read())
        return x11_helper.named_windows(DIALOG_TITLE)
    return wait_until(found, "the configuration dialog")[0]


def dialog_sigterm(s):
    """SIGTERM and SIGINT end an open configuration dialog as Cancel does."""
    for sig in (signal.SIGTERM, signal.SIGINT):
        p = s.start("/c")
        dialog_window(s, p)
        os.kill(p.pid, sig)
        check(s.finish(p, timeout=10) == 0, "exit status %s after %s" % (p.returncode, sig))
        check(not os.path.exists(s.settings_path()), "the settings were written")


def dialog_ok(s, p):
    """Presses OK with Return. A dialog that has only just mapped may not take the key yet on a busy
    machine: Return again until the dialog is gone, a message box stands over it or the process ended."""
    window = dialog_window(s, p)
    for _ in range(6):
        x11_helper.focus_window(window)
        xdotool("key", "Return")
        deadline = time.monotonic() + 3.0
        while time.monotonic() < deadline:
            if (p.poll() is not None or x11_helper.named_windows("Error!")
                    or window not in x11_helper.named_windows(DIALOG_TITLE)):
                return
            time.sleep(0.05)
    raise Failure("the dialog did not take OK")


def comment_survives_ok(s):
    """A comment and a value of another kind in the settings file survive OK, and the values
    around them are read."""
    folder = os.path.dirname(s.settings_path())
    os.makedirs(folder, exist_ok=True)
    with open(s.settings_path(), "w") as f:
        f.write("REGEDIT4\n\n; kept by hand\n" + SETTINGS_KEY + "\n\"Note\"=\"mine\"\n"
                "\"ShowFPS\"=dword:2\n\"UPS\"=dword:00000001")
    os.chmod(s.settings_path(), 0o644)
    p = s.start("/c")
    dialog_ok(s, p)
    check(s.finish(p) == 0, "exit status %s: %s" % (p.returncode, s.stderr))
    with open(s.settings_path()) as f:
        text = f.read()
    for kept in ("; kept by hand\n", '"Note"="mine"\n', '"ShowFPS"=dword:00000002\n',
                 '"UPS"=dword:00000001\n', '"Width"=dword:'):
        check(kept in text, "%r lost: %r" % (kept, text))
    mode = os.stat(s.settings_path()).st_mode & 0o777
    check(mode == 0o644, "mode %o" % mode)


def settings_fifo(s):
    """A FIFO at the settings path hangs neither the saver nor the dialog, and is not written."""
    os.makedirs(os.path.dirname(s.settings_path()), exist_ok=True)
    os.mkfifo(s.settings_path())
    p = s.start("/t")
    w = window_of(s, p)
    x11_helper.send_delete_window(w)
    check(s.finish(p) == 0, "/t exit status %s" % p.returncode)
    p = s.start("/c")
    dialog_ok(s, p)
    close_message_box(s, p)
    check(s.finish(p) == 1, "/c exit status %s" % p.returncode)
    check(os.path.exists(s.settings_path()) and not os.path.isfile(s.settings_path()), "the FIFO was replaced")


def message_box_signals(s):
    """A message box ends when the process is asked to end, as the dialog does; the dialog's boxes
    stand over it (transient for it)."""
    os.makedirs(os.path.dirname(s.settings_path()), exist_ok=True)
    os.mkfifo(s.settings_path())
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        p = s.start("/c")
        dialog = dialog_window(s, p)
        dialog_ok(s, p)

        def found():
            if p.poll() is not None:
                raise Failure("ended before its message box: %s" % p.stderr.read())
            return x11_helper.named_windows("Error!")
        box = wait_until(found, "the message box")[0]
        d = x11_helper.connect()
        owner = d.create_resource_object("window", box).get_wm_transient_for()
        d.close()
        check(owner is not None and owner.id == dialog, "%s: the box is not over the dialog" % sig.name)
        os.kill(p.pid, sig)
        check(s.finish(p, timeout=10) == 1, "%s: exit status %s" % (sig.name, p.returncode))


def close_message_box(s, p):
    """The saver's message box: found by its caption, closed with Return."""
    def found():
        if p.poll() is not None:
            raise Failure("ended before its message box: %s" % p.stderr.read())
        return x11_helper.named_windows("Error!")
    x11_helper.focus_window(wait_until(found, "the message box")[0])
    xdotool("key", "Return")


def settings_directory(s):
    """A folder where the settings file should be: OK says the settings were not saved, the log
    does not claim they were, and /c fails."""
    os.makedirs(s.settings_path())
    p = s.start("/c", "--log")
    dialog_ok(s, p)
    close_message_box(s, p)
    check(s.finish(p) == 1, "exit status %s" % p.returncode)
    check(b"Write settings to reg complete." not in s.log("Config_Log.txt"), "log: %r" % s.log("Config_Log.txt"))
    check(os.path.isdir(s.settings_path()), "the folder is gone")


def quiet_without_sound(s):
    """Without a sound device the saver says once that sound is off, and the libraries say nothing."""
    empty = os.path.join(s.root, "no-cards.conf")
    open(empty, "w").close()
    s.env.update(ALSOFT_DRIVERS="alsa", ALSA_CONFIG_PATH=empty)
    s.env.pop("ALSOFT_LOGLEVEL", None)
    p = s.start("/t")
    x11_helper.send_delete_window(window_of(s, p))
    check(s.finish(p) == 0, "exit status %s" % p.returncode)
    check(s.stderr == "gravemoor: no sound device could be opened; sound is off\n", "said %r" % s.stderr)


def activation(s):
    """Losing activation ends the full-screen saver but not the test window."""
    helper = s.plain_window(700, 600, 100, 80)
    for mode, ends in (("/t", False), ("/s", True)):
        p = s.start(mode)
        w = window_of(s, p)
        x11_helper.focus_window(w)
        s.still_running(p, 0.5)
        helper.focus()
        if ends:
            check(s.finish(p) == 0, "exit status %s" % p.returncode)
        else:
            s.still_running(p, 1.0)
            x11_helper.send_delete_window(w)
            check(s.finish(p) == 0, "exit status %s" % p.returncode)


def preview(s, media):
    """/p draws the animated scene into the window handed over, the way a host's preview pane shows
    it, leaves that window as it is, and ends with it."""
    parent = s.plain_window(20, 20, 200, 150, background=HOST_BACKGROUND)
    p = s.start("/p", str(parent.id), "--log")
    log = os.path.join(s.cwd, "Saver_Log.txt")
    wait_until(lambda: os.path.exists(log) and b"All Data Was Loaded." in s.log(), "the end of loading")

    def animated():
        first = region(parent.id, 0, 0, 200, 150)
        time.sleep(1.2)
        second = region(parent.id, 0, 0, 200, 150)
        return first != second and HOST_BACKGROUND not in second
    wait_until(animated, "moving frames in the preview")
    check(x11_helper.geometry(parent.id)[:4] == (20, 20, 200, 150), "the preview moved its window")
    s.still_running(p, 0.8)
    parent.destroy()
    s.helpers.remove(parent)
    check(s.finish(p) == 0, "exit status %s" % p.returncode)
    check(s.log().endswith(b"\r\nLog finished\r\n"), "log: %r" % s.log())

    # Without a usable window the preview ends quietly at once.
    for args in (["/p"], ["/p", "0"], ["/p:536870000"], ["-P99999999999999"]):
        q = s.start(*args)
        check(s.finish(q, timeout=10) == 0, "%r exit status %s" % (args, q.returncode))
        check(s.stderr == "", "%r said %r" % (args, s.stderr))


def no_log_without_switch(s, media):
    """Without --log no mode leaves a file in the working folder; with it, the files appear."""
    p = s.start("/s")
    window_of(s, p)
    xdotool("mousemove", "400", "300")
    xdotool("key", "space")
    s.finish(p)
    p = s.start("/t")
    x11_helper.send_delete_window(window_of(s, p))
    s.finish(p)
    parent = s.plain_window(0, 0, 160, 120, background=HOST_BACKGROUND)
    p = s.start("/p", str(parent.id))
    wait_until(lambda: x11_helper.pixels(parent.id, [(80, 60)]) != [HOST_BACKGROUND], "the preview's frames")
    parent.destroy()
    s.helpers.remove(parent)
    s.finish(p)
    for args in (["/c"], []):
        cancel_dialog(s, s.start(*args))
    for args in (["/a"], ["/a", "7"]):
        s.finish(s.start(*args))
    check(os.listdir(s.cwd) == [], "files left: %r" % os.listdir(s.cwd))

    cancel_dialog(s, s.start("/c", "--log"))
    s.finish(s.start("/a", "--log"))
    check(sorted(os.listdir(s.cwd)) == ["Config_Log.txt"], "with --log: %r" % os.listdir(s.cwd))


def display_lost(s):
    """When the X server goes away the saver ends instead of spinning on a dead connection."""
    # A server of our own, so that the one this run lives on stays up.
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        check(number.isdigit(), "the second X server did not start")
        s.env["DISPLAY"] = ":" + number
        p = s.start("/s")

        def shown():
            if p.poll() is not None:
                raise Failure("the saver ended with %s before its window: %s" % (p.returncode, p.stderr.read()))
            return x11_helper.named_windows(TITLE, s.env["DISPLAY"])
        wait_until(shown, "the saver's window")
        server.kill()
        server.wait()
        check(s.finish(p, timeout=10) == 1, "exit status %s" % p.returncode)
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()


def no_display(s):
    """Without any display the saver says so and fails; it never runs unseen. The adapters are
    enumerated first in every mode, so no display is the enumeration's failure."""
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        s.env.pop(key, None)
    for args in (["/s"], ["/t"], ["/p", "1234"]):
        p = s.start(*args)
        check(s.finish(p, timeout=10) == 1, "%s exit status %s" % (args, p.returncode))
        check("Error!: Could not open a display (no display).\nThe saver needs an X11 or Wayland display"
              in s.stderr and "Direct3D" not in s.stderr, "said %r" % s.stderr)
    p = s.start("/c")
    check(s.finish(p, timeout=10) == 1, "/c exit status %s" % p.returncode)
    check(s.stderr == "gravemoor: the configuration dialog needs a display\n", "/c said %r" % s.stderr)


def region(window_id, x, y, width, height):
    """0xRRGGBB of every pixel of a rectangle of the window, rows top first."""
    d = x11_helper.connect()
    w = d.create_resource_object("window", window_id)
    image = w.get_image(x, y, width, height, x11_helper.X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    if isinstance(data, str):
        data = data.encode("latin-1")
    d.close()
    return [data[i + 2] << 16 | data[i + 1] << 8 | data[i] for i in range(0, width * height * 4, 4)]


def brightness(rgb):
    return max(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF)


def differing(a, b):
    return sum(1 for x, y in zip(a, b) if abs(brightness(x) - brightness(y)) > 12)


def saver_frames(s, media):
    """/s makes its device on the window, shows the loading screen, then draws the night scene with
    what the scene archive holds: neither the clear colour nor black, the clock at the bottom right,
    and, once the archive has camera tracks, a picture that changes as the camera flies."""
    p = s.start("/s", "--log")
    w = window_of(s, p)
    wait_until(lambda: b"All Data Was Loaded." in s.log(), "the end of loading")
    log = s.log()
    loading = log.index(b"Draw Loading Screen complete.")
    check(log.index(b"Create D3D_Device Complete") < loading < log.index(b"All Data Was Loaded."),
          "log order: %r" % log)

    def scene_shown():
        middle = region(w, 312, 234, 400, 300)
        clear = sum(1 for c in middle if c == 0x0000FF)
        black = sum(1 for c in middle if brightness(c) < 8)
        return clear < 0.01 * len(middle) and black < 0.95 * len(middle)
    wait_until(scene_shown, "the scene in place of the clear colour")
    # 1024 x 768: the scene saver's clock starts at 0.69 of the width, 0.92 of the height.
    clock = region(w, 700, 700, 324, 60)
    check(sum(1 for c in clock if brightness(c) > 200) > 100, "no clock digits at the bottom right")
    tracks = os.path.join(media, "stage453", "Data", "Cam_Tracks.evd") if media else ""
    if tracks and os.path.exists(tracks):
        first = region(w, 0, 0, 1024, 600)
        wait_until(lambda: differing(region(w, 0, 0, 1024, 600), first) > 0.05 * len(first),
                   "a picture that changes as the camera flies")
    else:
        print("the scene archive holds no camera tracks: the camera holds still", file=sys.stderr)
    xdotool("mousemove", "512", "384")
    xdotool("key", "space")
    check(s.finish(p) == 0, "exit status %s" % p.returncode)
    check(s.log().endswith(b"\r\n\r\nLog finished\r\n"), "log: %r" % s.log())


def resized_window_resets(s):
    """GL keeps its device, so a window that changes size stands in for a lost device: the saver
    resets it, sets its state again and goes on drawing at the new size."""
    p = s.start("/t", "--log")
    w = window_of(s, p)
    wait_until(lambda: b"All Data Was Loaded." in s.log(), "the end of loading")
    xdotool("windowsize", str(w), "500", "300")
    wait_until(lambda: b"Restore state to complete." in s.log(), "the reset after the resize")
    log = s.log()
    check(b"Device was lost.\r\nTry to restore.\r\nRestore state to complete.\r\n\r\n" in log, "log: %r" % log)

    def frames_at_new_size():
        x, y, width, height, viewable = x11_helper.geometry(w)
        if (width, height) != (500, 300):
            return False
        # The far corner of the new size holds the scene, not the clear colour or nothing at all.
        corner = region(w, 390, 190, 100, 100)
        return all(c != 0x0000FF for c in corner) and sum(1 for c in corner if c != 0) > 0.5 * len(corner)
    wait_until(frames_at_new_size, "frames drawn over the whole resized window")
    x11_helper.send_delete_window(w)
    check(s.finish(p) == 0, "exit status %s" % p.returncode)


def unique_colours(path):
    out = subprocess.run(["identify", "-format", "%k", path], check=True, capture_output=True, text=True,
                         timeout=WAIT)
    return int(out.stdout.strip())


def record_offscreen(s):
    """--record needs no display: it writes the loading screen and the frames as pictures, then ends
    by itself with 0. Taken off the command line first, it is not read as the saver switch."""
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        s.env.pop(key, None)
    out = os.path.join(s.root, "frames")
    p = s.start("--record", out, "--frames", "3", "--size", "320x200", "--step-ms", "40")
    check(s.finish(p) == 0, "exit status %s: %s" % (p.returncode, s.stderr))
    check(sorted(os.listdir(out)) == ["frame_0000.png", "frame_0001.png", "frame_0002.png", "loading.png"],
          "files: %r" % os.listdir(out))
    check(unique_colours(os.path.join(out, "loading.png")) > 200, "the loading picture is not there")
    for name in ("frame_0000.png", "frame_0002.png"):
        check(unique_colours(os.path.join(out, name)) > 1, name + " is blank")
    dims = subprocess.run(["identify", "-format", "%w %h", os.path.join(out, "frame_0001.png")],
                          check=True, capture_output=True, text=True, timeout=WAIT).stdout
    check(dims == "320 200", "size %r" % dims)


def rgb_pixels(path):
    """Width, height and the RGB bytes of a picture."""
    dims = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True,
                          timeout=WAIT).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True,
                          timeout=WAIT).stdout
    return int(dims[0]), int(dims[1]), data


def figure_box(path, backdrop):
    """The pixels that stand out from the backdrop colour: their count and bounding box, with the
    picture's size and bytes."""
    w, h, data = rgb_pixels(path)
    count, x0, y0, x1, y1 = 0, w, h, -1, -1
    for i in range(w * h):
        r, g, b = data[3 * i], data[3 * i + 1], data[3 * i + 2]
        if max(abs(r - backdrop[0]), abs(g - backdrop[1]), abs(b - backdrop[2])) > 8:
            x, y = i % w, i // w
            count += 1
            x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
    return count, (x0, y0, x1, y1), w, h, data


SHOW_MODEL_BACKDROP = (0x2E, 0x34, 0x40)


def show_model_offscreen(s):
    """--show-model draws the crow of the scene archive on the plain backdrop in place of the
    scene, playing its motion frame by frame; the crow stands in the middle of every frame."""
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        s.env.pop(key, None)
    out = os.path.join(s.root, "crow")
    p = s.start("--record", out, "--show-model", "Meshes/Crow.emd", "--motion", "Meshes/Crow1.esa",
                "--frames", "3", "--size", "320x240", "--step-ms", "600")
    check(s.finish(p) == 0, "exit status %s: %s" % (p.returncode, s.stderr))
    names = ["frame_0000.png", "frame_0001.png", "frame_0002.png"]
    check(all(n in os.listdir(out) for n in names), "files: %r" % os.listdir(out))
    pictures = []
    for name in names:
        path = os.path.join(out, name)
        count, (x0, y0, x1, y1), w, h, data = figure_box(path, SHOW_MODEL_BACKDROP)
        # The corner is the backdrop, the bird covers a fair part of the frame, and all of it
        # lies inside, around the middle.
        check(tuple(data[0:3]) == SHOW_MODEL_BACKDROP, "%s: corner %r is not the backdrop" % (name, data[0:3]))
        check(count > w * h // 50, "%s: only %d pixels of the crow" % (name, count))
        check(x0 > 0 and y0 > 0 and x1 < w - 1 and y1 < h - 1, "%s: the crow touches the edge %r"
              % (name, (x0, y0, x1, y1)))
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        check(abs(cx - w / 2) < w / 8 and abs(cy - h / 2) < h / 8, "%s: the crow's box %r is off centre"
              % (name, (x0, y0, x1, y1)))
        pictures.append(data)
    check(pictures[0] != pictures[2], "the crow does not move between 0 and 1200 ms")


def show_model_missing(s):
    """A model the scene archive does not hold ends the run with one line on stderr and 1, before
    a frame is written."""
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        s.env.pop(key, None)
    out = os.path.join(s.root, "frames")
    for args, what in ((["--show-model", "Meshes/NoSuchBird.emd"], "Meshes/NoSuchBird.emd"),
                       (["--show-model", "Meshes/Crow.emd", "--motion", "Texture/Crow1_01.tga"],
                        "Texture/Crow1_01.tga")):
        p = s.start("--record", out, "--frames", "2", "--size", "160x120", *args)
        check(s.finish(p) == 1, "exit status %s for %r: %s" % (p.returncode, args, s.stderr))
        lines = s.stderr.strip().splitlines()
        check(len(lines) == 1 and what in lines[0], "stderr for %r: %r" % (args, s.stderr))
        check(not any(n.startswith("frame_") for n in os.listdir(out)), "frames written: %r" % os.listdir(out))


def benchmark_offscreen(s):
    """--benchmark draws offscreen as fast as it can and says how long the frames took."""
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        s.env.pop(key, None)
    p = s.start("--benchmark", "--frames", "20", "--size", "320x200")
    check(s.finish(p) == 0, "exit status %s: %s" % (p.returncode, s.stderr))
    lines = p.stdout.read().splitlines()
    check(lines[:1] == ["first-frame"], "output %r" % lines)
    peak = lines[-2].split() if len(lines) > 1 else []
    check(peak[:2] == ["peak", "resident"] and peak[-1] == "MB" and 10 < float(peak[2]) < 2000,
          "line before the last %r" % lines[-2:])
    words = lines[-1].split()
    check(words[:2] == ["frames", "20"] and words[2] == "mean" and words[-1] == "ms/frame",
          "last line %r" % lines[-1])


def offscreen_sigterm(s):
    """A recording or a benchmark ends on SIGTERM through the teardown, as the windowed modes do."""
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        s.env.pop(key, None)
    out = os.path.join(s.root, "frames")
    for args in (["--benchmark"], ["--record", out]):
        p = s.start(*args, "--frames", "1000000", "--size", "64x48", "--log")
        wait_until(lambda: os.path.exists(os.path.join(s.cwd, "Saver_Log.txt")) and
                   b"All Data Was Loaded." in s.log(), "%s: the scene loaded" % args[0])
        s.still_running(p, 0.3)
        os.kill(p.pid, signal.SIGTERM)
        check(s.finish(p, timeout=10) == 0, "%s exit status %s" % (args[0], p.returncode))
        check(s.log().endswith(b"All Data Was Loaded.\r\n\r\nLog finished\r\n"), "%s log: %r" % (args[0], s.log()))


def dxt_cache_offscreen(s):
    """--dxt on a software rasteriser: a cold run compresses the pictures and keeps them in the
    cache folder, a warm run reads them back (the files stay as they were) and draws the same
    frames, and an entry damaged in between is refused, made again and written anew."""
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        s.env.pop(key, None)
    s.env["XDG_CACHE_HOME"] = os.path.join(s.root, "cache")
    folder = os.path.join(s.root, "cache", "gravemoor")

    def run(name):
        out = os.path.join(s.root, name)
        p = s.start("--record", out, "--dxt", "--frames", "2", "--size", "320x240", "--step-ms", "400",
                    "--seed", "7")
        check(s.finish(p, timeout=120) == 0, "exit status %s: %s" % (p.returncode, s.stderr))
        return [rgb_pixels(os.path.join(out, n))[2] for n in ("frame_0000.png", "frame_0001.png")]

    def entries():
        found = {}
        for name in sorted(os.listdir(folder)):
            check(name.endswith(".tex"), "a stray file in the cache: " + name)
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[name] = (os.stat(path).st_ino, f.read())
        return found

    cold = run("cold")
    made = entries()
    check(len(made) >= 10, "the cold run kept %d entries" % len(made))
    warm = run("warm")
    check(warm == cold, "the warm run drew other frames")
    check(entries() == made, "the warm run wrote its entries again instead of reading them")

    damaged = sorted(made)[len(made) // 2]
    inode, content = made[damaged]
    broken = bytearray(content)
    broken[len(broken) // 2] ^= 0x5A
    path = os.path.join(folder, damaged)
    with open(path, "r+b") as f:
        f.write(broken)
    again = run("again")
    check(again == cold, "the run after the damage drew other frames")
    after = entries()
    check(after[damaged][1] == content, "the damaged entry was not made again")
    check(after[damaged][0] != inode, "the damaged entry was not written anew")
    check({k: v for k, v in after.items() if k != damaged} == {k: v for k, v in made.items() if k != damaged},
          "other entries changed")


SCENARIOS = {
    "offscreen_sigterm": offscreen_sigterm,
    "message_box_signals": message_box_signals,
    "full_screen_key": full_screen_key,
    "test_window": test_window,
    "second_instance": second_instance,
    "mouse_move_on": mouse_move_on,
    "mouse_move_off": mouse_move_off,
    "sigterm": sigterm,
    "activation": activation,
    "hangup": hangup,
    "quiet_without_sound": quiet_without_sound,
    "held_modifier": held_modifier,
    "dialog_sigterm": dialog_sigterm,
    "comment_survives_ok": comment_survives_ok,
    "settings_fifo": settings_fifo,
    "settings_directory": settings_directory,
    "preview": preview,
    "no_log_without_switch": no_log_without_switch,
    "display_lost": display_lost,
    "no_display": no_display,
    "saver_frames": saver_frames,
    "resized_window_resets": resized_window_resets,
    "record_offscreen": record_offscreen,
    "benchmark_offscreen": benchmark_offscreen,
    "dxt_cache_offscreen": dxt_cache_offscreen,
    "show_model_offscreen": show_model_offscreen,
    "show_model_missing": show_model_missing,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--media", default="")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    session = Session(args.exe)
    scenario = SCENARIOS[args.scenario]
    try:
        if scenario.__code__.co_argcount == 2:
            scenario(session, args.media)
        else:
            scenario(session)
    except Failure as failure:
        print("FAILED %s: %s" % (args.scenario, failure), file=sys.stderr)
        return 1
    finally:
        session.close()
    print("passed " + args.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
