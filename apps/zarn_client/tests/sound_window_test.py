#!/usr/bin/env python3
"""The real client in a real window: what it plays is heard.

    sound_window_test.py ZARN_CLIENT [SHOTS_DIR]

Starts the client under Xvfb (as menu_window_test.py does) with OpenAL's
wave-file writer as its sound device, so that everything the client plays
is mixed into a WAV file at the pace of a sound card, and reads that file
while driving the client with synthetic X input:

  1. while the main menu shows, its music sounds: the last second of the
     mix is well above silence;
  2. a click on "Single missions" sounds: the button's click tone rises in
     the mix just after the click, far above anything of the tone's pitch
     in the music before it;
  3. the skirmish "Hill Outpost" starts: the menu's music ends (the mix
     falls quiet while the map loads) and the game's own music sets in;
  4. the squad, chosen with a rectangle, is sent against the outpost's
     guards: shots are heard, loud bursts of noise setting in, spread over
     the spectrum as no tone of the interface is, and louder than the hits
     of the bullets, which alone never reach SHOT_LEVEL;
  5. the window's close message ends the client with exit code 0 and no
     error report.

Each step keeps its screenshot in SHOTS_DIR, the mix is kept there as
mix.wav.

Exit status 0 on success, 1 on a failure, 77 (skipped) when Xvfb, xdotool
or ImageMagick are missing.
"""

import array
import math
import os
import shutil
import struct
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menu_window_test as mw  # noqa: E402  (the window session and its tools)
import play_window_test as pw  # noqa: E402  (the player and the screen readers)
import save_window_test as sw  # noqa: E402  (the menus' buttons)

Failure = mw.Failure

RATE = 22050                        # the mix: 16-bit stereo at this rate
CLICK_HZ = 2200                     # the pitch of the buttons' click (content/soundgen)
MUSIC_LEVEL = 0.01                  # RMS of full scale: the music is on
QUIET_LEVEL = 0.003                 # RMS of full scale: nothing plays
SQUAD_BOX = sw.SQUAD_BOX            # where the squad stands at the start
GUARDS = (700, 190)                 # the outpost's guards on the hill
SHOT_LEVEL = 0.5                    # peak of full scale: a shot, not the hits (a third of it)
BLOCK = 256                         # samples of one analysis block


class Mix:
    """The WAV file OpenAL's wave writer fills while the client runs."""

    def __init__(self, path):
        self.path = path
        self.data = None

    def _find_data(self):
        with open(self.path, "rb") as f:
            head = f.read(4096)
        if head[:4] != b"RIFF" or head[8:12] != b"WAVE":
            return None
        at = 12
        while at + 8 <= len(head):
            tag, size = head[at:at + 4], struct.unpack("<I", head[at + 4:at + 8])[0]
            if tag == b"fmt ":
                channels, rate, bits = struct.unpack("<H", head[at + 10:at + 12])[0], \
                    struct.unpack("<I", head[at + 12:at + 16])[0], struct.unpack("<H", head[at + 22:at + 24])[0]
                if (channels, rate, bits) != (2, RATE, 16):
                    raise Failure(f"the mix is {channels} channels at {rate} Hz in {bits} bits, not as asked")
            if tag == b"data":
                return at + 8
            at += 8 + size
        return None

    def frames(self):
        """Stereo frames written so far."""
        if self.data is None:
            if not os.path.exists(self.path):
                return 0
            self.data = self._find_data()
            if self.data is None:
                return 0
        return max(0, os.path.getsize(self.path) - self.data) // 4

    def wait_frames(self, n, timeout=30):
        deadline = time.monotonic() + timeout
        while self.frames() < n:
            if time.monotonic() > deadline:
                raise Failure(f"the mix stopped growing at {self.frames()} frames ({self.path})")
            time.sleep(0.1)

    def mono(self, start, end):
        """Samples start..end (frames) as floats of full scale, the channels averaged."""
        start = max(0, start)
        with open(self.path, "rb") as f:
            f.seek(self.data + start * 4)
            raw = f.read((end - start) * 4)
        s = array.array("h")
        s.frombytes(raw[:len(raw) // 4 * 4])
        return [(s[i] + s[i + 1]) / 65536 for i in range(0, len(s) - 1, 2)]


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0


def tone_power(x, hz):
    """Goertzel power of the pitch in each block of x."""
    k = 2 * math.cos(2 * math.pi * hz / RATE)
    out = []
    for b in range(0, len(x) - BLOCK + 1, BLOCK):
        s1 = s2 = 0.0
        for v in x[b:b + BLOCK]:
            s1, s2 = v + k * s1 - s2, s1
        out.append(s1 * s1 + s2 * s2 - k * s1 * s2)
    return out


def shot_onsets(x, level=SHOT_LEVEL):
    """Where noises set in: blocks whose peak exceeds `level` and twice
    the block before, more than 0.1 s after the last onset, whose
    first blocks hold energy in most of four bands from 1 to 4 kHz (a
    noise, not a tone of the interface)."""
    starts, last = [], -RATE
    peaks = [max(abs(v) for v in x[b:b + BLOCK]) for b in range(0, len(x) - BLOCK + 1, BLOCK)]
    for i in range(1, len(peaks)):
        at = i * BLOCK
        if peaks[i] < level or peaks[i] < 2 * peaks[i - 1] or at - last < RATE // 10:
            continue
        part = x[at:at + 4 * BLOCK]
        bands = [sum(tone_power(part, hz)) for hz in (1000, 2000, 3000, 4000)]
        if sum(1 for b in bands if b > max(bands) / 100) >= 3:
            starts.append(at)
            last = at
    return starts


def music_plays(p, mix):
    """Step 1: the menu's music in the last second of the mix."""
    s = p.s
    deadline = time.monotonic() + 30
    while True:
        n = mix.frames()
        level = rms(mix.mono(n - RATE, n)) if n >= RATE else 0.0
        if level >= MUSIC_LEVEL:
            print(f"menu music: RMS {level:.3f} of full scale")
            return
        if s.proc.poll() is not None or time.monotonic() > deadline:
            raise Failure(f"no music while the menu shows: RMS {level:.4f} over the last second "
                          f"({n} frames mixed); {s.output()}")
        time.sleep(0.5)


def click_sounds(p, mix):
    """Step 2: the click's tone after a click on "Single missions"."""
    s = p.s
    s.xdotool("mousemove", str(sw.SINGLE_BUTTON[0]), str(sw.SINGLE_BUTTON[1]))
    time.sleep(0.5)
    at = mix.frames()
    s.xdotool("click", "1")
    mix.wait_frames(at + RATE // 2)
    before = max(tone_power(mix.mono(at - 3 * RATE, at), CLICK_HZ))
    deadline = time.monotonic() + 20
    while True:
        after = max(tone_power(mix.mono(at, mix.frames()), CLICK_HZ))
        if after >= 20 * before and after >= 1.0:
            break
        if s.proc.poll() is not None or time.monotonic() > deadline:
            raise Failure(f"no click heard: the {CLICK_HZ} Hz power rose from {before:.3f} to {after:.3f}")
        time.sleep(0.5)
    p.shot("single_page")
    print(f"click: the {CLICK_HZ} Hz power rose from {before:.3f} to {after:.1f}")


def quiet_run(x):
    """The longest run of blocks below QUIET_LEVEL in x, in seconds."""
    best = run = 0
    for b in range(0, len(x) - BLOCK + 1, BLOCK):
        run = run + 1 if rms(x[b:b + BLOCK]) < QUIET_LEVEL else 0
        best = max(best, run)
    return best * BLOCK / RATE


def fight_heard(p, mix):
    """Steps 3 and 4: the menu's music ends with the skirmish's start and
    the game's own music follows it, then shots."""
    s = p.s
    s.click(*sw.OUTPOST_ROW)
    time.sleep(0.5)
    start_click = mix.frames()
    s.click(*sw.START_BUTTON)
    p.rest()
    p.wait_for("map", pw.game_screen_shown, timeout=60)
    deadline = time.monotonic() + 30
    while True:
        n = mix.frames()
        level = rms(mix.mono(n - RATE, n))
        if level >= MUSIC_LEVEL:
            break
        if s.proc.poll() is not None or time.monotonic() > deadline:
            raise Failure(f"no music in the game: RMS {level:.4f} over the last second")
        time.sleep(0.5)
    gap = quiet_run(mix.mono(start_click, n))
    if gap < 0.2:
        raise Failure(f"the menu's music runs on into the game: the longest quiet stretch after Start is {gap:.2f} s")
    print(f"the menu's music ended ({gap:.1f} s of quiet), the game's plays: RMS {level:.3f}")

    p.drag(SQUAD_BOX[0] + 8, SQUAD_BOX[1], SQUAD_BOX[0] + SQUAD_BOX[2], SQUAD_BOX[1] + SQUAD_BOX[3])
    time.sleep(0.5)
    start = mix.frames() // 1024 * 1024  # blocks in step with the mixer's updates
    p.right_click(*GUARDS)
    p.rest()
    deadline = time.monotonic() + 120
    while True:
        n = mix.frames()
        bursts = shot_onsets(mix.mono(start, n))
        if len(bursts) >= 2:
            p.shot("fight")
            print(f"fight: {len(bursts)} shots heard, the first {bursts[0] / RATE:.1f} s after the order")
            return
        if s.proc.poll() is not None or time.monotonic() > deadline:
            p.shot("no_fight")
            raise Failure(f"{len(bursts)} shots heard in {(n - start) / RATE:.0f} s of the fight")
        time.sleep(1)


def play(p, home, mix):
    s = p.s
    s.wait_for_screen("menu.png", False)
    music_plays(p, mix)
    click_sounds(p, mix)
    fight_heard(p, mix)
    leave(p)


# The answers of the windows that end the skirmish when the fight is won:
# the medals' OK (two medal lines) and the debriefing's "leave".
WON_ANSWERS = ((512, 437), (512, 462))


def leave(p):
    """The window's close message ends the client. A modal window holds the
    close back, and the fight may have been won by now: then the medals and
    the debriefing show, and are answered before the next close."""
    s = p.s
    s.close_window()
    for answer in WON_ANSWERS:
        if not s.still_running(10):
            break
        path = p.shot("close_held")
        if not pw.window_shown(path):
            break
        print("the fight was won before the close: answering its window")
        s.click(*answer)
        p.rest()
        s.close_window()
    s.wait_for_exit("the window's close message")


def main():
    work = tempfile.mkdtemp(prefix="zarn_sound_window_")
    wave = os.path.join(work, "mix.wav")
    conf = os.path.join(work, "alsoft.conf")
    with open(conf, "w") as f:
        f.write(f"[general]\nchannels=stereo\nsample-type=int16\nfrequency={RATE}\n[wave]\nfile={wave}\n")
    mix = Mix(wave)

    def play_and_keep(p, home):
        try:
            play(p, home, mix)
        finally:
            if os.path.exists(wave):
                shutil.copy(wave, os.path.join(p.shots, "mix.wav"))
    try:
        return pw.run(play_and_keep, __doc__, "sound window",
                      env={"ALSOFT_DRIVERS": "wave", "ALSOFT_CONF": conf})
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
