#!/usr/bin/env python3
"""Measures the four window workloads from outside the process (bench/window_workloads.sh runs it
with Xvfb on $DISPLAY; see docs/testing.md).

Usage: bench/window_workloads.py ADVPLAY GAMES RUNS [WORKLOAD…]
GAMES is the folder bench/make_window_workloads.py wrote; WORKLOAD is w1 … w5 (default: all).

"On screen" is read from the X screen (the window is the whole 1280 × 720 screen, at 0, 0) every
few milliseconds through Xlib: the marker square of the expected background (N, 48, 96) in the
middle of its place, and ink in the message window's text area (pixels whose green is above 180:
the text's colours; the window's ground is dark): "time" is when both first hold, "line
complete" (W1, W4) when the text area last changed before it stayed the same for 0.3 s. Times
count from just before the process is started. Peak RSS is the kernel's VmHWM read just before
the run is ended (W1, W3, W4) or as the process exits (W2, from its rusage). CPU is utime +
stime of /proc/PID/stat (all threads) over 10 s.

W5 plays the demo game (game/ beside this folder) from its start: the splash and the title
movie go by on their own, and the title screen is "on screen" once the run's trace says it has
opened and its intro, title call and music have started (TITLE_SETTLE_SECONDS later); its CPU is
then measured as W3's, well within the title's 30 s before it goes back to the movie.
"""
import json
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1280, 720
MARKER_BOX = (24, 24, 48, 48)        # x, y, w, h: the middle of the 16..80 marker square
TEXT_BOX = (104, 528, 1040, 130)     # the message window's text area, clear of the click-wait mark
WINDOW_GROUND = (960, 636, 80, 24)   # a corner of the text area no letter of W3's line reaches
GROUND_GREEN = 60                    # the window's dark ground; the pictures behind it are brighter
INK_GREEN = 180
INK_PIXELS = 40                      # a glyph or two
POLL_SECONDS = 0.002
STILL_SECONDS = 0.3
W3_SECONDS = 10.0
TITLE_SETTLE_SECONDS = 3.0
DEMO_GAME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game")
SAVE_LINE = 50003
SAVE_BACKGROUND = SAVE_LINE // 500 + 1


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """The X screen's pixels, read with XGetImage (32 bits a pixel, B G R X in memory)."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            sys.exit("window_workloads: cannot open the X display " + os.environ.get("DISPLAY", "(unset)"))
        self.root = self.x.XDefaultRootWindow(self.display)
        self.ink_table = bytes(1 if v > INK_GREEN else 0 for v in range(256))

    def grab(self, box):
        x, y, w, h = box
        image = self.x.XGetImage(self.display, self.root, x, y, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            sys.exit("window_workloads: XGetImage failed")
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * h)
        self.x.XFree(image.contents.data)
        self.x.XFree(image)
        return data

    def marker_is(self, n):
        data = self.grab(MARKER_BOX)
        # Every pixel within 2 of the colour, channel by channel (blue, green, red in memory).
        for channel, value in ((0, 96), (1, 48), (2, n)):
            values = data[channel::4]
            if max(values) > value + 2 or min(values) < value - 2:
                return False
        return True

    def ink(self):
        return self.grab(TEXT_BOX)[1::4].translate(self.ink_table).count(1)

    def window_shown(self):
        """The message window stands over the pictures: its dark ground is in its corner. (The
        striped backgrounds alone have enough bright pixels in the text area to count as ink.)"""
        return max(self.grab(WINDOW_GROUND)[1::4]) < GROUND_GREEN


def vm_hwm_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def vm_rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15)


class Run:
    def __init__(self, app, game, data, args, log):
        env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        self.log = open(log, "w")
        self.start = time.monotonic()
        self.process = subprocess.Popen([app, game, "--data-dir", data] + args, env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.rusage = None

    def elapsed(self):
        return time.monotonic() - self.start

    def wait_on_screen(self, screen, background, limit=60.0):
        """Seconds from the start until the marker and the text's first letters show together."""
        while self.elapsed() < limit:
            if self.process.poll() is not None:
                raise RuntimeError(f"advplay ended early with status {self.process.returncode}")
            if screen.marker_is(background) and screen.ink() >= INK_PIXELS:
                return self.elapsed()
            time.sleep(POLL_SECONDS)
        raise RuntimeError(f"the marker of bg{background} and the text did not show in {limit:.0f} s")

    def wait_line_shown(self, screen, limit=60.0):
        """Seconds from the start until the message window shows with the line's first letters."""
        while self.elapsed() < limit:
            if self.process.poll() is not None:
                raise RuntimeError(f"advplay ended early with status {self.process.returncode}")
            if screen.window_shown() and screen.ink() >= INK_PIXELS:
                return self.elapsed()
            time.sleep(POLL_SECONDS)
        raise RuntimeError(f"the message window and its line did not show in {limit:.0f} s")

    def wait_line_complete(self, screen, limit=60.0):
        """Seconds from the start until the text area last changed, once it has stayed the same
        for STILL_SECONDS (the letters appear a frame or two apart)."""
        ink, changed = screen.ink(), self.elapsed()
        while self.elapsed() < limit:
            time.sleep(POLL_SECONDS)
            now = screen.ink()
            if now != ink:
                ink, changed = now, self.elapsed()
            elif self.elapsed() - changed >= STILL_SECONDS:
                return changed
        raise RuntimeError(f"the text did not come to rest in {limit:.0f} s")

    def wait_exit(self, limit):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            pid, status, rusage = os.wait4(self.process.pid, os.WNOHANG)
            if pid:
                self.process.returncode = os.waitstatus_to_exitcode(status)
                self.rusage = rusage
                self.log.close()
                return self.elapsed()
            time.sleep(POLL_SECONDS)
        raise RuntimeError(f"advplay did not end in {limit:.0f} s")

    def stop(self):
        if self.process.poll() is None and self.rusage is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def fresh_data(work, template=None):
    data = tempfile.mkdtemp(dir=work)
    if template and os.path.isdir(template):
        shutil.copytree(template, data, dirs_exist_ok=True)
    return data


def input_file(work, name, lines):
    path = os.path.join(work, name)
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")
    return path


def w1(ctx):
    run = ctx.start("w1", [])
    try:
        seconds = run.wait_on_screen(ctx.screen, 1)
        complete = run.wait_line_complete(ctx.screen)
        return {"s": seconds, "line s": complete, "peak MB": vm_hwm_kb(run.process.pid) / 1024}
    finally:
        run.stop()


def w2(ctx):
    run = ctx.start("w2", ["--until-end", "--input", input_file(ctx.work, "skip.txt", ["1 menu Skip"])],
                    ctx.games + "/data-w2")
    try:
        seconds = run.wait_exit(900)
        if run.process.returncode != 0:
            raise RuntimeError(f"advplay ended with status {run.process.returncode}")
        return {"s": seconds, "peak MB": run.rusage.ru_maxrss / 1024}
    finally:
        run.stop()


def w3(ctx):
    run = ctx.start("w3", [], ctx.games + "/data-w3")
    try:
        run.wait_on_screen(ctx.screen, 7)
        # The scene's fade-in and the sprites' entrance end as the window shows: from then on it
        # is still, and its 10 s of CPU are counted.
        run.wait_line_shown(ctx.screen)
        return still_cpu(run.process.pid)
    finally:
        run.stop()


def still_cpu(pid):
    """The CPU the process takes over W3_SECONDS of a still screen, and its memory at the end."""
    ticks, began = cpu_ticks(pid), time.monotonic()
    time.sleep(W3_SECONDS)
    ticks, took = cpu_ticks(pid) - ticks, time.monotonic() - began
    return {"CPU %": 100.0 * ticks / os.sysconf("SC_CLK_TCK") / took, "RSS MB": vm_rss_kb(pid) / 1024,
            "peak MB": vm_hwm_kb(pid) / 1024}


def title_opened(trace):
    """Whether the trace file holds the title screen's opening."""
    try:
        with open(trace) as lines:
            for line in lines:
                if '"Title"' not in line:
                    continue
                event = json.loads(line)
                if event.get("ev") == "screen" and event.get("what") == "load" and event.get("name") == "Title":
                    return True
    except (OSError, ValueError):
        pass
    return False


def w5(ctx):
    ctx.count += 1
    trace = os.path.join(ctx.work, f"w5.{ctx.count}.jsonl")
    ctx.last_log = os.path.join(ctx.work, f"w5.{ctx.count}.log")
    run = Run(ctx.app, DEMO_GAME, fresh_data(ctx.work), ["--trace", trace], ctx.last_log)
    try:
        while not title_opened(trace):
            if run.process.poll() is not None:
                raise RuntimeError(f"advplay ended early with status {run.process.returncode}")
            if run.elapsed() > 60:
                raise RuntimeError("the title did not open in 60 s")
            time.sleep(0.05)
        time.sleep(TITLE_SETTLE_SECONDS)
        return still_cpu(run.process.pid)
    finally:
        run.stop()


def make_save(ctx):
    """A save in slot 1 at line 50,003, made by a window run started there; kept in ctx.work/w4-data."""
    data = os.path.join(ctx.work, "w4-data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    ctx.last_log = os.path.join(ctx.work, "save.log")
    run = Run(ctx.app, ctx.games + "/w4", data,
              ["--script", "main", "--line", str(SAVE_LINE), "--input",
               input_file(ctx.work, "save.txt", ["240 save 1", "241 quit"])], ctx.last_log)
    run.wait_on_screen(ctx.screen, SAVE_BACKGROUND)
    run.wait_exit(60)
    if not any(name != "settings.txt" for name in os.listdir(os.path.join(data, "SaveData"))):
        raise RuntimeError("the save run wrote no save")
    return data


def w4(ctx):
    if ctx.save is None:
        ctx.save = make_save(ctx)
    run = ctx.start("w4", ["--input", input_file(ctx.work, "load.txt", ["1 load 1"])], ctx.save)
    try:
        seconds = run.wait_on_screen(ctx.screen, SAVE_BACKGROUND)
        complete = run.wait_line_complete(ctx.screen)
        return {"s": seconds, "line s": complete, "peak MB": vm_hwm_kb(run.process.pid) / 1024}
    finally:
        run.stop()


class Context:
    def __init__(self, app, games, work):
        self.app, self.games, self.work = app, games, work
        self.screen = Screen()
        self.save = None
        self.count = 0

    def start(self, workload, args, template=None):
        self.count += 1
        self.last_log = os.path.join(self.work, f"{workload}.{self.count}.log")
        return Run(self.app, f"{self.games}/{workload}", fresh_data(self.work, template), args, self.last_log)


WORKLOADS = {
    "w1": ("W1 start → background and first line", w1),
    "w2": ("W2 skip through 100,000 lines", w2),
    "w3": ("W3 still scene, 10 s", w3),
    "w4": ("W4 start → save at 50,003 loaded, shown", w4),
    "w5": ("W5 idle title screen, 10 s", w5),
}


def summary(values, digits):
    return (f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}–{max(values):.{digits}f})")


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip().splitlines()[3])
    app, games, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    chosen = sys.argv[4:] or list(WORKLOADS)
    work = tempfile.mkdtemp(prefix="advplay-window-bench-")
    ctx = Context(app, games, work)
    print(f"medians of {runs} runs after one warm-up, (min–max)")
    print("| Workload | time s | line complete s | peak RSS MB | CPU % of a core | RSS MB |")
    print("|---|---|---|---|---|---|")
    failed = False
    for name in chosen:
        title, measure = WORKLOADS[name]
        results = []
        try:
            for i in range(runs + 1):
                result = measure(ctx)
                if i > 0:
                    results.append(result)
        except RuntimeError as error:
            print(f"window_workloads: {name}: {error}; its log: {ctx.last_log}", file=sys.stderr)
            try:
                with open(ctx.last_log) as log:
                    sys.stderr.write(log.read()[-2000:])
            except OSError:
                pass
            failed = True
            continue
        cells = []
        for key, digits in (("s", 3), ("line s", 3), ("peak MB", 1), ("CPU %", 2), ("RSS MB", 1)):
            cells.append(summary([r[key] for r in results], digits) if key in results[0] else "")
        print(f"| {title} | " + " | ".join(cells) + " |", flush=True)
    if not failed:
        shutil.rmtree(work)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
