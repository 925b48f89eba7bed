#!/usr/bin/env python3
"""The real client in a real window: every option changed and kept.

    options_window_test.py ZARN_CLIENT [SHOTS_DIR]

Starts the client under Xvfb with a fresh game folder (as
menu_window_test.py does) and, with synthetic X input from xdotool:

  1. opens the options page from the main menu: it matches options.png
     (the settings of a new game folder);
  2. changes every option once: the game speed up, subtitles off, each
     volume a step down and the four switches (objectives on each change,
     the wounded, the non-combatants and damaged vehicles falling back)
     turned over: the page matches options_changed.png;
  3. "Keys" shows the keys page (keys.png) and Escape comes back to the
     options as they were left;
  4. "Back" stores them; Escape ends the client with exit code 0;
  5. a second start in the same game folder shows the changed options,
     each value as it was left (the game speed starts at 4 again: a new
     start always has the normal speed).

With ZARN_UPDATE_REFS=1 the three references beside menu_window_test.py are
written from this run instead. Each step keeps its screenshot in SHOTS_DIR.

Exit status 0 on success, 1 on a failure, 77 (skipped) when Xvfb, xdotool
or ImageMagick are missing.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menu_window_test as mw  # noqa: E402  (the window session and its tools)
import play_window_test as pw  # noqa: E402  (the player and the screen readers)

OPTIONS_BUTTON = (512, 411)        # the main menu's "Options"
KEYS_BUTTON = (140, 708)           # the options page's "Keys"
BACK_BUTTON = (904, 708)           # the options page's "Back"
# The options page's rows (pages.lua): "-" and "+" of each, top down.
ROWS = {"speed": 160, "subtitles": 210, "music": 260, "effects": 310, "speech": 360,
        "automission": 430, "rawounded": 480, "ranoncombat": 530, "ravehicles": 580}
MINUS_X, PLUS_X = 625, 685
# Each option once: the button pressed.
CHANGES = [("speed", PLUS_X), ("subtitles", PLUS_X), ("music", MINUS_X), ("effects", MINUS_X),
           ("speech", MINUS_X), ("automission", PLUS_X), ("rawounded", PLUS_X), ("ranoncombat", PLUS_X),
           ("ravehicles", PLUS_X)]

UPDATE = os.environ.get("ZARN_UPDATE_REFS") == "1"


def value_box(name):
    return (470, ROWS[name] - 18, 100, 36)


def values_left(path, ref):
    """The rows whose shown value differs from the reference's."""
    return [name for name in ROWS
            if sum(1 for a, b in zip(pw.pixels(path, value_box(name)), pw.pixels(ref, value_box(name)))
                   if max(abs(x - y) for x, y in zip(a, b)) > 60) > 20]


def open_options(p):
    s = p.s
    s.wait_for_screen("menu.png", False)
    s.click(*OPTIONS_BUTTON)


def change_every_option(p):
    """From the main menu: the options page as a new game folder has them,
    every option changed once, the keys page and back, and "Back" stores
    them: the main menu again."""
    s = p.s
    open_options(p)
    s.wait_for_screen("options.png", UPDATE)
    p.shot("options")
    for name, x in CHANGES:
        s.click(x, ROWS[name])
        time.sleep(0.3)
    s.wait_for_screen("options_changed.png", UPDATE)
    p.shot("options_changed")

    s.click(*KEYS_BUTTON)
    s.wait_for_screen("keys.png", UPDATE)
    p.shot("keys")
    s.key("Escape")
    s.wait_for_screen("options_changed.png", False)

    s.click(*BACK_BUTTON)
    s.wait_for_screen("menu.png", False)


def play(p, home):
    s = p.s
    change_every_option(p)
    s.key("Escape")
    s.wait_for_exit("Escape on the menu")
    s.stop()

    # The same game folder again: the options as they were left.
    again = mw.Session(s.proc.args[0], s.display, home)
    p.s = again
    try:
        open_options(p)
        again.wait_for_screen("options_changed.png", False)
        kept = p.shot("options_kept")
        changed = os.path.join(mw.REFS, "options_changed.png")
        if values_left(kept, changed) != ["speed"]:
            raise mw.Failure(f"after a new start these options differ from the ones left: "
                             f"{[n for n in values_left(kept, changed) if n != 'speed'] or 'speed kept'} ({kept})")
        if values_left(kept, os.path.join(mw.REFS, "options.png")) != [n for n in ROWS if n != "speed"]:
            raise mw.Failure(f"after a new start not every changed option shows its new value ({kept})")
        again.key("Escape")
        again.wait_for_screen("menu.png", False)
        again.key("Escape")
        again.wait_for_exit("Escape on the menu")
    finally:
        again.stop()


def main():
    return pw.run(play, __doc__, "options window")


if __name__ == "__main__":
    sys.exit(main())
