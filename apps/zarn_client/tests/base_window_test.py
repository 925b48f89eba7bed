#!/usr/bin/env python3
"""The real client in a real window: a worker builds in the base.

    base_window_test.py ZARN_CLIENT [SHOTS_DIR]

Starts the client under Xvfb with a fresh game folder (as
menu_window_test.py does) and, with synthetic X input from xdotool:

  1. starts the skirmish map "Frontier Base" from the single missions page:
     the base of side 1 shows with its stockade, assembly hall and study
     hall, its oil generator, workers, machinist and scholar, and the
     resource pools above the map;
  2. picks a worker by a click: the info panel names him and the command
     panel shows the worker's page;
  3. opens the build page with its button (its pictures show the
     laboratory's dome and the red way back), takes the laboratory's button
     (its hint tells the cost) and places it on open ground of the base:
     under the pointer the laboratory's preview shows in green on the
     free site, and goes once it is placed;
  4. the machinist walks into the assembly hall and the scholar into the
     study hall (these orders, like the worker's, given while the game is
     paused); in the hall's construction lists the second chassis and the
     second weapon are chosen in place of the first ones (the lists mark
     the choice), the hall is told to construct the vehicle (its queue line
     in the info panel names the chosen weapon), and the study
     hall to research the first technology of its basic research page,
     whose progress line then shows in the info panel;
  5. the worker builds the laboratory: its white walls stand where there
     was grass, and the pools' text has changed (the laboratory's crates
     paid, the workers' collected crates added); the vehicle made by the
     hall drives out north of it, and picked by its face it is the one
     chosen: the info panel names its chassis and its weapon as the lists
     did, not the first entries;
  6. Escape and "Quit the program" end the client with exit code 0
     and no error report.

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
import save_window_test as sw  # noqa: E402  (the menus' buttons)

Failure = mw.Failure

FRONTIER_ROW = (120, 197)          # "Frontier Base" in the single missions list
HATS_BOX = (0, 100, 700, 460)      # where the workers go about the base
INFO_TITLE_BOX = (170, 620, 300, 24)  # the info panel's name line
COMMAND_BOX = (876, 628, 120, 120)    # the command panel's buttons
BUILD_BUTTON = (900, 688)          # the worker's "Build" (cell 4)
LAB_BUTTON = (900, 688)            # the build page's laboratory (cell 4)
LAB_SITE = (290, 190)              # open ground inside the base's reach
LAB_BOX = (255, 160, 80, 50)       # the laboratory's walls once it stands
PREVIEW_BOX = (230, 120, 130, 100)  # about the site: where its preview shows
PREVIEW_PIXELS = 400               # green pixels of a preview there
POOLS_BOX = (10, 10, 180, 36)      # the pools' numbers
MACHINIST = (405, 262)             # where the machinist stands at the start
SCHOLAR = (336, 350)               # where the scholar stands at the start
HALL = (390, 205)                  # the assembly hall
STUDY_HALL = (250, 385)            # the study hall
CONSTRUCT_BUTTON = (900, 650)      # the hall's "Construct the vehicle" (cell 1)
RESEARCH_GROUP_BUTTON = (936, 650)  # the study hall's "Basic research" (cell 2)
FIRST_RESEARCH_BUTTON = (900, 650)  # the first technology of that page
RESEARCH_LINE_BOX = (170, 690, 300, 22)  # the info panel's research line
VEHICLE_BOX = (380, 40, 200, 130)  # where a vehicle from the hall drives
VEHICLE_FACE = (930, 75)           # the first vehicle's face, top right
# The construction lists over the map: rows of 30 pixels from y = 502 in
# the columns of the chassis and of the weapons.
LIST_TOP, LIST_ROW = 502, 30
CHASSIS_COLUMN = (166, 160)        # x, width
WEAPON_COLUMN = (670, 160)
CHOSEN_ROW = 1                     # the second entry, not the first one
INFO_LINES_BOX = (170, 652, 320, 76)  # the info panel's description lines


def bright(path, box):
    """Light grey and white pixels: walls, never grass or uniforms."""
    return sum(1 for r, g, b in pw.pixels(path, box) if min(r, g, b) > 170 and max(r, g, b) - min(r, g, b) < 40)


def worker_point(path):
    """Below the first yellow hard hat in the base: a worker's body; None
    without one."""
    x, y, w, _ = HATS_BOX
    for i, (r, g, b) in enumerate(pw.pixels(path, HATS_BOX)):
        if r > 180 and g > 140 and b < 90 and r - b > 120:
            return x + i % w, y + i // w + 8
    return None


def vehicle_blue(path, box):
    """The dark blue of the side's hulls."""
    return sum(1 for r, g, b in pw.pixels(path, box) if b > 110 and r < 60 and g < 80)


def text_pixels(path, box):
    """The light pixels of a text."""
    return [i for i, (r, g, b) in enumerate(pw.pixels(path, box)) if r > 150 and g > 150]


def preview_green(path):
    """The placement preview's pure green about the site, the red gone from
    it: grass never has so little red."""
    return sum(1 for r, g, b in pw.pixels(path, PREVIEW_BOX) if g > 70 and g - r > 60)


def panel_cell(cell):
    """The box of a command panel cell, 1..9 in rows of three."""
    return 882 + (cell - 1) % 3 * 36, 634 + (cell - 1) // 3 * 36, 36, 36


def lab_button_shown(path):
    """The laboratory's cyan dome on its button in cell 4 of the build page."""
    return sum(1 for r, g, b in pw.pixels(path, panel_cell(4)) if r < 130 and g > 180 and b > 190) >= 20


def back_button_shown(path):
    """The red tile of a sub-menu's way back in cell 9: its left edge, where
    no pictogram reaches."""
    x, y, _, _ = panel_cell(9)
    return sum(1 for r, g, b in pw.pixels(path, (x + 2, y + 6, 3, 24)) if r > 100 and r > g + 40) >= 60


def list_row(column, row):
    x, w = column
    return x, LIST_TOP + row * LIST_ROW, w, LIST_ROW


def row_chosen(path, column, row):
    """The list's grey mark behind the row (the pointer elsewhere)."""
    x, y, w, h = list_row(column, row)
    return pw.pixels(path, (x + w - 8, y + h // 2, 1, 1))[0] == (54, 57, 60)


def text_mask(path, box):
    """The text in the box as a set of (x, y) in the box: the pixels more
    than half way from the background (the most common brightness) to the
    brightest one, so that texts of one font in other colours give the same
    set; empty without a text."""
    w = box[2]
    sums = [r + g + b for r, g, b in pw.pixels(path, box)]
    ground = max(set(sums), key=sums.count)
    top = max(sums)
    if top - ground < 150:
        return set()
    return {(i % w, i // w) for i, v in enumerate(sums) if v - ground > (top - ground) // 2}


def glyphs(path, box):
    """The text in the box from its own top left corner."""
    on = text_mask(path, box)
    if not on:
        return on
    x0, y0 = min(p[0] for p in on), min(p[1] for p in on)
    return {(px - x0, py - y0) for px, py in on}


def text_match(path, box, text):
    """How well the text `text` (a glyphs() set) shows somewhere in the box:
    the share of its pixels found less the share of others among them, at
    its best place; 1 for the very text."""
    seen = text_mask(path, box)
    if not text or not seen:
        return 0.0
    first = min(text, key=lambda p: (p[1], p[0]))
    tw, th = max(p[0] for p in text) + 1, max(p[1] for p in text) + 1
    best = 0.0
    for sx, sy in seen:
        dx, dy = sx - first[0], sy - first[1]
        found = sum(1 for px, py in text if (px + dx, py + dy) in seen)
        if found * 10 < len(text) * 7:
            continue
        inside = sum(1 for px, py in seen if dx <= px < dx + tw and dy <= py < dy + th)
        best = max(best, (found - (inside - found)) / len(text))
    return best


def press_until(p, name, button, test, tries=4):
    """Presses the panel button until test(screenshot) holds: a press before
    the building's worker has gone in (slow under load) is tried again."""
    for attempt in range(tries):
        p.s.click(*button)
        p.rest()
        try:
            return p.wait_for(name, test, timeout=15)
        except Failure:
            if attempt == tries - 1 or p.s.proc.poll() is not None:
                raise
    return None


def menu_shown(path):
    """The in-game menu's dark window left of its buttons."""
    px = pw.pixels(path, (290, 300, 40, 200))
    return sum(1 for r, g, b in px if g < 60) > len(px) * 9 // 10


def play(p, _home):
    s = p.s
    s.wait_for_screen("menu.png", False)
    s.click(*sw.SINGLE_BUTTON)
    time.sleep(1)
    s.click(*FRONTIER_ROW)
    time.sleep(0.5)
    s.click(*sw.START_BUTTON)
    p.rest()
    start = p.wait_for("base", pw.game_screen_shown)
    grass = bright(start, LAB_BOX)
    pools = text_pixels(start, POOLS_BOX)
    if not pools:
        raise Failure(f"no resource pools above the map ({start})")

    # The worker chosen by a click (the game paused, so that he stays where
    # he was seen); his page has the build button.
    s.key("space")
    start = p.wait_for("paused", pw.pause_label_shown, timeout=10)
    vehicle_before = vehicle_blue(start, VEHICLE_BOX)
    for attempt in range(3):
        point = worker_point(p.shot("find_worker"))
        if point is None:
            raise Failure("no worker's hard hat on the map")
        s.click(*point)
        p.rest()
        time.sleep(0.5)
        picked = p.shot("worker")
        if text_pixels(picked, INFO_TITLE_BOX) and len(text_pixels(picked, COMMAND_BOX)) > 20:
            break
    else:
        raise Failure(f"no worker picked after three clicks ({picked})")
    print(f"worker picked: {len(text_pixels(picked, INFO_TITLE_BOX))} pixels of his name")
    s.click(*BUILD_BUTTON)
    p.rest()
    p.wait_for("build_page", lambda path: lab_button_shown(path) and back_button_shown(path))
    s.xdotool("mousemove", str(LAB_BUTTON[0]), str(LAB_BUTTON[1]))
    time.sleep(1.5)
    p.shot("lab_hint")  # the button's hint with the cost
    # Before it is placed the laboratory shows under the pointer, green on
    # the free site.
    s.click(*LAB_BUTTON)
    s.xdotool("mousemove", str(LAB_SITE[0]), str(LAB_SITE[1]))
    preview = p.wait_for("lab_preview", lambda path: preview_green(path) > PREVIEW_PIXELS)
    print(f"placement preview: {preview_green(preview)} green pixels against {preview_green(start)} before")
    s.click(*LAB_SITE)
    p.rest()
    p.wait_for("lab_placed", lambda path: preview_green(path) < PREVIEW_PIXELS // 4)

    # The machinist goes into the assembly hall, the scholar into the study
    # hall; then the game goes on.
    for person, building in ((MACHINIST, HALL), (SCHOLAR, STUDY_HALL)):
        s.click(*person)
        time.sleep(0.5)
        p.right_click(*building)
        time.sleep(0.5)
    p.rest()
    s.key("space")
    p.wait_for("going_on", lambda path: not pw.pause_label_shown(path), timeout=10)
    time.sleep(8)  # their walk in

    # The hall with its machinist makes a vehicle, which leaves it: its
    # second chassis and second weapon chosen in the construction lists.
    s.click(*HALL)
    p.rest()
    hall = p.wait_for("hall", lambda path: row_chosen(path, CHASSIS_COLUMN, 0) and
                      len(glyphs(path, list_row(WEAPON_COLUMN, CHOSEN_ROW))) > 20)
    names = {}
    for what, column in (("chassis", CHASSIS_COLUMN), ("weapon", WEAPON_COLUMN)):
        names[what] = [glyphs(hall, list_row(column, row)) for row in (0, CHOSEN_ROW)]
        if names[what][0] == names[what][1]:
            raise Failure(f"the {what} list offers no second entry ({hall})")
        x, y, w, h = list_row(column, CHOSEN_ROW)
        s.click(x + w // 3, y + h // 2)
        p.rest()
        p.wait_for(f"{what}_chosen", lambda path: row_chosen(path, column, CHOSEN_ROW) and
                   not row_chosen(path, column, 0))
    # The order waits in the hall's queue, its line naming the weapon.
    press_until(p, "vehicle_ordered", CONSTRUCT_BUTTON,
                lambda path: text_match(path, INFO_LINES_BOX, names["weapon"][1]) > 0.9)

    # The study hall with its scholar researches: the first technology of
    # the basic research page, with its progress in the info panel.
    s.click(*STUDY_HALL)
    time.sleep(1)
    s.click(*RESEARCH_GROUP_BUTTON)
    p.rest()
    p.wait_for("research_page", back_button_shown)
    press_until(p, "research", FIRST_RESEARCH_BUTTON, lambda path: len(text_pixels(path, RESEARCH_LINE_BOX)) > 100)

    # The laboratory stands where the grass was, and the vehicle has left
    # the hall.
    built = p.wait_for("laboratory", lambda path: bright(path, LAB_BOX) > grass + 400, timeout=90)
    print(f"laboratory built: {bright(built, LAB_BOX)} wall pixels against {grass} before")
    if text_pixels(built, POOLS_BOX) == pools:
        raise Failure(f"the pools did not change while the laboratory was built ({built})")
    made = p.wait_for("vehicle", lambda path: vehicle_blue(path, VEHICLE_BOX) > vehicle_before + 80, timeout=90)
    print(f"vehicle made: {vehicle_blue(made, VEHICLE_BOX)} pixels of its hull north of the hall")

    # Picked by its face, the vehicle is the one chosen in the lists: the
    # info panel's title names the second chassis, a line the second weapon.
    def chosen_vehicle(path):
        chassis = [text_match(path, INFO_TITLE_BOX, t) for t in names["chassis"]]
        weapon = [text_match(path, INFO_LINES_BOX, t) for t in names["weapon"]]
        return chassis[1] > 0.9 and chassis[1] > chassis[0] and weapon[1] > 0.9 and weapon[1] > weapon[0]
    s.click(*VEHICLE_FACE)
    p.rest()
    p.wait_for("vehicle_info", chosen_vehicle)
    print("the vehicle has the chosen chassis and weapon")

    s.xdotool("mousemove", "600", "150")
    for attempt in range(3):
        s.key("Escape")
        time.sleep(1)
        if menu_shown(p.shot("game_menu")):
            break
    else:
        raise Failure("Escape never opened the in-game menu")
    s.click(*sw.MENU_QUIT_PROGRAM)
    time.sleep(1)
    if s.proc.poll() is None:
        p.shot("quit_question")
        s.click(*sw.YES_BUTTON)
    s.wait_for_exit("Quit the program")


def main():
    return pw.run(play, __doc__, "base window")


if __name__ == "__main__":
    sys.exit(main())
