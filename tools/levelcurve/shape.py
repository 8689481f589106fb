#!/usr/bin/env python3
"""The shape of the built-in level table, as a formula, written out in the game's rule format.

    tools/levelcurve/shape.py > assets/DefaultLevelData.json     # the shipped table
    tools/levelcurve/shape.py --print 1 60                       # level, kind, groups, seconds

The measured curve (levelcurve.py) tunes the constants below; the written table is plain data,
so single levels may still be edited by hand afterwards (re-run the measurement then).

Per block of ten levels: a breather on the 1st (after the hard level) and on the 5th, the rest
rising, the 10th hard. The groups of a normal level grow with the level number (fast at first,
then slowly, without a plateau up to level 500); a breather has BREATHER times a normal level's
groups, a hard level HARD times, but at most hard_most(n) groups more: HARD_MOST up to level 200, easing
to HARD_MOST_LATE by level 300 (past 200 the regular player lost hard levels 9-12 points more often
than intended with HARD_MOST). The clock gives SECONDS_PER_GROUP seconds per group, falling
from the first levels to the late ones, plus a fixed CLOCK_BASE.
"""

import argparse
import json
import sys

LAST = 500            # levels written one by one; from LAST + 1 the last ten repeat
BREATHER = 0.7
HARD = 1.6
HARD_MOST = 16        # a hard level has at most this many groups over its base up to level 200,
HARD_MOST_LATE = 14   # and this many from level 300 on (a straight line in between)
RISE = {1: -3, 2: -2, 3: -1, 4: 0, 6: 1, 7: 2, 8: 3, 9: 4}  # groups over the base, by place in the ten
CLOCK_BASE = 30


def base_groups(n):
    """The groups of a level in the middle of its ten."""
    if n <= 10:
        return 8 + 0.8 * n                       # 8.8 at level 1, 16 at level 10
    if n <= 60:
        return 16 + (n - 10) * 0.28              # 30 at level 60
    return 30 + (n - 60) * 0.02                  # 38.8 at level 500


def hard_most(n):
    t = min(max((n - 200) / 100.0, 0.0), 1.0)
    return HARD_MOST + (HARD_MOST_LATE - HARD_MOST) * t


def seconds_per_group(n):
    if n <= 10:
        return 12.0
    if n <= 100:
        return 12.0 - 3.0 * (n - 10) / 90.0      # 9 s by level 100
    return 9.0


def kind(n):
    """The designer's class of level number n: "hard" every tenth, "breather" after a hard
    level and on the 5th of each ten, else "normal"."""
    if n % 10 == 0:
        return "hard"
    if n % 10 in (1, 5) and n > 10 or n == 5:
        return "breather"
    return "normal"


# Levels 2-9 as they were before the curve was measured: nearly always won already.
FIRST_LEVELS = {2: (8, 120), 3: (10, 140), 4: (12, 160), 5: (9, 130), 6: (14, 180), 7: (16, 200), 8: (18, 220),
                9: (20, 240)}


def level(n):
    """(groups, seconds) of level number n >= 2 (level 1 is the guided tutorial)."""
    if n in FIRST_LEVELS:
        return FIRST_LEVELS[n]
    base = base_groups(n)
    k = kind(n)
    if k == "hard":
        groups = base + min(base * (HARD - 1), hard_most(n))
    elif k == "breather":
        groups = base * BREATHER
    else:
        groups = base + RISE[n % 10]
    groups = max(6, int(round(groups)))
    seconds = int(5 * round((groups * seconds_per_group(n) + CLOCK_BASE) / 5.0))
    return groups, max(seconds, 8 * groups + 20)


def table():
    def lists(levels):
        pairs = [level(n) for n in levels]
        return [p[0] for p in pairs], [p[1] for p in pairs]

    hard_levels = list(range(10, LAST + 1, 10))
    hard_c, hard_t = lists(hard_levels)
    early_c, early_t = lists(range(1, 41))
    early_c[0], early_t[0] = 6, 300  # the tutorial: laid out by hand, the clock does not run
    late_c, late_t = lists(range(41, LAST + 1))
    last_ten_c, last_ten_t = lists(range(LAST - 9, LAST + 1))
    return {"level": {
        "count": [48], "time": [600],
        "hard": {"count": hard_c, "time": hard_t,
                 "from{}".format(LAST + 10): {"count": hard_c[-1:], "time": hard_t[-1:]}},
        "to40": {"count": early_c, "time": early_t},
        "from{}".format(LAST + 1): {"count": last_ten_c, "time": last_ten_t},
        "from41": {"count": late_c, "time": late_t},
    }}


def dump(doc):
    """JSON with the long lists ten to a line, so a level is easy to find."""
    def lst(values, indent):
        rows = [", ".join("{:3d}".format(v) for v in values[i:i + 10]) for i in range(0, len(values), 10)]
        if len(rows) == 1:
            return "[" + rows[0].strip() + "]"
        pad = " " * (indent + 2)
        return "[\n" + ",\n".join(pad + r for r in rows) + "\n" + " " * indent + "]"

    def obj(d, indent):
        pad = " " * (indent + 2)
        items = []
        for k, v in d.items():
            body = obj(v, indent + 2) if isinstance(v, dict) else lst(v, indent + 2)
            items.append('{}"{}": {}'.format(pad, k, body))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"

    return obj(doc, 0) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--print", nargs=2, type=int, metavar=("FIRST", "LAST"), help="list levels FIRST..LAST")
    args = ap.parse_args()
    if args.print:
        for n in range(args.print[0], args.print[1] + 1):
            print(n, kind(n), *level(n))
        return
    sys.stdout.write(dump(table()))


if __name__ == "__main__":
    main()
