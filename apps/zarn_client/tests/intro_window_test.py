#!/usr/bin/env python3
"""The real client in a real window: the campaign's intro video.

    intro_window_test.py ZARN_CLIENT [SHOTS_DIR]

Starts the client under Xvfb with a fresh game folder (as
menu_window_test.py does); a new profile is made, then "Campaign" and
"Continue" start the campaign from its beginning:

  1. the intro video plays over the whole window: its dawn sky shows, and
     a screenshot with its title over the sky is kept (the middle of the
     video);
  2. a key skips it: the sky is gone before the video could have ended by
     itself, and the first mission's film waits on a black screen;
  3. a key goes on and the first mission's map shows;
  4. the window's close message ends the client with exit code 0 and no
     error report.

Exit status 0 on success, 1 on a failure, 77 (skipped) when Xvfb, xdotool
or ImageMagick are missing.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_window_test as pw  # noqa: E402  (the player, the screen tests, the campaign's start)

Failure = pw.Failure

INTRO_SECONDS = 4.5                # the intro's length


def black(path):
    return all(c == (0, 0, 0) for c in pw.pixels(path, (0, 0, 64, 64)))


def play(p, home):
    s = p.s
    pw.new_profile(p, home)
    s.wait_for_screen("menu.png", False)
    s.click(*pw.CAMPAIGN_BUTTON)
    s.wait_for_screen("campaign.png", False)
    s.click(*pw.CONTINUE_BUTTON)
    pw.skip_intro(p, keep="intro_middle")
    skipped = time.monotonic()
    print("intro: its title showed over the sky; a key skips it")
    film = p.wait_for("film", black, timeout=20)
    if time.monotonic() - skipped > INTRO_SECONDS and pw.intro_shown(film):
        raise Failure(f"the intro did not stop at the key ({film})")
    s.key("space")
    p.rest()
    p.wait_for("map", pw.game_screen_shown, timeout=60)
    print("the first mission's map shows")
    s.close_window()
    s.wait_for_exit("the window's close message", timeout=30)


def main():
    return pw.run(play, __doc__, "intro window")


if __name__ == "__main__":
    sys.exit(main())
