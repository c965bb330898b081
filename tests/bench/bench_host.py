"""What the benchmark scripts share: a private Xvfb screen, the CPU time a process has used, and an
orderly end for a process they started."""
import contextlib
import os
import subprocess

_ticks = os.sysconf("SC_CLK_TCK")


@contextlib.contextmanager
def xvfb_screen(width, height):
    """Yields the display name of a fresh Xvfb screen of that size, and ends the server afterwards."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                               "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    try:
        yield ":" + os.read(read, 16).decode().strip()
    finally:
        os.close(read)
        server.terminate()
        server.wait()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / _ticks  # utime and stime


def end(p):
    """Asks the process to end, and kills it if it has not within 10 s."""
    p.terminate()
    try:
        p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
