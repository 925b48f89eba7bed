#!/usr/bin/env python3
"""The real client in a real window: a game saved, loaded and deleted.

    save_window_test.py ZARN_CLIENT [SHOTS_DIR]

Starts the client under Xvfb with a fresh game folder (as
menu_window_test.py does) and, with synthetic X input from xdotool:

  1. starts the skirmish map "Hill Outpost" from the single missions
     page and pauses it once its map shows;
  2. saves it from the in-game menu as "first": the game says it has been
     saved and the save file lies in the profile's GameSaves folder;
  3. leaves the mission and loads "first" from the main menu's "Load":
     the game screen shows again with the squad on the map;
  4. opens "Load a saved game" from the in-game menu, deletes "first"
     after its question: the list is empty and the file is gone;
  5. ends the client from the in-game menu with exit code 0 and no error
     report.

What the squad looks like is read from the screen (the side's blue counted
over the map view), not from the game's memory. Each step keeps its
screenshot in SHOTS_DIR (default: a folder under the temporary directory).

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

SINGLE_BUTTON = (512, 321)         # the main menu's "Single missions"
LOAD_BUTTON = (512, 366)           # the main menu's "Load"
OUTPOST_ROW = (120, 241)           # "Hill Outpost" in the single missions list
START_BUTTON = (734, 708)          # the single missions page's "Start"
MENU_LOAD = (512, 233)             # the in-game menu's "Load a saved game"
MENU_SAVE = (512, 283)             # the in-game menu's "Save the game"
MENU_QUIT_MISSION = (512, 433)     # "Quit the mission"
MENU_QUIT_PROGRAM = (512, 483)     # "Quit the program"
SAVE_NAME_FIELD = (512, 513)       # the save window's name field
SAVE_BUTTON = (330, 573)           # the save window's "Save"
MESSAGE_OK = (512, 411)            # the OK of a one-line message ("The game has been saved.")
SAVE_ROW = (530, 225)              # the first save of the load window's list
LOAD_WINDOW_LOAD = (330, 533)      # the load window's "Load"
LOAD_WINDOW_DELETE = (510, 533)    # the load window's "Delete"
LOAD_WINDOW_CANCEL = (688, 533)    # the load window's "Cancel"
DELETE_YES = (510, 384)            # the first answer of the deletion question
YES_BUTTON = pw.YES_BUTTON
SQUAD_BOX = (0, 100, 330, 360)     # where the squad stands, left of the lake
LIST_BOX = (330, 210, 400, 30)     # the load window's first row
SAVE_NAME = "first"


def save_file(home, profile="Player", prefix=""):
    """The save of SAVE_NAME in a profile's GameSaves folder; a campaign
    mission's code goes before the name (`prefix`)."""
    return os.path.join(home, "UserProfiles", "normal", profile, "GameSaves", prefix + SAVE_NAME + ".kqp")


def row_shown(path):
    """A button in the list's first row: lighter than the list's ground."""
    px = pw.pixels(path, LIST_BOX)
    return sum(1 for r, g, b in px if r > 35 or g > 35) > len(px) // 2


def start_single(p, row):
    """From the main menu: the single mission of the list's row started; the
    map's first screenshot."""
    s = p.s
    s.wait_for_screen("menu.png", False)
    s.click(*SINGLE_BUTTON)
    time.sleep(1)
    s.click(*row)
    time.sleep(0.5)
    s.click(*START_BUTTON)
    p.rest()
    return p.wait_for("map", pw.game_screen_shown, timeout=90)


def paused_squad(p, name):
    """Space pauses the game (the menus are used while it waits); the
    squad's blue pixels, at least MIN_UNIT_PIXELS."""
    p.s.key("space")
    p.wait_for(name, pw.pause_label_shown, timeout=20)
    shot = p.shot(name + "_squad")
    squad = pw.side_blue(shot, SQUAD_BOX)
    if squad < pw.MIN_UNIT_PIXELS:
        raise Failure(f"the squad is not on the map ({squad} blue pixels, {shot})")
    return squad


def open_game_menu(p):
    s = p.s
    s.xdotool("mousemove", "600", "150")
    s.key("Escape")
    time.sleep(1)


def save_game(p, path):
    """Saved from the in-game menu as SAVE_NAME, typed into its field: the
    game says it has been saved and the file `path` is there."""
    s = p.s
    open_game_menu(p)
    s.click(*MENU_SAVE)
    time.sleep(1)
    s.click(*SAVE_NAME_FIELD)
    s.xdotool("type", "--delay", "80", SAVE_NAME)
    time.sleep(0.3)
    p.shot("save_window")
    s.click(*SAVE_BUTTON)
    p.rest()
    # The save window stays until the game is written; the message follows.
    p.wait_for("saved", lambda shot: os.path.isfile(path) and pw.window_shown(shot), timeout=90)
    time.sleep(1)
    s.click(*MESSAGE_OK)
    p.rest()
    print(f"saved: {os.path.getsize(path)} bytes")


def leave_mission(p):
    """"Quit the mission" of the in-game menu and its "Yes"."""
    s = p.s
    time.sleep(0.5)
    open_game_menu(p)
    s.click(*MENU_QUIT_MISSION)
    time.sleep(1)
    s.click(*YES_BUTTON)
    p.rest()


def load_from_menu(p):
    """The main menu's "Load": the list's first save loaded, the game screen
    shown."""
    s = p.s
    s.wait_for_screen("menu.png", False)
    s.click(*LOAD_BUTTON)
    p.rest()
    p.wait_for("load_list", row_shown)
    s.click(*SAVE_ROW)
    time.sleep(0.5)
    s.click(*LOAD_WINDOW_LOAD)
    p.rest()
    return p.wait_for("loaded", pw.game_screen_shown, timeout=90)


def delete_save(p, path):
    """The in-game menu's load window deletes its first save after the
    question: the list is empty and the file `path` gone."""
    s = p.s
    open_game_menu(p)
    s.click(*MENU_LOAD)
    p.rest()
    p.wait_for("load_window", row_shown)
    s.click(*SAVE_ROW)
    time.sleep(0.5)
    s.click(*LOAD_WINDOW_DELETE)
    p.rest()
    time.sleep(1)
    p.shot("delete_question")
    s.click(*DELETE_YES)
    p.rest()
    p.wait_for("deleted", pw.window_shown)  # "The saved game has been deleted."
    if os.path.exists(path):
        raise Failure(f"the save file is still there after its deletion: {path}")
    s.click(*MESSAGE_OK)
    p.rest()
    p.wait_for("list_empty", lambda shot: not row_shown(shot))
    s.click(*LOAD_WINDOW_CANCEL)
    p.rest()
    time.sleep(0.5)


def quit_program(p):
    """The in-game menu's "Quit the program" (and "Yes" when it asks) ends
    the client with exit code 0."""
    s = p.s
    open_game_menu(p)
    p.shot("game_menu")
    s.click(*MENU_QUIT_PROGRAM)
    time.sleep(1)
    if s.proc.poll() is None:
        p.shot("quit_question")
        s.click(*YES_BUTTON)
    s.wait_for_exit("Quit the program", timeout=30)


def play(p, home):
    s = p.s
    start_single(p, OUTPOST_ROW)
    squad = paused_squad(p, "paused")
    print(f"map shown: the squad has {squad} blue pixels")
    save_game(p, save_file(home))

    # Out of the mission and back in through the main menu's "Load".
    leave_mission(p)
    time.sleep(2)
    s.key("Escape")  # the single missions page back to the menu
    load_from_menu(p)
    again = paused_squad(p, "loaded_paused")
    if abs(again - squad) > squad // 4:
        raise Failure(f"the loaded game shows {again} blue pixels of the squad against {squad} saved")
    print(f"loaded: the squad has {again} blue pixels")

    delete_save(p, save_file(home))
    quit_program(p)


def main():
    return pw.run(play, __doc__, "save window")


if __name__ == "__main__":
    sys.exit(main())
