#!/usr/bin/env python3
"""Contact sheet of the generated vehicles, put together as the world drawing does.

    scripts/vehicle_sheet.py <sets folder> <vehicles.txt> <out.png> [scale]

Reads picgen's output (build/debug/content-pictures/sets) and the vehicle
rules text and draws one row per vehicle: shadow, wheels, chassis, engine,
control and weapon, placed by the chassis pictures' point records and
depth-tested like the game, through every third direction and three tilts;
then the mastodon with its rider and the behemoth with its guns.  Ramp 1 is
painted blue as a side palette would paint it.  A tool for looking at the
pictures; nothing reads its output.
"""
import os
import re
import struct
import sys
import zlib

SIDE = (60, 110, 200)


def side_ramp(pal):
    pal = list(pal)
    for i in range(24):
        t = 0.08 + 1.02 * i / 23
        c = [min(255, int(v * t if t <= 1 else v + (255 - v) * (t - 1) * 2)) for v in SIDE]
        pal[1 + i] = ((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3)
    return pal


class Sets:
    """GM sets of the folder by game name, with their palettes."""

    def __init__(self, root):
        self.root, self.cache = root, {}

    def get(self, name):
        if name not in self.cache:
            path = os.path.join(self.root, name.replace('\\', '/'))
            with open(path, 'rb') as f:
                b = f.read()
            pos = 6 + struct.unpack_from('<H', b, 4)[0]
            typ = chr(b[pos])
            count = struct.unpack_from('<H', b, pos + 1)[0]
            pos += 3
            frames = []
            for _ in range(count):
                n = struct.unpack_from('<H', b, pos)[0]
                spec = b[pos + 2:pos + 2 + n]
                pos += 2 + n
                dx, dy, size = struct.unpack_from('<HHi', b, pos)
                data = b[pos + 8:pos + 8 + size]
                pos += 8 + size
                ox = oy = 0
                points = []
                if n >= 4:
                    ox, oy = struct.unpack_from('<hh', spec, 0)
                    vals = struct.unpack_from('<%dh' % ((n - 4) // 2), spec, 4)[2:]  # the skipped pair
                    points = [vals[i:i + 3] for i in range(0, len(vals) - 2, 3)]
                frames.append((typ, dx, dy, ox, oy, data, points))
            pal = None
            p16 = path.rsplit('.', 1)[0] + '.p16'
            if os.path.exists(p16):
                with open(p16, 'rb') as f:
                    pb = f.read()
                pal = side_ramp(struct.unpack_from('<%dH' % (len(pb) // 2), pb))
            self.cache[name] = (frames, pal)
        return self.cache[name]

    def points(self, name, pic):
        return self.get(name)[0][pic - 1][6]


class Sheet:
    def __init__(self, sets, w, h):
        self.sets, self.w, self.h = sets, w, h
        self.px = [[(70, 100, 60)] * w for _ in range(h)]
        self.z = [[-1 << 30] * w for _ in range(h)]

    def put(self, name, pic, x, y, depth):
        frames, pal = self.sets.get(name)
        typ, dx, dy, ox, oy, d, _ = frames[pic - 1]
        if typ == 'Z':
            for r in range(dy):
                q = 4 * dy + (d[4 * r] | d[4 * r + 1] << 8 | d[4 * r + 2] << 16)
                c = 0
                while c < dx and q + 1 < len(d):
                    if d[q] == 0:
                        c += d[q + 1]
                    else:
                        X, Y, h = x + ox + c, y + oy + r, depth + d[q + 1]
                        if 0 <= X < self.w and 0 <= Y < self.h and h >= self.z[Y][X]:
                            col = pal[d[q]]
                            self.z[Y][X] = h
                            self.px[Y][X] = ((col >> 11) << 3, ((col >> 5) & 63) << 2, (col & 31) << 3)
                        c += 1
                    q += 2
        elif typ == 'S':
            pos = i = 0
            while pos < len(d):
                b = d[pos]
                pos += 1
                for _ in range(b & 127):
                    X, Y = x + ox + i % dx, y + oy + i // dx
                    if b & 128 and 0 <= X < self.w and 0 <= Y < self.h:
                        self.px[Y][X] = tuple(v // 2 for v in self.px[Y][X])
                    i += 1

    def save(self, path, scale):
        raw = b''.join((b'\0' + b''.join(bytes(p) * scale for p in row)) * scale for row in self.px)

        def chunk(t, data):
            return struct.pack('>I', len(data)) + t + data + struct.pack('>I', zlib.crc32(t + data) & 0xffffffff)

        png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w * scale, self.h * scale, 8, 2, 0, 0, 0))
        with open(path, 'wb') as f:
            f.write(png + chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def read_rules(path):
    txt = open(path, encoding='latin-1').read()
    wheels = {int(m.group(2)): (m.group(1), m.group(4))
              for m in re.finditer(r'^\s*(WHEEL|TRACK|SPEC|HOVER) (\d+) (\d+) (\S+)', txt, re.M)}
    chassis = {}
    section = txt.split('END_OF_WHEELS_AND_TRACKS')[1].split('END_OF_CHASSIS')[0]
    for blk in section.split('CHASSIS_TYPE ')[1:]:
        wl = list(map(int, re.search(r'WHEELS ([\d ]+)', blk).group(1).split()))
        chassis[int(blk.split()[0])] = (re.search(r'SYMBOL (\S+)', blk).group(1), wl[1:1 + wl[0]],
                                        re.search(r'MOVEMENT_TYPE (\S+)', blk).group(1))
    weapons = {}
    for blk in txt.split('END_OF_CONTROLS')[-1].split('WEAPON_TYPE ')[1:]:
        weapons[int(blk.split()[0])] = (re.search(r'SYMBOL (\S+)', blk).group(1),
                                        re.search(r'ROTATE_TYPE (\S+)', blk).group(1), 'MODIFY_CHASSIS 1' in blk)
    return wheels, chassis, weapons


def chassis_pic(d36, tilt):
    if tilt == 0 or d36 % 6:
        return d36 + 1
    return (37 if tilt > 0 else 55) + 6 * (abs(tilt) - 1) + d36 // 6


def vehicle(sheet, rules, p, engine, control, z, d36, tilt, x, y):
    wheels, chassis, weapons = rules
    sym, slots, movement = chassis[p]
    base, depth, P = 'vehicles\\p-' + sym, 34, chassis_pic(d36, tilt)
    sheet.put(base + '.gms', P, x, y, depth + 2)
    pts = sheet.sets.points(base + '.gmz', P)
    for i, w in enumerate(slots):
        kind, wsym = wheels[w]
        wp = {'WHEEL': d36 + 1, 'SPEC': d36 + 361 if movement == 'Special_Wheel' else P}.get(kind, P)
        wx, wy, wz = pts[2 + i]
        kx, ky, kz = sheet.sets.points('vehicles\\' + wsym + '.gmz', wp)[0]
        sheet.put('vehicles\\' + wsym + '.gmz', wp, x + wx - kx, y + wy - ky, depth + wz - kz)
    sheet.put(base + '.gmz', P, x, y, depth)
    sheet.put('vehicles\\e-%s-%s.gmz' % (sym, engine), P, x, y, depth)
    sheet.put('vehicles\\c-%s-%s.gmz' % (sym, control), P, x, y, depth)
    wsym, rotate, fitted = weapons[z]
    if fitted:
        sheet.put('vehicles\\%s-%s.gmz' % (wsym, sym), P, x, y, depth)
        return
    wx, wy, wz = pts[1]
    wp = P if rotate == 'Firm' else 5 * (P - 37) + 39 if rotate == 'Limited' and P > 36 else d36 + 1
    sheet.put('vehicles\\%s.gmz' % wsym, wp, x + wx, y + wy, depth + wz)


ROWS = [  # chassis, engine, control, weapon
    (1, 'eng_oil', 'ctl_manual', 2), (2, 'eng_oil', 'ctl_manual', 3), (2, 'eng_solar', 'ctl_remote', 13),
    (3, 'eng_oil', 'ctl_manual', 3), (3, 'eng_oil', 'ctl_manual', 14), (4, 'eng_oil', 'ctl_manual', 6),
    (4, 'eng_veverovo', 'ctl_computer', 8), (5, 'eng_veverovo', 'ctl_computer', 9), (11, 'eng_solar', 'ctl_manual', 24),
    (12, 'eng_oil', 'ctl_manual', 22), (13, 'eng_oil', 'ctl_manual', 26), (14, 'eng_oil', 'ctl_manual', 28),
    (21, 'eng_oil', 'ctl_manual', 42), (22, 'eng_oil', 'ctl_remote', 44), (22, 'eng_oil', 'ctl_manual', 45),
    (23, 'eng_oil', 'ctl_manual', 51), (24, 'eng_veverovo', 'ctl_computer', 46), (2, 'eng_solar', 'ctl_remote', 11),
]
COLS = [(d, 0) for d in range(0, 36, 3)] + [(6, 2), (6, -2), (24, 3)]
CW, CH = 84, 70


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    sets, rules = Sets(sys.argv[1]), read_rules(sys.argv[2])
    scale = int(sys.argv[4]) if len(sys.argv) == 5 else 2
    big = 130
    sheet = Sheet(sets, CW * len(COLS), CH * len(ROWS) + 2 * big)
    for r, (p, e, c, z) in enumerate(ROWS):
        for k, (d36, tilt) in enumerate(COLS):
            vehicle(sheet, rules, p, e, c, z, d36, tilt, k * CW + CW // 2, r * CH + CH * 2 // 3)
    top = CH * len(ROWS)
    tusker = 'vehicles\\p-ch_tusker'
    rider = 'vehicles\\c-ch_tusker-ctl_rider.gmz'
    # Direction 2 through its walk, rearing, trumpeting, goring, lying, turns
    # and dying; then three other directions.
    for k, pic in enumerate([89 * 2 + k for k in (1, 8, 14, 22, 34, 44, 56, 62, 70, 78, 86)] + [1, 89 * 4 + 8, 89 * 5 + 1]):
        x, y = k * 100 + 50, top + big * 3 // 4
        sheet.put(tusker + '.gms', pic, x, y, 34)
        sheet.put(tusker + '.gmz', pic, x, y, 32)
        sheet.put(rider, pic, x, y, 34)
        rx, ry, rz = sets.points(rider, pic)[0]
        sheet.put(rider, 535 + 6 * ((pic - 1) // 89) + 1, x + rx, y + ry, rz + 34)
    colossus = 'vehicles\\p-ch_bo_colossus'
    for k, d36 in enumerate([0, 4, 9, 14, 18, 24]):
        x, y = k * 220 + 110, top + big + big * 3 // 4
        sheet.put(colossus + '.gms', d36 + 1, x, y, 34)
        sheet.put(colossus + '.gmz', d36 + 1, x, y - 5, 37)
        for i, (wx, wy, wz) in enumerate(sets.points(colossus + '.gmz', d36 + 1)):
            w = 'wp_bo_56' if i == 0 else 'wp_bo_57' if i % 2 else 'wp_bo_58'
            sheet.put('vehicles\\%s.gmz' % w, d36 + 1, x + wx, y - 5 + wy, 37 + wz)
    sheet.save(sys.argv[3], scale)


if __name__ == '__main__':
    main()
