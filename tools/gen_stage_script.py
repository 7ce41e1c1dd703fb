#!/usr/bin/env python3
"""Lays out the level and writes src/game/stage_script.cpp.

The level is 811 entries of (kind, x, y, direction), spawned in order, one a
frame, whenever fewer than 20 enemies are on the field. Once the field has
filled up the pace is set by the player's kills, so a run of consecutive
entries reaches the screen as a stream: a sweep of x positions reads as a
line crossing the field, repeated x as a train, alternating sides as a
pincer, a spread of directions as a fan. Where an entry's y is free, steps of
y keep the members of a group apart when they happen to spawn back to back.

Units: x, y in pixels of the sprite's top-left corner (x 0..319, y -160..0;
a spawn moves y up to minus the kind's entry height), direction in 256ths of
a turn (64 straight down, below 64 bearing right, above 64 bearing left).

The table is committed as data; run this only to lay the level out again:
    python3 tools/gen_stage_script.py
"""

import collections
import pathlib
import shutil
import subprocess
import textwrap

# Sprite sizes of kinds 1..12 (sprite rectangle kind + 4).
WIDTH = {1: 16, 2: 16, 3: 16, 4: 48, 5: 48, 6: 64, 7: 32, 8: 32, 9: 32, 10: 64, 11: 32, 12: 96}
HEIGHT = {1: 16, 2: 16, 3: 16, 4: 32, 5: 48, 6: 32, 7: 80, 8: 64, 9: 64, 10: 64, 11: 160, 12: 96}

TOTALS = {1: 193, 2: 159, 3: 98, 4: 74, 5: 62, 6: 53, 7: 53, 8: 55, 9: 11, 10: 47, 11: 4, 12: 2}
ENTRIES = 811


class Level:
    def __init__(self):
        self.entries = []
        self.sections = {}  # first entry index -> comment

    def section(self, comment):
        self.sections[len(self.entries)] = comment

    def add(self, kind, x, y, direction):
        x, y, direction = int(round(x)), int(round(y)), int(round(direction))
        assert 1 <= kind <= 12, kind
        assert 0 <= x <= 319, (len(self.entries), x)
        assert -160 <= y <= 0, (len(self.entries), y)
        assert 32 <= direction <= 95, (len(self.entries), direction)
        self.entries.append((kind, x, y, direction))

    def at(self, index):
        return len(self.entries) == index


def spread(first, last, n):
    """n evenly spaced values from first to last."""
    if n == 1:
        return [first]
    return [first + (last - first) * i / (n - 1) for i in range(n)]


def opening_singles(level):
    """Entries 0..95: single heavy enemies, kinds 4..10, x 17..235, y minus
    their height; straight down at first, angled from entry 50 on."""
    level.section("the opening four, placed on the field when a game starts")
    for kind, x in ((4, 56), (5, 147), (6, 65), (7, 235)):
        level.add(kind, x, -128, 64)

    def singles(kind, xs, directions=None):
        for i, x in enumerate(xs):
            d = 64 if directions is None else directions[i]
            level.add(kind, x, -HEIGHT[kind], d)

    level.section("a line of kind 4 crossing from the left")
    singles(4, spread(17, 233, 5))
    level.section("kind 6 in the gaps, from the right")
    singles(6, [222, 150, 78, 17])
    level.section("kind 5 crossing back from the right")
    singles(5, spread(233, 17, 5))
    level.section("tall kind 7 in mirrored pairs closing on the centre")
    singles(7, [17, 235, 66, 186, 114, 138])
    level.section("kind 8 pairs, outside in, then a double down the middle")
    singles(8, [30, 222, 82, 170, 110, 142])
    level.section("a wall of kind 10 that takes its time to come into sight")
    singles(10, [17, 89, 161, 233])
    level.section("kinds 4 and 5 side by side, left half against right half")
    for i in range(4):
        singles(4, [17 + 36 * i])
        singles(5, [233 - 36 * i])
    level.section("kind 6 sweeping in from the left")
    singles(6, spread(17, 235, 4))
    level.section("two kind 9 flanked by kind 8")
    singles(8, [40])
    singles(9, [100, 188])
    singles(8, [235])

    level.section("kind 4 drifting right from the left half, a diagonal stream")
    singles(4, spread(17, 120, 8), [50, 52, 54, 56, 52, 54, 56, 58])
    level.section("kind 5 drifting left from the right half, the mirror stream")
    singles(5, spread(235, 130, 7), [78, 76, 74, 72, 76, 74, 72])
    level.section("kind 8 crossing over: from the left bearing right, from the right bearing left")
    for i in range(3):
        singles(8, [20 + 30 * i], [56 - 2 * i])
        singles(8, [235 - 30 * i], [72 + 2 * i])
    level.section("a fan of kind 7 from the centre")
    singles(7, [118] * 6, [50, 79, 56, 72, 60, 68])
    level.section("kind 6 swinging from side to side")
    singles(6, [17, 235, 60, 190, 126], [58, 70, 60, 68, 64])
    level.section("the heavy kind 10, angled inward from both sides")
    singles(10, [17, 235, 40, 212, 70, 180], [58, 70, 60, 68, 62, 66])
    level.section("the closing mix: kind 9 spearheads with kinds 4, 5, 7 and 8")
    singles(9, [128], [64])
    singles(4, [30], [54])
    singles(5, [220], [74])
    singles(9, [60], [60])
    singles(8, [200], [70])
    singles(8, [90], [58])
    singles(7, [170], [66])
    singles(4, [140], [64])


def four_formations(level):
    """Entries 96..115: four formations of five at y 0."""
    level.section("five kind 4 in a slanted line, bearing right")
    for x in spread(52, 79, 5):
        level.add(4, x, 0, 50)
    level.section("five kind 5 in a slanted line, bearing left")
    for x in spread(170, 198, 5):
        level.add(5, x, 0, 70)
    level.section("five kind 6 in a tight block, straight down")
    for x in (72, 89, 80, 76, 85):
        level.add(6, x, 0, 64)
    level.section("five kind 7 in a ragged column, straight down")
    for x in (168, 196, 182, 175, 189):
        level.add(7, x, 0, 64)


def mixed_middle(level):
    """Entries 116..199: mixed kinds 1..10; the small kinds at y -16 or -8.
    Entry 153 is a kind 11 at (128, -160); 170..195 are two columns."""

    def small(kind, x, direction, high=True):
        level.add(kind, x, -16 if high else -8, direction)

    level.section("the first small fry: a kind 1 chevron opening downward")
    for i, x in enumerate((152, 136, 168, 120, 184, 104, 200, 88)):
        small(1, x, 64 + (-4 if x < 152 else 4 if x > 152 else 0), i % 2 == 0)
    level.section("kind 4 and 5 escorts on the flanks")
    level.add(4, 20, -32, 60)
    level.add(5, 252, -48, 68)
    level.add(4, 60, -32, 62)
    level.add(5, 212, -48, 66)
    level.section("a kind 2 zigzag coming down the middle")
    for i in range(8):
        small(2, 120 + (40 if i % 2 else -40) + 4 * i, 60 if i % 2 else 68, i % 2 == 1)
    level.section("kind 3 pincer from both edges")
    for i in range(3):
        small(3, 8 + 24 * i, 52 + 2 * i)
        small(3, 296 - 24 * i, 76 - 2 * i)
    level.section("kind 6, 7 and 8 in a heavy line")
    level.add(6, 24, -32, 64)
    level.add(7, 110, -80, 64)
    level.add(8, 160, -64, 64)
    level.add(7, 206, -80, 64)
    level.add(6, 240, -32, 64)
    level.section("kind 1 in pairs racing down both sides, kind 4 behind them")
    for i in range(2):
        small(1, 16 + 20 * i, 64, i % 2 == 0)
        small(1, 288 - 20 * i, 64, i % 2 == 0)
    level.add(4, 20, -32, 64)
    level.add(4, 252, -32, 64)
    level.section("the first kind 11, the long ship, down the centre")
    level.add(11, 128, -160, 64)
    level.section("kind 2 and 3 swirling round the long ship, a kind 8 after it")
    for i, (kind, x, d) in enumerate(((2, 80, 58), (3, 220, 70), (2, 60, 56),
                                       (3, 240, 72), (2, 100, 60))):
        small(kind, x, d, i % 2 == 0)
    level.add(8, 200, -64, 68)
    level.section("kind 5 pair and kind 10, kind 8 behind them")
    level.add(5, 30, -48, 64)
    level.add(5, 242, -48, 64)
    level.add(10, 128, -64, 64)
    level.add(8, 144, -64, 64)
    level.section("kinds 3 and 4 across the top around a kind 6, a kind 5 behind")
    small(3, 40, 60)
    level.add(4, 90, -32, 64)
    level.add(6, 128, -32, 64)
    level.add(4, 182, -32, 64)
    small(3, 264, 68)
    level.add(5, 136, -48, 64)

    level.section("two columns straight down, at x 196 (kinds 1, 2, 7, 8) and x 256"
                  " (kinds 1, 2, 9, 10; entry 177 a kind 12 at y -160)")
    left_kinds = [1, 2, 7, 8]
    right_kinds = [1, 2, 9, 10]
    left_i = right_i = 0
    for index in range(170, 196):
        if index == 177:
            level.add(12, 256, -160, 64)
        elif index % 2 == 0:
            kind = left_kinds[left_i % 4]
            left_i += 1
            level.add(kind, 196, -16 if kind <= 3 else -HEIGHT[kind], 64)
        else:
            kind = right_kinds[right_i % 4]
            right_i += 1
            level.add(kind, 256, -16 if kind <= 3 else -HEIGHT[kind], 64)
    level.section("a last handful before the swarm: kinds 1, 2 and 10")
    small(1, 40, 60, False)
    level.add(10, 60, -64, 64)
    small(2, 120, 66, False)
    small(1, 20, 62)


def swarm(level):
    """Entries 200..299: one hundred kind 1, x 21..259, directions 48..79."""
    level.section("the swarm arrives: a kind 1 line sweeping left to right")
    for i, x in enumerate(spread(21, 259, 10)):
        level.add(1, x, -16 - 4 * (i % 2), 64)
    level.section("and back again, bearing left")
    for i, x in enumerate(spread(259, 21, 10)):
        level.add(1, x, -16 - 4 * (i % 2), 72)
    level.section("a V of eleven with its point leading, splitting outward, and a straggler")
    level.add(1, 140, -16, 64)
    for i in range(1, 6):
        level.add(1, 140 - 18 * i, -16 - 14 * i, 64 - 3 * i)
        level.add(1, 140 + 18 * i, -16 - 14 * i, 64 + 3 * i)
    level.add(1, 140, -100, 64)
    level.section("four trains of three, left, right, left of centre, right of centre")
    for x, d in ((30, 60), (244, 68), (96, 62), (180, 66)):
        for i in range(3):
            level.add(1, x, -16 - 24 * i, d)
    level.section("a crossing weave, from the left bearing right and from the right bearing left")
    for i in range(6):
        level.add(1, 21 + 14 * i, -16 - 8 * i, 52)
        level.add(1, 259 - 14 * i, -16 - 8 * i, 76)
    level.section("a fan of twelve from the centre, directions 48 to 79")
    for i, d in enumerate(spread(48, 79, 12)):
        level.add(1, 140, -16 - 6 * (i % 3), d)
    level.section("two diagonal ranks sliding right")
    for i in range(6):
        level.add(1, 21 + 24 * i, -16 - 16 * i, 56)
        level.add(1, 60 + 24 * i, -16 - 16 * i, 56)
    level.section("a wide curtain straight down")
    for i, x in enumerate(spread(21, 259, 10)):
        level.add(1, x, -16 - (0, 24, 48, 24, 0)[i % 5], 64)
    level.section("a closing pincer, bearing in from both sides")
    for i in range(5):
        level.add(1, 21 + 22 * i, -16 - 12 * i, 50 + 2 * i)
        level.add(1, 259 - 22 * i, -16 - 12 * i, 79 - 2 * i)


def heavy_wall(level):
    """Entries 300..329: thirty kind 10 at y -160, straight down, x 0..260."""
    level.section("the heavy wall: thirty kind 10 straight down in staggered rows of five")
    rows = [(0, 64, 128, 192, 256), (32, 96, 160, 224, 0), (256, 192, 128, 64, 0),
            (16, 80, 144, 208, 256), (48, 112, 176, 240, 0), (256, 0, 64, 192, 128)]
    for row in rows:
        for x in row:
            level.add(10, x, -160, 64)


def main_battle(level):
    """Entries 330..599: mixed kinds 1..8 with a few 9..11, directions 40..93.
    Eight movements of escalating mixes; each formation is one kind."""

    def line(kind, xs, ys, ds):
        for x, y, d in zip(xs, ys, ds):
            level.add(kind, x, y, d)

    def top(kind):
        return -HEIGHT[kind]

    def column_of(kind, x, n, d, gap=8):
        step = HEIGHT[kind] + gap
        ys = [max(-160, top(kind) - step * i) for i in range(n)]
        line(kind, [x] * n, ys, [d] * n)

    def sweep(kind, x0, x1, n, d0, d1, y=None, stagger=0):
        xs = spread(x0, x1, n)
        ds = spread(d0, d1, n)
        ys = [max(-160, (top(kind) if y is None else y) - stagger * (i % 2)) for i in range(n)]
        line(kind, xs, ys, ds)

    def pincer(kind, n, d_in):
        """n pairs from both edges, bearing inward by d_in."""
        right = 319 - WIDTH[kind]
        for i in range(n):
            y = max(-160, top(kind) - 16 * i)
            level.add(kind, 4 + 20 * i, y, 64 - d_in)
            level.add(kind, right - 4 - 20 * i, y, 64 + d_in)

    level.section("first movement: small fry screening kind 4 and 5 gunships, kind 6 behind")
    sweep(1, 20, 290, 8, 56, 72, stagger=12)
    pincer(4, 3, 6)
    sweep(2, 290, 20, 5, 72, 56, stagger=12)
    pincer(5, 3, 6)
    sweep(6, 8, 248, 4, 62, 66)
    level.section("second movement: kind 6 and 8 lines with kind 2 outriders, kind 7 towers")
    sweep(6, 8, 248, 7, 64, 64, stagger=40)
    column_of(2, 10, 3, 58)
    column_of(2, 294, 3, 70)
    sweep(8, 280, 8, 6, 68, 60, stagger=32)
    column_of(3, 150, 4, 64, gap=12)
    sweep(7, 30, 250, 3, 62, 66, y=-80)
    sweep(4, 20, 250, 4, 58, 70)
    sweep(1, 150, 150, 4, 44, 84)  # a fan from the middle
    level.section("third movement: kind 7 towers and the second kind 11")
    sweep(7, 20, 260, 5, 64, 64, y=-80)
    level.add(11, 40, -160, 64)
    pincer(3, 3, 10)
    sweep(5, 240, 30, 5, 70, 58, stagger=16)
    sweep(2, 30, 280, 5, 48, 80, stagger=10)
    sweep(8, 60, 220, 4, 60, 68)
    sweep(4, 250, 20, 5, 66, 62, stagger=16)
    level.section("fourth movement: crossfire, every kind on a diagonal")
    for i in range(4):
        level.add(4, 10 + 20 * i, -32 - 16 * i, 46 + 2 * i)
        level.add(5, 260 - 20 * i, -48 - 16 * i, 82 - 2 * i)
    sweep(1, 10, 110, 3, 40, 48, stagger=8)
    sweep(1, 300, 200, 3, 88, 80, stagger=8)
    sweep(6, 16, 240, 6, 60, 68, stagger=40)
    level.add(9, 144, -64, 64)
    sweep(7, 280, 10, 4, 70, 58, y=-80)
    level.add(10, 128, -160, 64)
    level.section("fifth movement: trains down four lanes, then kinds 5, 7, 8 and 6 fill the gaps")
    column_of(2, 40, 3, 64)
    column_of(1, 120, 4, 64)
    column_of(2, 200, 3, 64)
    column_of(1, 280, 4, 64)
    sweep(8, 10, 270, 5, 62, 66, stagger=24)
    sweep(5, 30, 240, 3, 60, 68)
    sweep(7, 280, 20, 4, 68, 60, y=-80)
    sweep(6, 240, 16, 4, 66, 62, stagger=16)
    sweep(3, 60, 240, 4, 56, 72)
    level.add(9, 220, -64, 62)
    level.add(9, 70, -64, 66)
    level.section("sixth movement: the gunship wings, the third kind 11")
    pincer(4, 4, 8)
    pincer(5, 3, 8)
    level.add(11, 260, -160, 66)
    sweep(7, 40, 240, 4, 60, 68, y=-80)
    sweep(2, 300, 10, 4, 93, 80, stagger=10)
    sweep(8, 60, 240, 5, 64, 64, stagger=24)
    sweep(3, 20, 290, 4, 50, 78)
    level.add(10, 16, -160, 62)
    level.add(6, 200, -32, 66)
    level.section("seventh movement: the dense middle, everything at once around the last kind 11")
    for i in range(6):
        kind = (6, 8, 7, 6, 8, 7)[i]
        level.add(kind, spread(10, 250, 6)[i], top(kind), (60, 68, 62, 66, 64, 64)[i])
    sweep(1, 20, 290, 6, 50, 78, stagger=16)
    level.add(11, 144, -160, 64)
    sweep(3, 290, 20, 5, 78, 50, stagger=16)
    pincer(4, 3, 12)
    sweep(2, 100, 200, 6, 56, 72, stagger=8)
    sweep(5, 30, 240, 4, 62, 66, stagger=16)
    sweep(7, 250, 30, 4, 66, 62, y=-80)
    sweep(8, 40, 260, 5, 58, 70, stagger=24)
    level.section("eighth movement: the last push before the endgame swarm")
    sweep(6, 16, 240, 6, 64, 64, stagger=40)
    sweep(2, 20, 300, 4, 44, 84, stagger=8)
    pincer(5, 3, 10)
    level.add(9, 120, -64, 64)
    sweep(4, 250, 30, 5, 70, 58, stagger=16)
    sweep(3, 30, 290, 5, 52, 76)
    sweep(7, 60, 230, 3, 62, 66, y=-80)
    sweep(8, 250, 60, 6, 66, 62, stagger=24)
    level.add(6, 130, -32, 64)


def endgame_swarm(level):
    """Entries 600..706: mostly kinds 1 and 2, directions 32..95, x 0..319."""

    def fan(kind, x, n, d0, d1, y0=-16, ystep=0):
        for i, d in enumerate(spread(d0, d1, n)):
            level.add(kind, x, max(-160, y0 - ystep * (i % 3)), d)

    def sweep(kind, x0, x1, n, d, y0=-16, ystep=8):
        for i, x in enumerate(spread(x0, x1, n)):
            level.add(kind, x, max(-160, y0 - ystep * (i % 2)), d)

    level.section("the endgame swarm: kind 1 and 2 sweeping both ways")
    sweep(1, 0, 303, 11, 64)
    sweep(2, 303, 0, 11, 66)
    level.section("fans from the corners and the centre")
    fan(2, 8, 6, 32, 56, ystep=12)
    fan(2, 296, 6, 72, 95, ystep=12)
    fan(1, 152, 8, 40, 88, ystep=10)
    level.section("kind 3 and 4 break through a kind 1 screen")
    sweep(1, 10, 290, 8, 62, ystep=12)
    for x in (20, 136, 252):
        level.add(4, x, -32, 64)
    sweep(3, 40, 280, 5, 64)
    level.add(4, 80, -48, 60)
    level.section("crossing streams, steep from both edges")
    for i in range(6):
        level.add(2, 4 + 12 * i, -16 - 10 * i, 36 + 2 * i)
        level.add(2, 300 - 12 * i, -16 - 10 * i, 92 - 2 * i)
    for i in range(6):
        level.add(1, 60 + 20 * i, -16 - 12 * (i % 3), 48)
        level.add(1, 244 - 20 * i, -16 - 12 * (i % 3), 80)
    level.section("the last wave from the top: a broad V, kind 3 inside, kind 4 at the point")
    level.add(2, 150, -16, 64)
    for i in range(1, 7):
        level.add(2, 150 - 20 * i, -16 - 12 * i, 64 - 2 * i)
        level.add(2, 150 + 20 * i, -16 - 12 * i, 64 + 2 * i)
    level.add(2, 150, -100, 64)
    for x in (110, 190, 130, 170, 150, 120, 180):
        level.add(3, x, -40, 64)
    level.add(1, 100, -16, 64)
    level.add(2, 200, -16, 64)
    level.add(4, 136, -48, 64)


def side_attack(level):
    """Entries 707..809: kinds 2 (55) and 3 (48) at y -16 from the side
    edges: 53 at x 319 bearing left (72..95), 50 at x 0 bearing right (32..55)."""
    level.section("the flank attack: kinds 2 and 3 from the side edges, x 319 bearing left"
                  " and x 0 bearing right, in volleys that steepen and flatten")
    # Volleys alternate sides; within a volley the angle sweeps so the
    # enemies fan out across the field instead of stacking.
    plan = [  # (side, count, kinds cycled through the volley)
        ("right", 6, (2,)), ("left", 6, (2,)), ("right", 6, (3,)), ("left", 6, (3,)),
        ("right", 6, (2, 3)), ("left", 6, (3, 2)), ("right", 6, (2,)), ("left", 5, (2,)),
        ("right", 6, (3,)), ("left", 5, (3,)), ("right", 6, (2, 3)), ("left", 6, (2, 3)),
        ("right", 6, (2,)), ("left", 5, (2,)), ("right", 6, (2, 3)), ("left", 5, (3,)),
        ("right", 5, (2, 3)), ("left", 6, (2, 3)),
    ]
    counts = collections.Counter()
    for volley, (side, count, kinds) in enumerate(plan):
        if side == "right":
            directions = spread(72, 95, count) if volley % 4 < 2 else spread(95, 72, count)
        else:
            directions = spread(55, 32, count) if volley % 4 < 2 else spread(32, 55, count)
        for i in range(count):
            kind = kinds[i % len(kinds)]
            counts[side, kind] += 1
            level.add(kind, 319 if side == "right" else 0, -16, directions[i])
    sides = collections.Counter()
    for (side, _), n in counts.items():
        sides[side] += n
    assert sides == {"right": 53, "left": 50}, sides


def build():
    level = Level()
    opening_singles(level)
    assert level.at(96)
    four_formations(level)
    assert level.at(116)
    mixed_middle(level)
    assert level.at(200)
    swarm(level)
    assert level.at(300)
    heavy_wall(level)
    assert level.at(330)
    main_battle(level)
    assert level.at(600), len(level.entries)
    endgame_swarm(level)
    assert level.at(707), len(level.entries)
    side_attack(level)
    assert level.at(810), len(level.entries)
    level.section("the boss kind 12 closes the level; the script then starts again at entry 0")
    level.add(12, 56, -48, 64)
    assert level.at(ENTRIES)

    counts = collections.Counter(kind for kind, _, _, _ in level.entries)
    assert dict(counts) == TOTALS, sorted(counts.items())
    return level


def render(level):
    lines = [
        "// The level: 811 entries of kind, x, y (pixels, top-left of the sprite) and",
        "// direction (256ths of a turn, 64 straight down), spawned in order whenever",
        "// fewer than 20 enemies are on the field. Laid out by tools/gen_stage_script.py.",
        '#include "game/stage_script.h"',
        "",
        "namespace voq::game {",
        "",
        "// clang-format off",
        "constexpr std::array<int32_t, kScriptValues> StageScript = {{",
    ]
    starts = sorted(level.sections) + [len(level.entries)]
    for index, (kind, x, y, d) in enumerate(level.entries):
        if index in level.sections:
            last = starts[starts.index(index) + 1] - 1
            span = f"{index}" if last == index else f"{index}..{last}"
            text = f"{span}: {level.sections[index]}"
            lines += textwrap.wrap(text, 96, initial_indent="    // ", subsequent_indent="    // ")
        lines.append(f"    {kind:2}, {x:3}, {y:4}, {d:2},  // {index}")
    lines += ["}};", "// clang-format on", "", "}  // namespace voq::game", ""]
    return "\n".join(lines)


def main():
    level = build()
    out = pathlib.Path(__file__).resolve().parent.parent / "src" / "game" / "stage_script.cpp"
    out.write_text(render(level))
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", str(out)], check=True)


if __name__ == "__main__":
    main()
