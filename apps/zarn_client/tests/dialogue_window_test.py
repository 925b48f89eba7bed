#!/usr/bin/env python3
"""The real client in a real window: the demo mission's dialogue.

    dialogue_window_test.py ZARN_CLIENT [SHOTS_DIR]

Starts the client under Xvfb with a fresh game folder (as
menu_window_test.py does) and, with synthetic X input from xdotool:

  1. starts the mission "Ridge Patrol" (Demo) from the single missions
     page;
  2. its leader speaks his first line: the speech box shows his face
     (skin and hair, not the map's green) beside the line;
  3. his question shows with its two answers; the second one, "Along the
     river", is chosen with the mouse;
  4. the line that follows that answer shows in the speech box: its text is
     as long as the river line of the mission's texts, not the ridge line;
  5. the objectives show: the titles of their kinds in white, the
     objectives just added in their own colour; its button closes it;
  6. the squad's scientist finds the oil on the bank: its hint appears at
     the right end of the hint bar, slides to the left end, shows its text
     beside the pointer and goes when its time is over;
  7. Escape and "Quit the program" end the client with exit code 0 and no
     error report.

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
import base_window_test as bw  # noqa: E402  (the in-game menu and text readers)

Failure = mw.Failure

TEXTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "content", "missions", "Demo",
                     "texts.txt")
DEMO_ROW = (120, 145)              # "Ridge Patrol" in the single missions list
FACE_BOX = (8, 458, 80, 100)       # the speaker's face (gamescreen.lua)
SAY_BOX = (96, 458, 724, 100)      # the speaker's name and words beside it
SAY_TEXT_BOX = (96, 490, 724, 36)  # the words' first line, below the name
QUESTION_BOX = (240, 320, 544, 36)  # the question's line in the dialogue window
SECOND_ANSWER = (512, 437)         # the dialogue's second button
OBJECTIVES_LINES = (272, 312, 480, 112)  # the objectives window's four lines
OBJECTIVES_OK = (512, 455)         # its button
HINT_BAR = (0, 573, 1024, 32)      # where the hint pictures slide (above the panel)
SIGHT_RED = (220, 80, 60)          # the picture of a sight hint
HINT_TEXT_BOX = (0, 440, 500, 132)  # where a hint's text shows over the bar's left end


def texts():
    """The mission's lines ($ ident, then "- text") and its question."""
    lines, found, ident = {}, None, None
    with open(TEXTS, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("$ "):
                ident = line[2:].strip()
            elif ident and line.startswith("- "):
                lines[ident] = line[2:]
                ident = None
            elif line.startswith("? ") and found is None:
                found = "?"
            elif found == "?":
                found = line
    return lines, found


def light(c):
    return min(c) > 150


def text_extent(path, box):
    """The leftmost and rightmost column of light text pixels in the box; None without any."""
    x, _, w, _ = box
    cols = [i % w for i, c in enumerate(pw.pixels(path, box)) if light(c)]
    return (x + min(cols), x + max(cols)) if cols else None


def face_shown(path):
    """Skin in the face box: reddish light pixels, where the map is green."""
    px = pw.pixels(path, FACE_BOX)
    skin = sum(1 for r, g, b in px if r > 150 and r > g + 15 and g > b and r - b > 40)
    return skin > len(px) // 10


def hint_x(path):
    """The left edge of the sight hint's picture on the hint bar; None without one."""
    x0, _, w, _ = HINT_BAR
    cols = [i % w for i, c in enumerate(pw.pixels(path, HINT_BAR))
            if all(abs(a - b) <= 24 for a, b in zip(c, SIGHT_RED))]
    return x0 + min(cols) if len(cols) > 200 else None


def objective_marks(path):
    """The objectives' lines by their colour: the white of the kinds' titles
    and the warm colour of the objectives the script has just added; the
    pixels of each."""
    px = pw.pixels(path, OBJECTIVES_LINES)
    titles = sum(1 for c in px if min(c) > 200)
    new = sum(1 for r, g, b in px if r > 200 and r - b > 40 and g > b)
    return titles, new


def play(p, _home):
    s = p.s
    lines, question = texts()
    s.wait_for_screen("menu.png", False)
    s.click(*sw.SINGLE_BUTTON)
    time.sleep(1)
    s.click(*DEMO_ROW)
    time.sleep(0.5)
    s.click(*sw.START_BUTTON)
    p.rest()
    p.wait_for("map", pw.game_screen_shown, timeout=60)

    # The leader's first line with his face.
    said = p.wait_for("first_line", lambda path: face_shown(path) and text_extent(path, SAY_TEXT_BOX), timeout=60)
    print(f"first line: the face and {text_extent(said, SAY_TEXT_BOX)} of text")

    # His question with two answers; the second is chosen.
    asked = p.wait_for("question", lambda path: pw.window_shown(path) and text_extent(path, QUESTION_BOX), timeout=60)
    left, right = text_extent(asked, QUESTION_BOX)
    per_char = (right - left + 1) / len(question)
    s.click(*SECOND_ANSWER)
    p.rest()

    # The river line: its length, not the ridge line's.
    river, ridge = len(lines["DRiver"]) * per_char, len(lines["DRidge"]) * per_char
    def river_line(path):
        e = text_extent(path, SAY_TEXT_BOX)
        return face_shown(path) and e is not None and abs(e[1] - e[0] - river) < abs(e[1] - e[0] - ridge) and \
            not pw.window_shown(path)
    answer = p.wait_for("answer_line", river_line)
    left, right = text_extent(answer, SAY_TEXT_BOX)
    print(f"answer line: {right - left + 1} pixels wide (the river line {river:.0f}, the ridge line {ridge:.0f})")

    # The objectives, each line in the colour of its kind and state.
    shown = p.wait_for("objectives", lambda path: pw.window_shown(path) and min(objective_marks(path)) > 300,
                       timeout=60)
    print(f"objectives: {objective_marks(shown)} pixels of titles and of new objectives")
    s.click(*OBJECTIVES_OK)
    p.rest()
    p.wait_for("objectives_closed", lambda path: not pw.window_shown(path))

    # The scientist finds the oil: the hint slides in from the right, rests
    # at the left, tells its text under the pointer and goes.
    first = p.wait_for("hint_appears", lambda path: hint_x(path) is not None, timeout=90)
    start = hint_x(first)
    rested = p.wait_for("hint_rests", lambda path: hint_x(path) is not None and hint_x(path) <= 4, timeout=20)
    if start <= hint_x(rested) + 100:
        raise Failure(f"the hint did not slide: first at x={start}, then at {hint_x(rested)} ({first}, {rested})")
    print(f"hint: first seen at x={start}, rests at x={hint_x(rested)}")
    before = len(bw.text_pixels(rested, HINT_TEXT_BOX))
    s.xdotool("mousemove", "16", str(HINT_BAR[1] + 16))
    p.wait_for("hint_text", lambda path: len(bw.text_pixels(path, HINT_TEXT_BOX)) > before + 100, timeout=15)
    p.rest()
    p.wait_for("hint_gone", lambda path: hint_x(path) is None, timeout=60)

    s.xdotool("mousemove", "600", "150")
    for attempt in range(3):
        s.key("Escape")
        time.sleep(1)
        if bw.menu_shown(p.shot("game_menu")):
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
    return pw.run(play, __doc__, "dialogue window")


if __name__ == "__main__":
    sys.exit(main())
