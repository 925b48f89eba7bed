#!/usr/bin/env python3
"""The real client in a real window: five game minutes against the computer.

    skirmish_window_test.py ZARN_CLIENT [SHOTS_DIR]

Starts the client with full logging (the LOG switch) under Xvfb with a fresh
game folder (as menu_window_test.py does) and, with synthetic X input from
xdotool:

  1. starts the skirmish map "Frontier Base" from the single missions page;
     the squad's seven faces show in colour;
  2. sets the fastest game speed (the number pad's + three times) and lets
     the game run until the times log reaches tick 10,500, five minutes of
     the normal speed's 35 ticks a second; the squad holds its ground;
  3. by then the computer player's attacks have reached the base: faces of
     the squad are grey (their people fell);
  4. leaves the mission through the in-game menu and ends the client from
     the main menu with exit code 0.
It fails on any Lua error (the log's "LUAError" lines), any drawing error
(the grerror log), an error report (Error_Logs) and any frame of the game
that took longer than 100 ms (the times log's "slow frame" lines). Each step
keeps its screenshot in SHOTS_DIR.

Exit status 0 on success, 1 on a failure, 77 (skipped) when Xvfb, xdotool
or ImageMagick are missing.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import base_window_test as bw  # noqa: E402  (the skirmish map's row)
import menu_window_test as mw  # noqa: E402  (the window session and its tools)
import play_window_test as pw  # noqa: E402  (the player and the screen readers)
import save_window_test as sw  # noqa: E402  (the menus' buttons)

Failure = mw.Failure

FIVE_MINUTES = 5 * 60 * 35
FACES = [(290 + 78 * i, 12, 60, 70) for i in range(7)]  # the squad's faces along the top
FREE_POINT = (600, 150)  # over the map, away from the panels


def coloured_faces(path):
    """How many of the squad's faces show in colour (a grey one fell)."""
    return sum(1 for box in FACES if sum(1 for c in pw.pixels(path, box) if max(c) - min(c) > 40) > 150)


def logged_tick(home):
    """The last tick the times log gives for the game loaded last."""
    times = pw.log_text(home, "times")
    loads = [m.end() for m in re.finditer(r"^begin loading .*$", times, re.M)]
    ticks = [int(t) for t in re.findall(r"^tick (\d+):", times[loads[-1] if loads else 0:], re.M)]
    return max(ticks, default=0)


SLOW_MS = 100
SLOW = re.compile(r"^slow frame: (\d+) ms(?:, the client's processor (\d+) ms,)? at tick (\d+)(?:, frame (\d+))?$")
WORK = re.compile(r"^(begin|end) (.+) after frame (\d+)$")


def slow_frames(times):
    """The times log's frames over 100 ms as (counted, passed over). A frame
    is passed over when it ran within a load or a save, or held its end:
    from the client's "begin WHAT after frame N" marker up to the frame
    after its "end WHAT after frame M", M + 1; and when the client's
    processor time in it was 100 ms or less: the client waited for a
    processor that other programs kept busy."""
    counted, passed = [], []
    work, last = None, None  # the work under way; the end of the last one (its frame, what)
    for line in times.splitlines():
        marker = WORK.match(line)
        if marker:
            if marker.group(1) == "begin":
                work = marker.group(2)
            else:
                work, last = None, (int(marker.group(3)) + 1, marker.group(2))
            continue
        slow = SLOW.match(line)
        if not slow:
            continue
        frame = int(slow.group(4)) if slow.group(4) is not None else None
        if work is not None:
            passed.append(f"{line} (within {work})")
        elif last and frame == last[0]:
            passed.append(f"{line} (the end of {last[1]})")
        elif slow.group(2) is not None and int(slow.group(2)) <= SLOW_MS:
            passed.append(f"{line} (the processor was busy elsewhere)")
        else:
            counted.append(line)
    return counted, passed


def check_times_log(home):
    """Fails on a slow frame of the game that no marker accounts for; each
    game left is reported with its frames and the longest of them."""
    times = pw.log_text(home, "times")
    counted, passed = slow_frames(times)
    if counted:
        raise Failure(f"{len(counted)} frames took longer than 100 ms: {counted[:5]}")
    games = re.findall(r"^game left at tick (\d+) after (\d+) frames, the longest (\d+) ms", times, re.M)
    if not games:
        raise Failure(f"the times log never says the game was left: {times[-500:]}")
    for tick, frames, longest in games:
        print(f"left at tick {tick} after {frames} frames; the longest took {longest} ms")
    for line in passed:
        print(f"passed over: {line}")
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors")


def start_frontier(p):
    """From the main menu: "Frontier Base" started, the squad's seven faces
    in colour."""
    s = p.s
    s.wait_for_screen("menu.png", False)
    s.click(*sw.SINGLE_BUTTON)
    time.sleep(1)
    s.click(*bw.FRONTIER_ROW)
    time.sleep(0.5)
    s.click(*sw.START_BUTTON)
    s.xdotool("mousemove", *map(str, FREE_POINT))
    start = p.wait_for("frontier", lambda path: pw.game_screen_shown(path) and coloured_faces(path) == 7,
                       timeout=120)
    print(f"the squad's faces in colour: {coloured_faces(start)}")


def fastest_speed(p):
    """The number pad's + three times."""
    for _ in range(3):
        p.s.key("KP_Add")
        time.sleep(0.3)
    p.s.xdotool("mousemove", *map(str, FREE_POINT))


def run_until_tick(p, home, tick, timeout=420):
    """The game runs on until the times log reaches `tick`."""
    s = p.s
    began = time.monotonic()
    deadline = began + timeout
    while logged_tick(home) < tick:
        if s.proc.poll() is not None:
            raise Failure(f"the client ended with {s.proc.returncode} at tick {logged_tick(home)}: {s.output()}")
        if time.monotonic() > deadline:
            p.shot("too_slow")
            raise Failure(f"the game reached only tick {logged_tick(home)} of {tick} in {timeout} s")
        time.sleep(1)
    print(f"tick {logged_tick(home)} after {time.monotonic() - began:.0f} s at the fastest speed")


def five_minutes(p, home):
    """Five game minutes at the fastest speed: by then the computer's attacks
    have reached the base and faces of the squad are grey."""
    fastest_speed(p)
    run_until_tick(p, home, FIVE_MINUTES)
    end = p.shot("five_minutes")
    if coloured_faces(end) == 7:
        raise Failure(f"after five minutes every face of the squad is still in colour ({end})")
    print(f"after five minutes {7 - coloured_faces(end)} of the squad's faces are grey")


def leave_single_mission(p):
    """Out through the in-game menu to the single missions page, and Escape
    back to the main menu."""
    s = p.s
    s.key("Escape")
    time.sleep(1)
    p.shot("ingame_menu")
    s.click(*sw.MENU_QUIT_MISSION)
    time.sleep(1)
    s.click(*sw.YES_BUTTON)
    p.wait_for("single_missions", lambda path: pw.pixels(path, (8, 8, 1, 1))[0] == pw.MENU_COLOUR, timeout=60)
    s.key("Escape")
    s.wait_for_screen("menu.png", False)


def play(p, home):
    s = p.s
    start_frontier(p)
    five_minutes(p, home)
    leave_single_mission(p)
    s.key("Escape")
    s.wait_for_exit("Escape on the menu")
    check_times_log(home)


def main():
    return pw.run(play, __doc__, "skirmish window")


if __name__ == "__main__":
    sys.exit(main())
