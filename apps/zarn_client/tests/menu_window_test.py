#!/usr/bin/env python3
"""The real client in a real window: the main menu driven by synthetic input.

    menu_window_test.py ZARN_CLIENT [--update]

Starts a virtual X server (Xvfb, Mesa's software GL), runs ZARN_CLIENT with
a fresh game folder made from the built one (its archives linked, its
settings copied) as ZARN_HOME, waits for the main menu and drives it with
synthetic X input from xdotool (pointer moves, clicks and keys through the
XTEST extension, as a mouse and a keyboard give them):

  1. the menu matches menu.png;
  2. a click on "Campaign" opens the campaign page, which matches
     campaign.png;
  3. Escape goes back to the menu (menu.png again);
  4. Escape on the menu ends the client with exit code 0.
A second run waits for the menu and closes the window as its close button
does (the WM_DELETE_WINDOW message that a window manager sends, here sent
through Xlib); the client ends with exit code 0.  Neither run may leave an
error report (Error_Logs) behind.

Screenshots are the whole screen (ImageMagick's import) compared with the
references beside this file by ImageMagick's compare: a pixel counts as
different when a channel differs by more than 12% (font edges drawn by
another software rasteriser), and at most 1% of the pixels may differ.
With --update the references are written from this run instead.

Exit status 0 on success, 1 on a failure, 77 (skipped) when Xvfb, xdotool
or ImageMagick are missing.
"""

import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
REFS = os.path.join(HERE, "menu_window")
WIDTH, HEIGHT = 1024, 768
FUZZ = "12%"
MAX_DIFFERENT = WIDTH * HEIGHT // 100
TITLE = r"^Zarn \(OpenGL\)$"  # xdotool takes a regular expression
# The menu's buttons (menu.lua: 300 x 40, the first at a third of the height).
CAMPAIGN_BUTTON = (WIDTH // 2, HEIGHT // 3 + 20)
# The pointer rests here for screenshots, away from every button.
REST = (WIDTH - 8, HEIGHT - 8)


class Failure(Exception):
    pass


def tool(name):
    path = shutil.which(name, path="/usr/bin:/bin")
    if not path:
        print(f"SKIPPED: {name} is not installed (scripts/packages.txt lists it)")
        sys.exit(77)
    return path


XVFB, XDOTOOL, IMPORT, COMPARE = tool("Xvfb"), tool("xdotool"), tool("import"), tool("compare")


def start_xvfb():
    """A virtual screen on a free display number; (process, display).  It
    never resets: a reset between the two clients would refuse the second
    one's connection."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(
        [XVFB, "-displayfd", str(write_end), "-screen", "0", f"{WIDTH}x{HEIGHT}x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        proc.kill()
        raise Failure("Xvfb did not start")
    return proc, ":" + number.decode().strip()


def game_folder(built):
    """A fresh game folder: the built archives linked, settings, mods and script
    libraries copied."""
    home = tempfile.mkdtemp(prefix="zarn_menu_window_")
    for name in os.listdir(built):
        src = os.path.join(built, name)
        if name.lower().endswith(".kqp"):
            os.symlink(src, os.path.join(home, name))
        elif name.lower().endswith(".ini"):
            shutil.copy(src, home)
        elif name in ("mods", "VELM") and os.path.isdir(src):
            shutil.copytree(src, os.path.join(home, name), symlinks=True)
    return home


class Session:
    def __init__(self, client, display, home, args=(), env=None):
        """`env` adds to or replaces the client's environment (sound on the
        null device unless it says otherwise)."""
        self.display = display
        self.home = home
        self.on_match = None  # called with the reference's name and the screenshot that matched it
        # The options tree goes below the game folder, so that no run sees
        # another's settings (or the user's own).
        env = {**os.environ, "DISPLAY": display, "ZARN_HOME": home, "ALSOFT_DRIVERS": "null",
               "XDG_CONFIG_HOME": os.path.join(home, "config"), **(env or {})}
        env.pop("SDL_VIDEODRIVER", None)
        self.log = open(os.path.join(home, "client_output.txt"), "wb")
        self.proc = subprocess.Popen([client, *args], cwd=home, env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        self.window = self.wait_for_window()

    def xdotool(self, *args, check=True):
        r = subprocess.run([XDOTOOL, *args], env=dict(os.environ, DISPLAY=self.display),
                           capture_output=True, text=True, timeout=20)
        if check and r.returncode != 0:
            state = "running" if self.proc.poll() is None else f"ended with {self.proc.returncode}"
            raise Failure(f"xdotool {' '.join(args)}: {r.stderr.strip()} (the client {state}; "
                          f"its output: {self.output()})")
        return r.stdout

    def wait_for_window(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise Failure(f"the client ended with {self.proc.returncode} before its window opened")
            ids = self.xdotool("search", "--name", TITLE, check=False).split()
            if ids:
                return int(ids[0])
            time.sleep(0.2)
        names = self.xdotool("search", "--name", ".", "getwindowname", "%@", check=False).split("\n")
        raise Failure(f"no client window within 30 s; windows: {[n for n in names if n]}; "
                      f"client output: {self.output()}")

    def screenshot(self, path):
        subprocess.run([IMPORT, "-display", self.display, "-window", "root", path], check=True, timeout=20,
                       capture_output=True)

    def wait_for_screen(self, name, update, timeout=45):
        """Waits until the screen matches the reference; the last difference on failure."""
        ref = os.path.join(REFS, name)
        shot = os.path.join(self.home, "shot_" + name)
        self.xdotool("mousemove", str(REST[0]), str(REST[1]))
        deadline = time.monotonic() + timeout
        different = None
        if update:
            time.sleep(4)  # the menu shows about 3 s after the start
            self.screenshot(shot)
            shutil.copy(shot, ref)
            print(f"wrote {ref}")
            return
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise Failure(f"the client ended with {self.proc.returncode} while showing {name}")
            self.screenshot(shot)
            different = self.different_pixels(name, shot)
            if different <= MAX_DIFFERENT:
                print(f"{name}: matches, {different} of {WIDTH * HEIGHT} pixels differ")
                if self.on_match:
                    self.on_match(name, shot)
                return
            time.sleep(0.3)
        keep = os.path.join(tempfile.gettempdir(), "zarn_menu_window_failed_" + name)
        shutil.copy(shot, keep)
        raise Failure(f"the screen never matched {name}: {different} pixels differ "
                      f"(more than {MAX_DIFFERENT}); last screenshot {keep}")

    def different_pixels(self, name, shot):
        """Pixels of the screenshot that differ from the reference `name`."""
        ref = os.path.join(REFS, name)
        r = subprocess.run([COMPARE, "-metric", "AE", "-fuzz", FUZZ, ref, shot,
                            os.path.join(self.home, "diff_" + name)], capture_output=True, text=True, timeout=20)
        try:
            return int(float(r.stderr.split()[0]))
        except (ValueError, IndexError):
            raise Failure(f"compare {ref} {shot}: {r.stderr.strip()}")

    def shows(self, name, shot):
        """The screenshot matches the reference `name`."""
        return self.different_pixels(name, shot) <= MAX_DIFFERENT

    def click(self, x, y):
        self.xdotool("mousemove", str(x), str(y))
        time.sleep(0.2)
        self.xdotool("click", "1")

    def key(self, name):
        # Through the XTEST extension, as a keyboard types: the pointer rests
        # over the window, which has the focus without a window manager.
        self.xdotool("mousemove", str(REST[0]), str(REST[1]))
        self.xdotool("key", name)

    def close_window(self):
        """What a window manager's close button does: WM_DELETE_WINDOW."""
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            raise Failure(f"cannot open display {self.display}")
        e = Event()
        e.xclient.type = 33  # ClientMessage
        e.xclient.window = self.window
        e.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        e.xclient.format = 32
        e.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        e.xclient.data[1] = 0  # CurrentTime
        x11.XSendEvent(dpy, self.window, 0, 0, ctypes.byref(e))
        x11.XFlush(dpy)
        x11.XCloseDisplay(dpy)

    def wait_for_exit(self, how, timeout=15):
        try:
            code = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            stacks = self.thread_stacks()
            self.proc.kill()
            self.proc.wait()
            raise Failure(f"the client did not end within {timeout} s of {how}{stacks}")
        if code != 0:
            raise Failure(f"the client ended with exit code {code} after {how}: {self.output()}")
        reports = os.path.join(self.home, "Error_Logs")
        if os.path.isdir(reports) and os.listdir(reports):
            raise Failure(f"{how} left error reports: {os.listdir(reports)}")
        print(f"{how}: exit code 0, no error report")

    def still_running(self, seconds):
        """Waits up to `seconds` for the client to end; whether it still runs."""
        try:
            self.proc.wait(seconds)
            return False
        except subprocess.TimeoutExpired:
            return True

    def thread_stacks(self):
        """The functions each thread of the running client is in (gdb, when
        there is one), for the report of a client that does not end."""
        gdb = shutil.which("gdb")
        if gdb is None:
            return ""
        try:
            out = subprocess.run([gdb, "-p", str(self.proc.pid), "-batch", "-ex", "thread apply all bt 12"],
                                 capture_output=True, text=True, timeout=60).stdout
        except subprocess.SubprocessError:
            return ""
        frames = [line.split(" in ", 1)[1].split(" (")[0] for line in out.splitlines()
                  if line.startswith("#") and " in " in line]
        return "; its threads are in: " + ", ".join(frames[:60]) if frames else ""

    def output(self):
        self.log.flush()
        with open(os.path.join(self.home, "client_output.txt"), "rb") as f:
            return f.read().decode(errors="replace")[-2000:]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def one_line(text, width=200):
    """The start of a failure's first line, for the end of the output (ctest
    keeps only so much of a test's output)."""
    line = (str(text).strip().splitlines() or [""])[0]
    return line if len(line) <= width else line[:width - 3] + "..."


def report_failure(e, where=""):
    """The whole failure (a traceback for a fault of the test itself), then
    its reason on one short line."""
    reason = one_line(e)
    if not isinstance(e, Failure):
        traceback.print_exception(e, file=sys.stdout)
        reason = one_line(f"{type(e).__name__}: {e}")
    print(f"details: {e}")
    print(f"FAILED{where}: {reason}")


def run(client, update):
    client = os.path.abspath(client)
    built = os.path.dirname(os.path.abspath(client))
    xvfb, display = start_xvfb()
    homes = []
    try:
        homes.append(game_folder(built))
        s = Session(client, display, homes[-1])
        try:
            s.wait_for_screen("menu.png", update)
            s.click(*CAMPAIGN_BUTTON)
            s.wait_for_screen("campaign.png", update)
            s.key("Escape")
            s.wait_for_screen("menu.png", False)
            s.key("Escape")
            s.wait_for_exit("Escape on the menu")
        finally:
            s.stop()
        homes.append(game_folder(built))
        s = Session(client, display, homes[-1])
        try:
            s.wait_for_screen("menu.png", False)
            s.close_window()
            s.wait_for_exit("the window's close message")
        finally:
            s.stop()
    finally:
        xvfb.kill()
        xvfb.wait()
        for home in homes:
            shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    sys.stdout.reconfigure(line_buffering=True)  # in order with the errors
    start = time.monotonic()
    try:
        run(sys.argv[1], "--update" in sys.argv[2:])
    except Exception as e:  # noqa: BLE001  (any fault fails the test with its reason)
        report_failure(e, f" (menu window, {time.monotonic() - start:.0f} s)")
        return 1
    print(f"menu window test passed in {time.monotonic() - start:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
