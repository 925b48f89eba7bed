#!/usr/bin/env python3
"""Contact sheet of the generated people and animals, put together as the world drawing does.

    scripts/people_sheet.py <sets folder> <out.png> [scale]

Reads picgen's output (build/debug/content-pictures/sets) and draws one row
per class of nation 1 (and the classes of the other nations that nation 1
lacks), then the apemen and the animals: shadow, body, carried crate and
head, placed by the body pictures' point records and depth-tested like the
game, through telling pictures of direction 2 and the standing picture of
every direction; then falling pictures.  Ramp 1 is painted blue as a side
palette would paint it, the heads in skin with dark hair.  A tool for looking
at the pictures; nothing reads its output.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vehicle_sheet import Sets, Sheet  # noqa: E402


def ramp(pal, r, rgb):
    for i in range(24):
        t = 0.08 + 1.02 * i / 23
        c = [min(255, int(v * t if t <= 1 else v + (255 - v) * (t - 1) * 2)) for v in rgb]
        pal[24 * (r - 1) + 1 + i] = ((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3)


SKIN, HAIR, CAP = (216, 160, 124), (74, 54, 38), (48, 48, 96)
HUMANS = ['me_m_rifle', 'me_f_rifle', 'me_m_wright', 'me_m_machinist', 'me_m_scholar', 'me_m_marksman',
          'me_m_quarter', 'me_m_vanguard', 'me_m_bombard', 'me_m_rocketeer', 'me_m_envoy', 'me_m_medic',
          'me_m_pathfinder', 'kh_m_rifle', 'kh_m_rider', 'bo_m_rifle', 'bo_m_grenadier']
# Pictures of direction 2: standing, idle, walking, aiming, walking ready or
# carrying, crawling, working, lying and aiming, then the other directions.
HUMAN_PICS = [1, 3, 9, 13, 17, 21, 28, 30, 37, 45, 50, 55, 61, 79, 84, 112, 120, 133]
APES = ['wi_hominid', 'wi_hombrave', 'wi_homdrudge', 'wi_homzealot']
APE_PICS = [1, 3, 9, 13, 17, 36, 41, 45, 50, 56, 68, 71, 82, 97, 106, 124, 127, 139]
ANIMALS = {'wi_sabrecat': (87, [1, 7, 9, 12, 21, 35, 60, 61, 64, 67, 72, 78, 84]),
           'wi_dawnhorse': (84, [1, 9, 11, 16, 19, 22, 30, 44, 58, 62, 66, 72, 76, 80]),
           'wi_hookbeak': (29, [1, 3, 5, 10, 12, 14, 17, 19, 26, 28]),
           'wi_pouchmouse': (17, [1, 13, 14, 15, 16, 17]),
           'wi_frog': (26, [1, 3, 5, 7, 11, 15, 19, 23, 25]),
           'wi_pike': (37, [1, 2, 4, 6, 9, 15, 21, 27, 33])}
CW, CH = 40, 44


class PeopleSets(Sets):
    def get(self, name):
        fresh = name not in self.cache
        frames, pal = super().get(name)
        if fresh and pal is not None and name.endswith('head.gmz'):
            pal = list(pal)
            for r in range(2, 8):
                ramp(pal, r, SKIN)
            ramp(pal, 1, CAP)
            ramp(pal, 3, HAIR)
            self.cache[name] = (frames, pal)
        return self.cache[name]


def person(sheet, sets, sym, count, pic, x, y, heads=True):
    base = 'people\\' + sym
    sheet.put(base + '.gms', pic, x, y, 32)
    sheet.put(base + '.gmz', pic, x, y, 32)
    if sym.startswith('me_m_wright') and 45 <= (pic - 1) % count + 1 <= 61:
        k = (pic - 1) % count + 1
        sheet.put('people\\u-m-eng-box1.gmz', (2 if k == 45 else k - 45 + 2) + 18 * ((pic - 1) // count), x, y, 32)
    pts = sets.points(base + '.gmz', pic)
    if heads and pts:
        hx, hy, hz = pts[0]
        d = (pic - 1) // count
        k = (pic - 1) % count + 1
        bowed = 36 if 50 <= k <= 86 and ('rifle' in sym or 'vanguard' in sym) else 0
        sheet.put('people\\%s-1head.gmz' % ('w' if '_f_' in sym else 'm'), (6 * d + 36) % 36 + 1 + bowed, x + hx,
                  y + hy, 32 + hz)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    sets = PeopleSets(sys.argv[1])
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 3
    cols = len(HUMAN_PICS) + 5
    rows = len(HUMANS) + len(APES) + len(ANIMALS) + 2
    sheet = Sheet(sets, CW * cols, CH * rows)
    r = 0
    for group, pics, count in ((HUMANS, HUMAN_PICS, 140), (APES, APE_PICS, 150)):
        for sym in group:
            col = [2 * count + p for p in pics] + [1 + d * count for d in (0, 1, 3, 4, 5)]
            for k, pic in enumerate(col):
                person(sheet, sets, sym, count, pic, k * CW + CW // 2, r * CH + CH * 3 // 4)
            r += 1
    for sym, (count, pics) in ANIMALS.items():
        col = [2 * count + p for p in pics] + [1 + d * count for d in (0, 1, 3, 4, 5)]
        for k, pic in enumerate(col):
            person(sheet, sets, sym, count, pic, k * CW + CW // 2, r * CH + CH * 3 // 4, heads=False)
        r += 1
    for sym in ('me_m_rifle-fal', 'me_m_vanguard-fal'):
        for k, pic in enumerate([25 + i for i in range(12)] + [12, 48, 60]):
            sheet.put('people\\%s.gms' % sym, pic, k * CW * 3 // 2 + CW, r * CH + CH // 2, 32)
            sheet.put('people\\%s.gmz' % sym, pic, k * CW * 3 // 2 + CW, r * CH + CH // 2, 32)
        r += 1
    sheet.save(sys.argv[2], scale)


if __name__ == '__main__':
    main()
