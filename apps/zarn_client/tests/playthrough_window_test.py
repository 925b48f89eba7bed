#!/usr/bin/env python3
"""The real client in a real window: the whole game played through in one run.

    playthrough_window_test.py ZARN_DEBUG [SHOTS_DIR]

Starts the debug client ZARN_DEBUG (its consistency checks raise) with full
logging under Xvfb with a fresh game folder (as
menu_window_test.py does) and, with synthetic X input from xdotool, plays
as a new player would, each step the one of the separate window test named:

  1. a new profile "Ada" (PlayWindow);
  2. the first campaign mission to victory, its medals, skill reward and
     result, and the second mission started from its film and team
     selection (PlayWindow);
  3. the second mission saved from the in-game menu (a campaign save), left
     for the campaign page, and loaded from the main menu's "Load"
     (SaveWindow): the squad shows as it was saved;
  4. the second mission played at the fastest speed to its end: the stockade
     held until the relief, the campaign won, its final sequence and the
     main menu again;
  5. "Frontier Base" for five game minutes against the computer, whose
     attacks reach the base, and left (SkirmishWindow);
  6. every option changed, the keys page, and the options stored
     (OptionsWindow);
  7. Escape ends the client with exit code 0.
It fails on any Lua error, drawing error or crash log entry, an error report
(Error_Logs, where a failed consistency check of the debug client ends up)
and any game frame over 100 ms, save the frames that held a load or a save,
which the client marks in the times log (skirmish_window_test.slow_frames).
Each screen passed keeps its screenshot in SHOTS_DIR.

Exit status 0 on success, 1 on a failure, 77 (skipped) when Xvfb, xdotool
or ImageMagick are missing.
"""

import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menu_window_test as mw  # noqa: E402  (the window session and its tools)
import options_window_test as ow  # noqa: E402  (every option)
import play_window_test as pw  # noqa: E402  (the player, the profile, the first mission)
import save_window_test as sw  # noqa: E402  (save and load)
import skirmish_window_test as kw  # noqa: E402  (five minutes, the times log)

Failure = mw.Failure

PROFILE = pw.PROFILE
CAMPAIGN_SAVE_PREFIX = "Am02 "     # the second campaign mission's code before a save's name
MAP_BOX = (0, 100, 880, 340)       # the map view between the faces and the speaker, left of the buildings
RELIEF_TICK = 4200                 # the second mission's end


def save_and_load(p, home):
    """Step 3: the second mission saved, left, and loaded from the main menu."""
    s = p.s
    path = sw.save_file(home, PROFILE, CAMPAIGN_SAVE_PREFIX)
    squad = paused_blue(p, "second_paused")
    sw.save_game(p, path)
    sw.leave_mission(p)
    p.wait_for("campaign_page", pw.campaign_page_shown)
    s.key("Escape")
    sw.load_from_menu(p)
    again = paused_blue(p, "second_loaded")
    if abs(again - squad) > squad // 4:
        raise Failure(f"the loaded game shows {again} blue pixels of the squad against {squad} saved")
    print(f"saved and loaded: the squad has {squad} and {again} blue pixels")
    s.key("space")
    p.wait_for("second_going_on", lambda shot: not pw.pause_label_shown(shot), timeout=20)


def paused_blue(p, name):
    """Space pauses the game; the side's blue over the map view."""
    p.s.xdotool("mousemove", "600", "150")
    p.s.key("space")
    shot = p.wait_for(name, pw.pause_label_shown, timeout=20)
    blue = pw.side_blue(shot, MAP_BOX)
    if blue < pw.MIN_UNIT_PIXELS:
        raise Failure(f"the squad is not on the map ({blue} blue pixels, {shot})")
    return blue


def win_second_mission(p, home):
    """Step 4: the stockade held at the fastest speed until the relief wins
    the campaign: the mission result's "Finish", the final sequence (a key
    ends it) and the menu again."""
    s = p.s
    kw.fastest_speed(p)
    kw.run_until_tick(p, home, RELIEF_TICK // 1000 * 1000, timeout=420)
    p.wait_for("campaign_won", pw.window_shown, timeout=120)
    s.click(*pw.RESULT_GO_ON)
    p.rest()
    p.wait_for("final_sequence", pw.black_corner, timeout=60)
    s.key("space")
    # The menu comes back on the page it was left: the campaign's or the main one.
    back = p.wait_for("menu_again", pw.campaign_page_shown, timeout=60)
    won = glob.glob(os.path.join(pw.profile_folder(home, PROFILE), "CampaignSaves", "Am02*.kqp"))
    if not won:
        raise Failure(f"no campaign save of the won second mission in {pw.profile_folder(home, PROFILE)}")
    print(f"the campaign is won: {[os.path.basename(f) for f in won]}")
    if not s.shows("menu.png", back):
        s.key("Escape")


def play(p, home):
    s = p.s
    pw.new_profile(p, home, PROFILE)
    pw.win_first_mission(p)
    pw.start_second_mission(p)
    if not os.listdir(pw.profile_folder(home, PROFILE)):
        raise Failure(f"the campaign kept nothing in the new profile's folder {pw.profile_folder(home, PROFILE)}")
    save_and_load(p, home)
    win_second_mission(p, home)
    kw.start_frontier(p)
    kw.five_minutes(p, home)
    kw.leave_single_mission(p)
    ow.change_every_option(p)
    s.key("Escape")
    s.wait_for_exit("Escape on the menu", timeout=30)
    kw.check_times_log(home)


def main():
    return pw.run(play, __doc__, "playthrough window")


if __name__ == "__main__":
    sys.exit(main())
