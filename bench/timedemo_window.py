#!/usr/bin/env python3
"""The client's time demo in a real window.

    timedemo_window.py ZARN_CLIENT [SECONDS]

Starts the client with the TIMEDEMO and LOG switches under Xvfb (Mesa's software GL,
1024 x 768) with a fresh game folder, starts the skirmish map "Frontier
Base" from the single missions page, lets it run SECONDS (default 30) with
a tick each frame as fast as the client goes, quits through the in-game
menu and prints the time demo's summary from the "times" log: the average
milliseconds of drawing and of the game per tick, and the frames per
second of the whole client.
"""

import glob
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "apps", "zarn_client", "tests"))
import menu_window_test as mw  # noqa: E402
import play_window_test as pw  # noqa: E402
import save_window_test as sw  # noqa: E402
import base_window_test as bw  # noqa: E402


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    client = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0
    xvfb, display = mw.start_xvfb()
    home = mw.game_folder(os.path.dirname(client))
    try:
        s = mw.Session(client, display, home, args=["TIMEDEMO", "LOG"])
        try:
            s.wait_for_screen("menu.png", False)
            s.click(*sw.SINGLE_BUTTON)
            time.sleep(1)
            s.click(*bw.FRONTIER_ROW)
            time.sleep(0.5)
            s.click(*sw.START_BUTTON)
            time.sleep(seconds)
            s.xdotool("mousemove", "600", "150")
            s.key("Escape")
            time.sleep(1)
            s.click(*sw.MENU_QUIT_PROGRAM)
            time.sleep(1)
            if s.proc.poll() is None:
                s.click(*pw.YES_BUTTON)
            s.wait_for_exit("Quit the program")
        finally:
            s.stop()
        logs = glob.glob(os.path.join(home, "debug", "LOG_*_times.txt"))
        if not logs:
            print("no times log written; debug folder:", sorted(os.listdir(os.path.join(home, "debug"))) if os.path.isdir(os.path.join(home, "debug")) else "none")
            return 1
        with open(logs[0], encoding="utf-8", errors="replace") as f:
            print(f.read().strip())
        return 0
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
