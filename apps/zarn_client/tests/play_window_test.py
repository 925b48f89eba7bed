#!/usr/bin/env python3
"""The real client in a real window: a mission played from the menu.

    play_window_test.py ZARN_CLIENT [SHOTS_DIR]

Starts the client under Xvfb with a fresh game folder (as
menu_window_test.py does) and plays as a person would, with synthetic X
input from xdotool:

  0. a new profile "Ada" is made on the profiles page and becomes the
     active one (the campaign's state is kept in its folder);
  1. "Campaign", then "Continue": the campaign's intro plays and a key
     skips it, the first mission's film waits for a key, a key goes on, the
     loading screen passes and the map shows with the squad at the left and
     the panel along the bottom;
  2. a rectangle drawn around the squad and a right click on open ground
     below the lake: the squad walks there;
  3. Ctrl+1 makes the squad group 1; one soldier picked by a click and sent
     back with a right click; Space pauses (the pause label shows and
     nothing on the map moves) and Space again goes on (the label goes):
     that one soldier walks back, the others stay;
     key 1 calls the group again and a right click sends it to the goal;
  4. the group sent to the stockade wins the mission: the medal window, the
     skill reward (the third skill chosen for the first person) and the
     mission result show, "go on" plays the second mission's film and,
     after a key, the team selection, whose "Start the mission" shows the
     second mission's map;
  5. Escape opens the in-game menu; "Quit the mission" and "Yes" show the
     campaign page again;
  6. Escape twice ends the client with exit code 0 and no error report.

What the squad does is read from the screen: the side's blue is counted in
boxes of the map view, where the ground is green and the lake lies apart.
Each step keeps its screenshot in SHOTS_DIR (default: a folder under the
temporary directory, printed at the end).

Exit status 0 on success, 1 on a failure, 77 (skipped) when Xvfb, xdotool
or ImageMagick are missing.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menu_window_test as mw  # noqa: E402  (the window session and its tools)

Failure = mw.Failure

CAMPAIGN_BUTTON = mw.CAMPAIGN_BUTTON
PROFILES_BUTTON = (512, 456)       # the main menu's "Profiles"
PROFILE_NAME_FIELD = (590, 234)    # the profiles page's name field
NEW_PROFILE_BUTTON = (590, 280)    # "New profile"
PROFILES_BACK = (904, 708)
PROFILE = "Ada"
CONTINUE_BUTTON = (564, 708)       # the campaign page's "Continue"
QUIT_MISSION_BUTTON = (512, 434)   # the fifth command of the in-game menu
YES_BUTTON = (512, 392)            # the first answer of the question that follows
# Boxes of the map view (x, y, w, h) at the mission's start view.
START_BOX = (40, 220, 130, 180)    # where the squad stands
GOAL = (220, 490)                  # open ground below the lake
GOAL_BOX = (100, 380, 240, 220)
PANEL_POINT = (512, 700)           # inside the bottom panel
PANEL_COLOUR = (12, 16, 20)        # the panel's areas
MENU_COLOUR = (16, 20, 24)         # the menu's background
STOCKADE = (800, 330)              # open ground before the stockade's gate
MEDALS_OK = (512, 451)             # the answer of the medal window (three lines)
RESULT_GO_ON = (512, 426)          # the first answer of the mission result (three lines)
WINDOW_BOX = (282, 430, 60, 30)    # inside a window of the middle, left of its answers
REWARD_BOX = (160, 580, 40, 20)    # the skill reward window's empty corner, bottom left
REWARD_SKILL3 = (492, 448)         # its third skill's button
REWARD_OK = (512, 584)
TEAM_BOX = (884, 138, 10, 16)      # the team selection window's empty edge, top right
TEAM_START = (602, 634)            # its "Start the mission"
MAP_POINT = (600, 150)             # open ground of the map view
PAUSE_LABEL_BOX = (440, 195, 140, 26)  # the pause label's letters
MIN_UNIT_PIXELS = 120              # the squad of four in a box


def pixels(path, box):
    x, y, w, h = box
    raw = subprocess.run([shutil.which("convert", path="/usr/bin:/bin"), path, "-crop", f"{w}x{h}+{x}+{y}",
                          "-depth", "8", "rgb:-"], capture_output=True, check=True, timeout=20).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def is_blue(c):
    r, g, b = c
    return b > g + 30 and b > r + 30


def side_blue(path, box):
    """Pixels of the side's blue in the box: blue well above red and green."""
    return sum(1 for c in pixels(path, box) if is_blue(c))


def soldier_point(path, box):
    """The middle of the highest soldier in the box: the mean of the blue
    pixels within 12 by 28 pixels below the box's highest blue pixel; None
    without one."""
    x, y, w, _ = box
    blue = [(x + i % w, y + i // w) for i, c in enumerate(pixels(path, box)) if is_blue(c)]
    if not blue:
        return None
    tx, ty = blue[0]
    body = [(bx, by) for bx, by in blue if abs(bx - tx) <= 6 and by - ty <= 28]
    return sum(b[0] for b in body) // len(body), sum(b[1] for b in body) // len(body)


def game_screen_shown(path):
    """The panel along the bottom and green ground in the map view."""
    panel = pixels(path, (PANEL_POINT[0], PANEL_POINT[1], 1, 1))[0]
    ground = pixels(path, (MAP_POINT[0], MAP_POINT[1], 1, 1))[0]
    return panel == PANEL_COLOUR and ground[1] > ground[0] + 20 and ground[1] > ground[2] + 20


def dark(path, box):
    px = pixels(path, box)
    return sum(1 for r, g, b in px if g < 60) > len(px) * 9 // 10


def window_ground(path, box):
    """The box shows a window's own dark blue grey, not the black of a film."""
    px = pixels(path, box)
    return sum(1 for r, g, b in px if 15 < b < 60 and g < 60 and r < 60) > len(px) * 9 // 10


# The intro's picture fills the 1024 x 768 window.
INTRO_SKY_BOX = (0, 0, 64, 64)           # dawn sky, blue above red
INTRO_TITLE_BOX = (300, 130, 424, 110)   # the campaign's name in pale gold


def intro_shown(path):
    """The intro's sky in the top left corner."""
    px = pixels(path, INTRO_SKY_BOX)
    return sum(1 for r, g, b in px if b > r + 15 and b > 50) > len(px) * 9 // 10


def intro_title_shown(path):
    """The intro's title letters over its sky."""
    px = pixels(path, INTRO_TITLE_BOX)
    return intro_shown(path) and sum(1 for r, g, b in px if r > 190 and g > 160 and b < 170 and r > b + 40) > 2000


def skip_intro(p, keep=None):
    """Waits for the campaign's intro (until its title shows when `keep`
    names the screenshot to keep), then a key skips it."""
    if keep:
        p.wait_for(keep, intro_title_shown, timeout=30)
    else:
        p.wait_for("intro", intro_shown, timeout=30)
    p.s.key("space")


FACES_TOP = (280, 6, 560, 1)        # the top edge of the face boxes along the top of the map view


def selected_faces(path):
    """The faces framed as chosen (white the panel's, green the others'):
    runs of bright pixels along their top edge."""
    runs = length = 0
    for c in pixels(path, FACES_TOP) + [(0, 0, 0)]:
        if max(c) > 100:
            length += 1
        else:
            runs += length >= 40
            length = 0
    return runs


def pause_label_shown(path):
    """The white letters of "Paused" over the map."""
    return sum(1 for c in pixels(path, PAUSE_LABEL_BOX) if min(c) > 215) > 100


def window_shown(path):
    """A window over the map: its empty part left of the answers dark."""
    return dark(path, WINDOW_BOX)


class Player:
    def __init__(self, session, shots):
        self.s = session
        self.shots = shots
        self.n = 0
        self.last = ""  # the last screenshot kept, for a failure's reason
        session.on_match = self.keep

    def keep(self, name, path):
        """A copy of a screenshot that matched the reference `name`."""
        self.n += 1
        self.last = f"{self.n:02d}_{os.path.splitext(name)[0]}.png"
        shutil.copy(path, os.path.join(self.shots, self.last))

    def shot(self, name):
        self.n += 1
        path = os.path.join(self.shots, f"{self.n:02d}_{name}.png")
        self.s.screenshot(path)
        self.last = os.path.basename(path)
        return path

    def wait_for(self, name, test, timeout=30):
        """Screenshots until test(path) holds; the last one on failure."""
        deadline = time.monotonic() + timeout
        while True:
            if self.s.proc.poll() is not None:
                raise Failure(f"the client ended with {self.s.proc.returncode} while waiting for {name}: "
                              f"{self.s.output()}")
            path = self.shot(name)
            if test(path):
                return path
            if time.monotonic() > deadline:
                raise Failure(f"{name} never showed; last screenshot {path}")
            os.remove(path)
            self.n -= 1
            time.sleep(0.5)

    def drag(self, x0, y0, x1, y1):
        self.s.xdotool("mousemove", str(x0), str(y0))
        self.s.xdotool("mousedown", "1")
        for i in range(1, 6):
            time.sleep(0.1)
            self.s.xdotool("mousemove", str(x0 + (x1 - x0) * i // 5), str(y0 + (y1 - y0) * i // 5))
        time.sleep(0.2)
        self.s.xdotool("mouseup", "1")

    def right_click(self, x, y):
        self.s.xdotool("mousemove", str(x), str(y))
        time.sleep(0.2)
        self.s.xdotool("click", "3")

    def rest(self):
        # Inside the panel: the pointer neither scrolls the map nor covers it.
        self.s.xdotool("mousemove", str(PANEL_POINT[0]), str(PANEL_POINT[1]))


def new_profile(p, home, name=PROFILE):
    """A profile made on the profiles page becomes the active one."""
    s = p.s
    s.wait_for_screen("menu.png", False)
    s.click(*PROFILES_BUTTON)
    time.sleep(1)
    s.click(*PROFILE_NAME_FIELD)
    s.xdotool("type", "--delay", "80", name)
    time.sleep(0.3)
    s.click(*NEW_PROFILE_BUTTON)
    p.rest()
    deadline = time.monotonic() + 30
    while not os.path.isdir(profile_folder(home, name)):
        if time.monotonic() > deadline:
            raise Failure(f"no profile folder {profile_folder(home, name)}")
        time.sleep(0.5)
    time.sleep(1)
    p.shot("profile")
    s.click(*PROFILES_BACK)
    p.rest()


def profile_folder(home, name=PROFILE):
    return os.path.join(home, "UserProfiles", "normal", name)


def black_corner(path):
    return all(c == (0, 0, 0) for c in pixels(path, (0, 0, 64, 64)))


def start_campaign(p):
    """From the main menu: "Campaign" and "Continue", the intro skipped, the
    first mission's film and its map with the squad at the start; the
    squad's blue pixels."""
    s = p.s
    s.wait_for_screen("menu.png", False)
    s.click(*CAMPAIGN_BUTTON)
    s.wait_for_screen("campaign.png", False)
    s.click(*CONTINUE_BUTTON)
    skip_intro(p)
    # The film waits for a key on a black screen.
    p.wait_for("film", black_corner)
    s.key("space")

    def map_shown(path):
        return game_screen_shown(path) and side_blue(path, START_BOX) >= MIN_UNIT_PIXELS
    p.rest()
    start = p.wait_for("map", map_shown, timeout=90)
    squad = side_blue(start, START_BOX)
    print(f"map shown: the squad has {squad} blue pixels at the start")
    return squad


def command_the_squad(p, squad):
    """The squad chosen with a rectangle walks below the lake, becomes group
    1, one soldier goes back while the game is paused and goes on, and the
    group is called again to the goal."""
    s = p.s
    p.drag(START_BOX[0], START_BOX[1], START_BOX[0] + START_BOX[2], START_BOX[1] + START_BOX[3])
    time.sleep(0.5)
    p.right_click(*GOAL)
    p.rest()

    def squad_at_goal(path):
        return side_blue(path, START_BOX) < squad // 10 and side_blue(path, GOAL_BOX) >= squad * 7 // 10
    p.wait_for("squad_walking", squad_at_goal, timeout=90)
    time.sleep(2)  # the last steps into the formation
    arrived = p.wait_for("squad_arrived", squad_at_goal)
    at_goal = side_blue(arrived, GOAL_BOX)
    print(f"squad arrived: {at_goal} blue pixels at the goal")

    # The squad becomes group 1.
    s.xdotool("key", "ctrl+1")
    time.sleep(0.3)

    # One soldier, picked by a click on him, is sent back; a click that
    # found nobody (a soldier still taking his place) is tried again.
    for attempt in range(5):
        point = soldier_point(p.shot("pick_soldier"), GOAL_BOX)
        if point is None:
            raise Failure("no soldier at the goal to pick")
        s.xdotool("mousemove", str(point[0]), str(point[1]))
        time.sleep(0.3)
        s.xdotool("click", "1")
        p.rest()
        try:
            p.wait_for("one_chosen", lambda path: selected_faces(path) == 1, timeout=10)
            break
        except Failure:
            continue
    else:
        raise Failure("no soldier was chosen alone after five picks")
    p.right_click(START_BOX[0] + START_BOX[2] // 2, START_BOX[1] + START_BOX[3] // 2)
    p.rest()
    p.wait_for("soldier_leaving", lambda path: side_blue(path, GOAL_BOX) < at_goal * 19 // 20)

    # Pause: the pause label shows and nothing on the map moves; Space again
    # takes the label away and the game goes on.
    s.xdotool("key", "space")
    paused1 = p.wait_for("paused", pause_label_shown, timeout=20)
    time.sleep(1.5)
    paused2 = p.shot("still_paused")
    if pixels(paused1, (0, 0, 1024, 600)) != pixels(paused2, (0, 0, 1024, 600)):
        raise Failure(f"the map changed while the game was paused ({paused1}, {paused2})")
    s.xdotool("key", "space")
    p.wait_for("going_on", lambda path: not pause_label_shown(path), timeout=20)

    # The one soldier walks back; the rest of the squad stays.
    def one_back(path):
        back, stay = side_blue(path, START_BOX), side_blue(path, GOAL_BOX)
        return back >= squad // 10 and stay >= at_goal // 2 and stay < at_goal * 9 // 10
    back = p.wait_for("one_soldier_back", one_back, timeout=90)
    print(f"one soldier back: {side_blue(back, START_BOX)} blue pixels at the start, "
          f"{side_blue(back, GOAL_BOX)} at the goal")

    # Key 1 calls the whole group again; it walks back to the goal. An order
    # that did not reach every soldier (a busy machine) is given again.
    for attempt in range(3):
        s.xdotool("key", "1")
        time.sleep(0.5)
        p.right_click(*GOAL)
        p.rest()
        try:
            p.wait_for("group_at_goal", squad_at_goal, timeout=45)
            break
        except Failure:
            if attempt == 2:
                raise


def win_first_mission(p):
    """From the main menu (the profile made): the first campaign mission
    started, its squad commanded and sent to the stockade, which wins it:
    the medal window, the skill reward (the third skill chosen for the
    first person) and the mission result, whose "go on" is pressed."""
    s = p.s
    command_the_squad(p, start_campaign(p))
    s.xdotool("key", "1")
    time.sleep(0.3)
    p.right_click(*STOCKADE)
    p.rest()
    p.wait_for("medals", window_shown, timeout=180)
    s.click(*MEDALS_OK)
    p.rest()
    p.wait_for("skill_reward", lambda path: window_ground(path, REWARD_BOX))
    s.click(*REWARD_SKILL3)
    p.rest()
    time.sleep(0.5)
    p.shot("skill_chosen")
    s.click(*REWARD_OK)
    p.rest()
    p.wait_for("mission_result", window_shown)
    s.click(*RESULT_GO_ON)
    p.rest()


def start_second_mission(p):
    """After the first mission's result: the second mission's film, after a
    key the team selection, and its "Start the mission" shows the second
    mission's map."""
    s = p.s
    p.wait_for("second_film", black_corner, timeout=60)
    s.key("space")
    p.rest()
    p.wait_for("team_selection", lambda path: window_ground(path, TEAM_BOX), timeout=60)
    s.click(*TEAM_START)
    p.rest()
    return p.wait_for("second_mission", game_screen_shown, timeout=90)


def campaign_page_shown(path):
    return pixels(path, (8, 8, 1, 1))[0] == MENU_COLOUR and \
        pixels(path, (PANEL_POINT[0], PANEL_POINT[1], 1, 1))[0] != PANEL_COLOUR


def leave_campaign_mission(p):
    """Escape opens the in-game menu; "Quit the mission" and "Yes" show the
    campaign page again."""
    s = p.s
    s.key("Escape")
    p.rest()
    time.sleep(1)
    p.shot("game_menu")
    s.click(*QUIT_MISSION_BUTTON)
    p.rest()
    time.sleep(1)
    p.shot("leave_question")
    s.click(*YES_BUTTON)
    p.rest()
    p.wait_for("back_on_campaign_page", campaign_page_shown)


def play(p, home):
    s = p.s
    new_profile(p, home)
    win_first_mission(p)
    start_second_mission(p)
    if not os.listdir(profile_folder(home)):
        raise Failure(f"the campaign kept nothing in the new profile's folder {profile_folder(home)}")
    leave_campaign_mission(p)
    s.key("Escape")
    s.wait_for_screen("menu.png", False)
    s.key("Escape")
    s.wait_for_exit("Escape on the menu")


def log_text(home, channel):
    """A log channel of the client's full logging ("" when never written)."""
    paths = glob.glob(os.path.join(home, "debug", f"LOG_*_{channel}.txt"))
    if not paths:
        return ""
    with open(paths[0], "rb") as f:
        return f.read().decode(errors="replace")


def check_error_logs(home):
    """Fails on a Lua error (the DX log's "LUAError" lines), a drawing error
    (the grerror log) or a crash (the crash log) of the client's run."""
    lua = [line for line in log_text(home, "DX").splitlines() if "LUAError" in line]
    if lua:
        raise Failure(f"Lua errors: {lua[:5]}")
    drawing = log_text(home, "grerror").strip()
    if drawing:
        raise Failure(f"drawing errors: {drawing[:500]}")
    crash = log_text(home, "Crash").strip()
    if crash:
        raise Failure(f"the client crashed: {crash[:500]}")


def keep_logs(home, shots):
    """The client's output and logs beside the screenshots of a failed run."""
    for path in [os.path.join(home, "client_output.txt"), *glob.glob(os.path.join(home, "debug", "LOG_*.txt"))]:
        if os.path.isfile(path):
            shutil.copy(path, shots)


def run(play_fn, doc, label, env=None, args=()):
    """Runs play_fn(player, game folder) in a fresh client under Xvfb, with
    the command line ZARN_CLIENT [SHOTS_DIR], the client's switches `args`
    (and LOG, full logging) and `env` added to the client's environment
    (mw.Session); fails on an error of the logs (check_error_logs). A
    failure ends the output with its reason on one line. The exit status."""
    if len(sys.argv) < 2:
        print(doc)
        return 2
    sys.stdout.reconfigure(line_buffering=True)  # in order with the errors
    client = os.path.abspath(sys.argv[1])
    prefix = "zarn_" + label.replace(" ", "_") + "_shots_"
    shots = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix=prefix)
    shutil.rmtree(shots, ignore_errors=True)  # only this run's screenshots
    os.makedirs(shots, exist_ok=True)
    start = time.monotonic()
    xvfb, display = mw.start_xvfb()
    home = mw.game_folder(os.path.dirname(client))
    player = None
    try:
        session = mw.Session(client, display, home, args=["LOG", *args], env=env)
        try:
            player = Player(session, shots)
            play_fn(player, home)
        finally:
            session.stop()
        check_error_logs(home)
    except Exception as e:  # noqa: BLE001  (any fault fails the test with its reason)
        keep_logs(home, shots)
        step = f" at {player.last}" if player and player.last else ""
        print(f"screenshots and logs in {shots}")
        mw.report_failure(e, f" ({label}{step}, {time.monotonic() - start:.0f} s)")
        return 1
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)
    print(f"{label} test passed in {time.monotonic() - start:.1f} s; screenshots in {shots}")
    return 0


def main():
    return run(play, __doc__, "play window")


if __name__ == "__main__":
    sys.exit(main())
