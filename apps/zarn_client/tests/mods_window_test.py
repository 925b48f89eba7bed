#!/usr/bin/env python3
"""The real client in a real window: the sample mod and the credits.

    mods_window_test.py ZARN_CLIENT [SHOTS_DIR]

Starts the client under Xvfb with a fresh game folder (as
menu_window_test.py does) and, with synthetic X input from xdotool:

  1. opens the mods page from the main menu, chooses "Sandstorm" and uses
     it: the interface starts again with the mod's texts, the menu's title
     is the mod's own and the rest of the menu is the game's;
  2. chooses the game's own data ("Default") there again: the menu matches
     menu.png once more;
  3. opens the credits page: its lines show in the roll and move up;
  4. Escape goes back to the menu and Escape ends the client with exit
     code 0 and no error report.

Everything is read from the screen. Each step keeps its screenshot in
SHOTS_DIR (default: a folder under the temporary directory).

Exit status 0 on success, 1 on a failure, 77 (skipped) when Xvfb, xdotool
or ImageMagick are missing.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menu_window_test as mw  # noqa: E402  (the window session and its tools)
import play_window_test as pw  # noqa: E402  (the player and the screen readers)

Failure = mw.Failure

MODS_BUTTON = (512, 501)           # the main menu's "Mods"
CREDITS_BUTTON = (512, 546)        # the main menu's "Credits"
MOD_ROWS = [(220, 154), (220, 198)]  # the mods list: the game's own data, then Sandstorm
MOD_ROW_BOX = (48, 182, 340, 32)   # inside the second row's button
USE_BUTTON = (590, 200)            # "Use the mod"
TITLE_BOX = (0, 100, 1024, 90)     # the main menu's title
BUTTONS_BOX = (362, 256, 300, 400)  # the main menu's buttons
ROLL_BOX = (40, 130, 944, 538)     # the credits roll
LIST_COLOUR = (24, 30, 36)         # a list's ground


def differing(path, ref, box):
    """Pixels of the box that differ clearly between two screenshots."""
    return sum(1 for a, b in zip(pw.pixels(path, box), pw.pixels(ref, box))
               if max(abs(x - y) for x, y in zip(a, b)) > 60)


def row_shown(path):
    px = pw.pixels(path, MOD_ROW_BOX)
    return sum(1 for c in px if c != LIST_COLOUR) > len(px) * 3 // 4


def menu_shown(path):
    return pw.pixels(path, (8, 8, 1, 1))[0] == pw.MENU_COLOUR


def profile(path):
    """The light pixels of each row of the roll."""
    x, y, w, h = ROLL_BOX
    rows = [0] * h
    for i, c in enumerate(pw.pixels(path, ROLL_BOX)):
        if min(c) > 150 or (c[0] > 180 and c[1] > 150):
            rows[i // w] += 1
    return rows


def shift(before, after):
    """How far the roll's lines moved up from `before` to `after`: the
    shift that matches the rows best (0 when none is better than staying)."""
    def error(d):
        n = len(before) - d
        return sum(abs(before[y + d] - after[y]) for y in range(n)) / n
    best = min(range(0, 200), key=error)
    return best if error(best) < error(0) / 2 else 0


def use_mod(p, row, name):
    s = p.s
    s.click(*MODS_BUTTON)
    p.rest()
    p.wait_for(f"mods_page_{name}", row_shown)
    s.click(*MOD_ROWS[row])
    time.sleep(0.5)
    p.shot(f"mod_chosen_{name}")
    s.click(*USE_BUTTON)
    p.rest()


def play(p, _home):
    s = p.s
    ref = os.path.join(mw.REFS, "menu.png")
    s.wait_for_screen("menu.png", False)

    # The mod's menu: its own title over the game's buttons.
    use_mod(p, 1, "sandstorm")
    # The interface starts again: the main menu's buttons come back under the
    # mod's own title (the mods page, still showing, has neither).
    modded = p.wait_for("menu_sandstorm", lambda path: menu_shown(path) and differing(path, ref, TITLE_BOX) > 500
                        and differing(path, ref, BUTTONS_BOX) <= 200, timeout=60)
    print(f"sandstorm: {differing(modded, ref, TITLE_BOX)} pixels of the title differ from the game's menu")

    # Back to the game's own data: the game's menu again.
    use_mod(p, 0, "default")
    s.wait_for_screen("menu.png", False, timeout=60)

    # The credits roll moves up.
    s.click(*CREDITS_BUTTON)
    p.rest()
    first = p.wait_for("credits", lambda path: sum(profile(path)) > 2000)
    start = profile(first)
    moved = p.wait_for("credits_rolling", lambda path: shift(start, profile(path)) >= 10)
    print(f"credits: the lines moved up {shift(start, profile(moved))} pixels")

    s.key("Escape")
    s.wait_for_screen("menu.png", False)
    s.key("Escape")
    s.wait_for_exit("Escape on the menu")


def main():
    return pw.run(play, __doc__, "mods window")


if __name__ == "__main__":
    sys.exit(main())
