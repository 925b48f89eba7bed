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
    ticks = [int(t) for t in re.findall(r"^tick (\d+):", pw.log_text(home, "times"), re.M)]
    return max(ticks, default=0)


def check_times_log(home):
    times = pw.log_text(home, "times")
    slow = re.findall(r"^slow frame: .*$", times, re.M)
    if slow:
        raise Failure(f"{len(slow)} frames took longer than 100 ms: {slow[:5]}")
    left = re.search(r"^game left at tick (\d+) after (\d+) frames, the longest (\d+) ms", times, re.M)
    if not left:
        raise Failure(f"the times log never says the game was left: {times[-500:]}")
    print(f"left at tick {left.group(1)} after {left.group(2)} frames; the longest took {left.group(3)} ms")


def play(p, home):
    s = p.s
    s.wait_for_screen("menu.png", False)
    s.click(*sw.SINGLE_BUTTON)
    time.sleep(1)
    s.click(*bw.FRONTIER_ROW)
    time.sleep(0.5)
    s.click(*sw.START_BUTTON)
    s.xdotool("mousemove", *map(str, FREE_POINT))
    start = p.wait_for("frontier", lambda path: pw.game_screen_shown(path) and coloured_faces(path) == 7,
                       timeout=90)
    print(f"the squad's faces in colour: {coloured_faces(start)}")

    for _ in range(3):
        s.key("KP_Add")
        time.sleep(0.3)
    s.xdotool("mousemove", *map(str, FREE_POINT))
    began = time.monotonic()
    deadline = began + 420
    while logged_tick(home) < FIVE_MINUTES:
        if s.proc.poll() is not None:
            raise Failure(f"the client ended with {s.proc.returncode} at tick {logged_tick(home)}: {s.output()}")
        if time.monotonic() > deadline:
            p.shot("too_slow")
            raise Failure(f"the game reached only tick {logged_tick(home)} in {deadline - began:.0f} s")
        time.sleep(1)
    print(f"tick {logged_tick(home)} after {time.monotonic() - began:.0f} s at the fastest speed")
    end = p.shot("five_minutes")
    if coloured_faces(end) == 7:
        raise Failure(f"after five minutes every face of the squad is still in colour ({end})")
    print(f"after five minutes {7 - coloured_faces(end)} of the squad's faces are grey")

    s.key("Escape")
    time.sleep(1)
    p.shot("ingame_menu")
    s.click(*sw.MENU_QUIT_MISSION)
    time.sleep(1)
    s.click(*sw.YES_BUTTON)
    p.wait_for("single_missions", lambda path: pw.pixels(path, (8, 8, 1, 1))[0] == pw.MENU_COLOUR, timeout=30)
    s.key("Escape")
    s.wait_for_screen("menu.png", False)
    s.key("Escape")
    s.wait_for_exit("Escape on the menu")
    check_times_log(home)


def main():
    return pw.run(play, __doc__, "skirmish window")


if __name__ == "__main__":
    sys.exit(main())
