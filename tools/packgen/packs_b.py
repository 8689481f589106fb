"""Pack08 .. Pack14: sports, music, ocean, space, garden, school, party."""
import math

from shapes import *  # noqa: F401,F403


# ---- Pack08: sports -------------------------------------------------------------------

def soccer_ball():
    parts = [sph(0.9, WHITE, s=0.5)]
    dirs = [(0, 0, -1), (0, 0.85, -0.52), (0.81, 0.26, -0.52), (-0.81, 0.26, -0.52), (0.5, -0.69, -0.52),
            (-0.5, -0.69, -0.52), (0, 0, 1), (0, 1, 0)]
    for d in dirs:
        n = math.sqrt(sum(t * t for t in d))
        d = [t / n for t in d]
        parts.append(cyl(0.28, 0.04, BLACK, p=[t * 0.44 for t in d], r=along(d), seg=5))
    return parts


def bowling_pin():
    prof = [(0, -0.5), (0.12, -0.5), (0.2, -0.3), (0.2, -0.12), (0.1, 0.12), (0.08, 0.22), (0.12, 0.34), (0.1, 0.46), (0, 0.5)]
    return [lathe(prof, WHITE, s=0.7), tor(0.085, 0.02, RED, p=(0, 0.16, 0)), tor(0.085, 0.02, RED, p=(0, 0.2, 0))]


def hockey_stick():
    return [rbox([0.1, 0.9, 0.06], 0.03, TAN, p=(0.1, 0.05, 0), r=(0, 0, -8), s=0.3),
            rbox([0.42, 0.14, 0.07], 0.05, BLACK, p=(-0.06, -0.38, 0), r=(0, 0, 8)),
            rbox([0.1, 0.24, 0.07], 0.03, BLACK, p=(0.16, 0.4, 0), r=(0, 0, -8)),
            cyl(0.22, 0.07, BLACK, p=(0.26, -0.46, 0), r=(90, 0, 0))]


def baseball_bat():
    prof = [(0, -0.5), (0.05, -0.5), (0.04, -0.46), (0.035, -0.1), (0.09, 0.3), (0.1, 0.45), (0, 0.5)]
    return [lathe(prof, TAN, r=(0, 0, -40), s=0.4),
            cyl(0.1, 0.12, RED, p=(0.28, -0.33, 0), r=(0, 0, -40)),
            sph(0.34, WHITE, p=(-0.22, -0.2, 0), s=0.4),
            tor(0.15, 0.012, RED, p=(-0.22, -0.2, -0.04), r=(90, 0, 40))]


def dumbbell():
    return [bar((-0.3, 0, 0), (0.3, 0, 0), 0.05, SILVER, s=0.8),
            cyl(0.5, 0.16, BLUE, p=(-0.36, 0, 0), r=(0, 0, 90), s=0.6, seg=8),
            cyl(0.5, 0.16, BLUE, p=(0.36, 0, 0), r=(0, 0, 90), s=0.6, seg=8),
            cyl(0.3, 0.06, BLUE, p=(-0.47, 0, 0), r=(0, 0, 90), s=0.6),
            cyl(0.3, 0.06, BLUE, p=(0.47, 0, 0), r=(0, 0, 90), s=0.6)]


def shuttlecock():
    return [lathe([(0.1, -0.2), (0.32, 0.5), (0.3, 0.5), (0.08, -0.16)], WHITE, s=0.3),
            sph([0.26, 0.26, 0.26], RED, p=(0, -0.32, 0), s=0.5),
            cyl(0.22, 0.1, RED, p=(0, -0.22, 0)),
            tor(0.22, 0.02, RED, p=(0, 0.2, 0))]


def skateboard():
    deck = [(-0.5, 0.08), (-0.44, 0.02), (0.44, 0.02), (0.5, 0.08), (0.5, 0.04), (0.44, -0.02), (-0.44, -0.02), (-0.5, 0.04)]
    return [ext(deck, 0.3, PURPLE, s=0.5),
            box([0.08, 0.05, 0.2], SILVER, p=(-0.3, -0.05, 0)), box([0.08, 0.05, 0.2], SILVER, p=(0.3, -0.05, 0)),
            *[cyl(0.1, 0.06, LEMON, p=(x, -0.1, z), r=(90, 0, 0)) for x in (-0.3, 0.3) for z in (-0.12, 0.12)],
            box([0.9, 0.005, 0.28], BLACK, p=(0, 0.022, 0))]


def boxing_glove():
    return [sph([0.66, 0.6, 0.5], RED, p=(0.02, 0.12, 0), s=0.7),
            sph([0.24, 0.36, 0.3], RED, p=(-0.3, 0.02, -0.04), r=(0, 0, 30), s=0.7),
            cyl(0.44, 0.34, RED, p=(0.02, -0.28, 0), s=0.7),
            cyl(0.46, 0.1, WHITE, p=(0.02, -0.38, 0))]


# ---- Pack09: music --------------------------------------------------------------------

def guitar():
    return [cyl(0.5, 0.14, ORANGE, p=(0, -0.24, 0), r=(90, 0, 0), s=0.7),
            cyl(0.38, 0.14, ORANGE, p=(0, 0.04, 0), r=(90, 0, 0), s=0.7),
            cyl(0.14, 0.02, DKBROWN, p=(0, -0.06, -0.07), r=(90, 0, 0)),
            box([0.08, 0.46, 0.06], DKBROWN, p=(0, 0.36, 0)),
            rbox([0.14, 0.16, 0.06], 0.02, DKBROWN, p=(0, 0.64, 0)),
            box([0.16, 0.04, 0.02], DKBROWN, p=(0, -0.3, -0.07))]


def drum():
    parts = [cyl(0.66, 0.36, RED, p=(0, -0.1, 0), s=0.5),
             cyl(0.7, 0.06, WHITE, p=(0, 0.1, 0)), cyl(0.7, 0.06, WHITE, p=(0, -0.3, 0))]
    for i in range(8):
        a = math.radians(-90 + (i - 3.5) * 22)
        parts.append(rod((0.34 * math.cos(a), 0.06, 0.34 * math.sin(a)),
                         (0.34 * math.cos(a + 0.2), -0.26, 0.34 * math.sin(a + 0.2)), 0.012, YELLOW))
    parts += [rod((-0.4, 0.5, -0.1), (0.1, 0.16, -0.1), 0.025, TAN), sph(0.06, TAN, p=(0.1, 0.16, -0.1)),
              rod((0.4, 0.5, -0.1), (-0.1, 0.16, -0.1), 0.025, TAN), sph(0.06, TAN, p=(-0.1, 0.16, -0.1))]
    return parts


def trumpet():
    return [bar((-0.5, 0, 0), (0.16, 0, 0), 0.04, GOLD, s=0.9),
            lathe([(0.05, 0), (0.08, 0.16), (0.24, 0.3), (0, 0.3)], GOLD, p=(0.14, 0, 0), r=(0, 0, -90), s=0.9),
            *chain([(-0.3, 0, 0), (-0.3, -0.16, 0), (0.0, -0.16, 0), (0.0, 0, 0)], 0.035, GOLD),
            *[cyl(0.07, 0.2, GOLD, p=(x, 0.1, 0), s=0.9) for x in (-0.18, -0.1, -0.02)],
            *[cyl(0.09, 0.03, WHITE, p=(x, 0.21, 0)) for x in (-0.18, -0.1, -0.02)],
            cone(0.1, 0.08, SILVER, p=(-0.52, 0, 0), r=(0, 0, -90))]


def maracas():
    out = []
    for sgn, c in ((1, RED), (-1, YELLOW)):
        a = (sgn * -0.3, -0.5, 0)
        b = (sgn * 0.0, 0.0, 0)
        top = (sgn * 0.14, 0.26, 0)
        out += [rod(a, b, 0.04, TAN), sph([0.34, 0.44, 0.34], c, p=top, r=(0, 0, -sgn * 30), s=0.6),
                tor(0.12, 0.03, GREEN if sgn > 0 else PURPLE, p=top, r=(0, 0, -sgn * 30))]
    return out


def xylophone():
    parts = [bar((-0.46, -0.2, 0), (0.46, -0.1, 0), 0.03, DKBROWN), bar((-0.46, 0.24, 0), (0.46, 0.12, 0), 0.03, DKBROWN)]
    for i, c in enumerate((RED, ORANGE, YELLOW, GREEN, CYAN, BLUE, PURPLE)):
        x = -0.38 + i * 0.125
        h = 0.52 - i * 0.035
        parts.append(rbox([0.1, h, 0.05], 0.02, c, p=(x, 0.02 - i * 0.004, -0.05), s=0.7))
    parts += [rod((-0.2, -0.5, -0.12), (0.2, -0.3, -0.12), 0.02, TAN), sph(0.1, RED, p=(0.22, -0.29, -0.12))]
    return parts


def music_note():
    return [sph([0.32, 0.24, 0.14], BLACK, p=(-0.18, -0.36, 0), r=(0, 0, 25), s=0.7),
            box([0.06, 0.74, 0.08], BLACK, p=(-0.05, 0.0, 0), s=0.7),
            ext([(-0.08, 0.36), (0.26, 0.12), (0.3, 0.0), (0.2, 0.1), (-0.08, 0.22)], 0.08, BLACK, s=0.7)]


def handbell():
    prof = [(0, -0.3), (0.38, -0.3), (0.34, -0.22), (0.24, -0.04), (0.2, 0.16), (0.12, 0.24), (0, 0.26)]
    return [lathe(prof, GOLD, s=0.9), sph(0.12, DKBROWN, p=(0, -0.32, 0)),
            cyl(0.1, 0.14, DKBROWN, p=(0, 0.32, 0)), cap(0.08, 0.24, RED, p=(0, 0.48, 0)),
            tor(0.32, 0.025, YELLOW, p=(0, -0.24, 0))]


def headphones():
    band = arc_points(0.38, 0, math.pi, 8, cy=-0.06)
    parts = chain(band, 0.045, DARK)
    for x in (-0.38, 0.38):
        parts += [rbox([0.16, 0.32, 0.28], 0.07, RED, p=(x, -0.2, 0), s=0.6),
                  cyl(0.2, 0.06, BLACK, p=(x - math.copysign(0.1, x), -0.2, 0), r=(0, 0, 90))]
    return parts


# ---- Pack10: ocean --------------------------------------------------------------------

def crab():
    parts = [sph([0.56, 0.34, 0.34], CORAL, s=0.6)]
    for sgn in (-1, 1):
        parts += [rod((sgn * 0.24, 0.06, 0), (sgn * 0.34, 0.3, 0), 0.04, CORAL),
                  sph([0.2, 0.24, 0.12], CORAL, p=(sgn * 0.36, 0.38, 0), s=0.6),
                  ext([(0, 0), (0.04, 0.12), (-0.04, 0.12)], 0.1, CORAL, p=(sgn * 0.36, 0.46, 0), r=(0, 0, -sgn * 20)),
                  rod((sgn * 0.08, 0.14, 0), (sgn * 0.1, 0.26, 0), 0.015, CORAL), sph(0.07, WHITE, p=(sgn * 0.1, 0.27, 0)),
                  sph(0.04, BLACK, p=(sgn * 0.1, 0.27, -0.03))]
        for i in range(3):
            parts.append(rod((sgn * 0.22, -0.06 - i * 0.04, 0), (sgn * (0.42 + 0.02 * i), -0.22 - i * 0.06, 0), 0.025, CORAL))
    return parts


def octopus():
    parts = [sph([0.5, 0.56, 0.44], PURPLE, p=(0, 0.18, 0), s=0.6),
             sph(0.12, WHITE, p=(-0.1, 0.12, -0.18)), sph(0.12, WHITE, p=(0.1, 0.12, -0.18)),
             sph(0.06, BLACK, p=(-0.1, 0.12, -0.23)), sph(0.06, BLACK, p=(0.1, 0.12, -0.23))]
    for i in range(6):
        a = math.radians(200 + i * 28)
        ends = [(0.16 * math.cos(a), -0.02, 0), (0.34 * math.cos(a), -0.2 + 0.1 * math.sin(i), 0),
                (0.48 * math.cos(a), -0.36 + 0.06 * (i % 2), 0)]
        parts += chain(ends, 0.05, LILAC)
    return parts


def whale():
    return [sph([0.8, 0.44, 0.4], BLUE, p=(0.06, -0.08, 0), s=0.6),
            sph([0.6, 0.2, 0.3], SKY, p=(0.1, -0.2, -0.04)),
            rod((-0.3, -0.04, 0), (-0.44, 0.12, 0), 0.07, BLUE),
            ext([(0, 0), (-0.16, 0.1), (-0.1, 0.0), (-0.16, -0.1)], 0.06, BLUE, p=(-0.42, 0.16, 0), r=(0, 0, -70)),
            sph(0.06, BLACK, p=(0.26, -0.04, -0.18)),
            bar((0.18, 0.14, 0), (0.18, 0.3, 0), 0.02, SKY),
            sph([0.14, 0.06, 0.06], SKY, p=(0.12, 0.32, 0)), sph([0.14, 0.06, 0.06], SKY, p=(0.24, 0.32, 0))]


def seahorse():
    body = [(0.12, 0.5), (0.26, 0.42), (0.34, 0.36), (0.26, 0.3), (0.16, 0.3), (0.14, 0.12), (0.2, -0.08),
            (0.12, -0.3), (-0.02, -0.42), (-0.14, -0.36), (-0.08, -0.28), (0.0, -0.28), (0.02, -0.16),
            (-0.06, 0.0), (-0.08, 0.2), (-0.04, 0.38)]
    return [ext(body, 0.16, YELLOW, s=0.5),
            ext([(-0.06, 0.1), (-0.2, 0.16), (-0.18, 0.0), (-0.06, -0.04)], 0.06, ORANGE),
            sph(0.06, BLACK, p=(0.12, 0.38, -0.08)),
            *[box([0.06, 0.06, 0.02], ORANGE, p=(x, y, -0.08), r=(0, 0, 45)) for x, y in ((0.06, 0.1), (0.1, -0.08), (0.04, -0.24))]]


def seashell():
    fan = [(0, -0.4)] + [(0.5 * math.cos(a), 0.5 * math.sin(a) - 0.1) for a in
                         (math.radians(20 + 140 * i / 10) for i in range(11))]
    parts = [ext(fan, 0.14, PEACH, s=0.5)]
    for i in range(7):
        a = math.radians(30 + 120 * i / 6)
        parts.append(rod((0, -0.36, -0.06), (0.44 * math.cos(a), 0.44 * math.sin(a) - 0.1, -0.06), 0.025, CORAL))
    parts += [ext([(-0.16, -0.32), (0.16, -0.32), (0.12, -0.46), (-0.12, -0.46)], 0.12, PEACH)]
    return parts


def anchor():
    arms = arc_points(0.34, math.radians(200), math.radians(340), 6, cy=0.0)
    parts = [bar((0, -0.34, 0), (0, 0.34, 0), 0.05, NAVY), tor(0.1, 0.04, NAVY, p=(0, 0.42, 0), r=(90, 0, 0)),
             rod((-0.18, 0.22, 0), (0.18, 0.22, 0), 0.045, NAVY)]
    parts += chain(arms, 0.05, NAVY)
    for q, sgn in ((arms[0], -1), (arms[-1], 1)):
        parts.append(cone(0.14, 0.16, NAVY, p=(q[0], q[1] + 0.06, 0), r=(0, 0, -sgn * 20)))
    return parts


def pufferfish():
    parts = [sph(0.7, YELLOW, s=0.6), sph(0.12, WHITE, p=(0.14, 0.1, -0.28)), sph(0.06, BLACK, p=(0.16, 0.1, -0.33)),
             ext([(0, 0), (-0.18, 0.14), (-0.18, -0.14)], 0.06, ORANGE, p=(-0.34, 0, 0)),
             tor(0.05, 0.02, ORANGE, p=(0.34, -0.04, 0), r=(0, 0, 90))]
    for i in range(12):
        a = 2 * math.pi * i / 12 + 0.2
        d = (math.cos(a), math.sin(a), 0)
        if abs(a - math.pi) < 0.4:
            continue
        parts.append(cone(0.08, 0.14, ORANGE, p=[t * 0.38 for t in d], r=along(d)))
    return parts


def lighthouse():
    parts = [lathe([(0, -0.5), (0.2, -0.5), (0.12, 0.22), (0, 0.22)], WHITE, s=0.4)]
    for y in (-0.36, -0.08, 0.14):
        r0 = 0.2 - 0.08 * (y - 0.07 + 0.5) / 0.72 + 0.012
        r1 = 0.2 - 0.08 * (y + 0.07 + 0.5) / 0.72 + 0.012
        parts.append(lathe([(r0, y - 0.07), (r1, y + 0.07)], RED))
    parts += [cyl(0.32, 0.04, DARK, p=(0, 0.24, 0)), cyl(0.2, 0.14, LEMON, p=(0, 0.33, 0), s=0.9),
              cone(0.3, 0.16, RED, p=(0, 0.48, 0))]
    return parts


# ---- Pack11: space --------------------------------------------------------------------

def ufo():
    parts = [sph([1.0, 0.2, 0.6], SILVER, s=0.9), sph([0.44, 0.36, 0.36], SKY, p=(0, 0.14, 0), s=0.9),
             sph(0.12, LIME, p=(0, 0.2, -0.1))]
    for x in (-0.36, -0.18, 0.0, 0.18, 0.36):
        parts.append(sph(0.07, YELLOW, p=(x, -0.04, -0.28 + abs(x) * 0.3)))
    parts += [rod((-0.2, -0.08, 0), (-0.3, -0.24, 0), 0.02, DARK), rod((0.2, -0.08, 0), (0.3, -0.24, 0), 0.02, DARK)]
    return parts


def ringed_planet():
    return [sph(0.6, ORANGE, s=0.5), tor(0.48, 0.07, LEMON, r=(12, 0, 22)), tor(0.4, 0.03, CORAL, r=(12, 0, 22)),
            tor(0.3, 0.012, CORAL, r=(0, 0, 0), p=(0, 0.12, 0)), tor(0.29, 0.012, CORAL, p=(0, -0.12, 0))]


def comet():
    return [sph(0.38, SKY, p=(0.3, 0.18, 0), s=0.8),
            cone(0.34, 0.7, CYAN, p=(-0.08, -0.06, 0.06), r=(0, 0, 122)),
            cone(0.2, 0.5, WHITE, p=(0.0, 0.0, 0.02), r=(0, 0, 122)),
            ext(star(4, 0.1, 0.03), 0.03, LEMON, p=(-0.34, 0.26, 0)),
            ext(star(4, 0.07, 0.02), 0.03, LEMON, p=(0.1, -0.3, 0))]


def satellite():
    parts = [rbox([0.24, 0.3, 0.24], 0.04, GOLD, s=0.9), bar((-0.4, 0, 0), (0.4, 0, 0), 0.015, DARK)]
    for x in (-0.32, 0.32):
        parts.append(box([0.3, 0.34, 0.02], BLUE, p=(x, 0, 0), s=0.8))
        for k in (-0.08, 0.08):
            parts.append(box([0.3, 0.01, 0.025], SILVER, p=(x, k, 0)))
    parts += [lathe([(0.0, 0.0), (0.16, 0.08), (0.02, 0.08)], WHITE, p=(0, 0.16, 0)),
              bar((0, 0.2, 0), (0, 0.3, 0), 0.012, DARK), sph(0.04, RED, p=(0, 0.3, 0))]
    return parts


def moon_rover():
    parts = [rbox([0.7, 0.18, 0.4], 0.04, SILVER, p=(0, -0.02, 0), s=0.8),
             box([0.3, 0.12, 0.3], GOLD, p=(-0.12, 0.12, 0)),
             bar((0.2, 0.06, 0), (0.2, 0.3, 0), 0.015, DARK),
             lathe([(0.0, 0.0), (0.12, 0.06), (0.01, 0.06)], WHITE, p=(0.22, 0.28, 0), r=(0, 0, 40)),
             box([0.36, 0.02, 0.3], BLUE, p=(-0.12, 0.2, 0))]
    for x in (-0.28, 0.0, 0.28):
        parts += [cyl(0.2, 0.1, DARK, p=(x, -0.18, -0.22), r=(90, 0, 0)), cyl(0.08, 0.11, GREY, p=(x, -0.18, -0.22), r=(90, 0, 0))]
    return parts


def alien():
    return [sph([0.56, 0.46, 0.44], LIME, p=(0, 0.12, 0), s=0.6),
            sph([0.16, 0.1, 0.06], BLACK, p=(-0.12, 0.14, -0.2), r=(0, 0, -20), s=0.9),
            sph([0.16, 0.1, 0.06], BLACK, p=(0.12, 0.14, -0.2), r=(0, 0, 20), s=0.9),
            rod((-0.12, 0.3, 0), (-0.22, 0.48, 0), 0.015, GREEN), sph(0.08, PINK, p=(-0.22, 0.5, 0)),
            rod((0.12, 0.3, 0), (0.22, 0.48, 0), 0.015, GREEN), sph(0.08, PINK, p=(0.22, 0.5, 0)),
            sph([0.3, 0.36, 0.24], GREEN, p=(0, -0.3, 0)),
            rod((-0.14, -0.24, 0), (-0.3, -0.4, 0), 0.035, GREEN), rod((0.14, -0.24, 0), (0.3, -0.4, 0), 0.035, GREEN)]


def telescope():
    return [cyl(0.16, 0.7, NAVY, p=(0.02, 0.18, 0), r=(0, 0, -60), s=0.6),
            cyl(0.22, 0.1, GOLD, p=(0.32, 0.36, 0), r=(0, 0, -60), s=0.9),
            cyl(0.1, 0.12, GOLD, p=(-0.3, -0.02, 0), r=(0, 0, -60), s=0.9),
            rod((0.0, 0.12, 0), (-0.22, -0.46, 0), 0.02, DKBROWN), rod((0.0, 0.12, 0), (0.22, -0.46, 0), 0.02, DKBROWN),
            rod((0.0, 0.12, 0), (0.0, -0.46, 0.16), 0.02, DKBROWN)]


def ray_gun():
    return [cyl(0.2, 0.5, RED, p=(0.1, 0.12, 0), r=(0, 0, 90), s=0.8),
            cone(0.18, 0.22, SILVER, p=(0.46, 0.12, 0), r=(0, 0, -90), s=0.9),
            sph(0.12, LIME, p=(0.58, 0.12, 0), s=0.9),
            *[tor(0.11, 0.025, GOLD, p=(x, 0.12, 0), r=(0, 0, 90)) for x in (0.0, 0.1, 0.2)],
            rbox([0.14, 0.34, 0.12], 0.05, DARK, p=(-0.1, -0.12, 0), r=(0, 0, 15)),
            sph([0.2, 0.24, 0.2], RED, p=(-0.2, 0.14, 0)),
            ext([(-0.26, 0.2), (-0.42, 0.36), (-0.3, 0.16)], 0.04, YELLOW)]


# ---- Pack12: garden -------------------------------------------------------------------

def tulip():
    return [sph([0.22, 0.34, 0.2], PINK, p=(-0.1, 0.3, 0), r=(0, 0, 18), s=0.6),
            sph([0.22, 0.34, 0.2], PINK, p=(0.1, 0.3, 0), r=(0, 0, -18), s=0.6),
            sph([0.2, 0.36, 0.16], ROSE, p=(0, 0.32, -0.06)),
            bar((0, -0.5, 0), (0, 0.16, 0), 0.025, GREEN),
            ext(leaf(0.44, 0.18), 0.03, GREEN, p=(0, -0.44, 0.02), r=(0, 0, 30)),
            ext(leaf(0.36, 0.16), 0.03, GREEN, p=(0, -0.4, 0.02), r=(0, 0, -34))]


def sunflower():
    parts = [ext(star(12, 0.34, 0.22, a0=0), 0.04, YELLOW, p=(0, 0.16, 0.02), s=0.4),
             ext(star(12, 0.32, 0.2, a0=math.pi / 12), 0.04, GOLD, p=(0, 0.16, 0.04)),
             cyl(0.28, 0.06, DKBROWN, p=(0, 0.16, -0.02), r=(90, 0, 0)),
             bar((0, -0.5, 0.04), (0, 0.0, 0.04), 0.025, GREEN),
             ext(leaf(0.22, 0.14), 0.03, GREEN, p=(0, -0.34, 0.05), r=(0, 0, 60)),
             ext(leaf(0.22, 0.14), 0.03, GREEN, p=(0, -0.26, 0.05), r=(0, 0, -60))]
    return parts


def cactus():
    return [cap(0.12, 0.72, GREEN, p=(0, 0.14, 0), s=0.4),
            *chain([(-0.1, 0.08, 0), (-0.26, 0.08, 0), (-0.26, 0.3, 0)], 0.07, GREEN),
            *chain([(0.1, 0.0, 0), (0.24, 0.0, 0), (0.24, 0.16, 0)], 0.07, GREEN),
            sph(0.08, PINK, p=(0, 0.5, 0)),
            lathe([(0, -0.5), (0.16, -0.5), (0.2, -0.24), (0, -0.24)], CORAL),
            cyl(0.44, 0.06, CORAL, p=(0, -0.22, 0))]


def pine_tree():
    parts = [cyl(0.12, 0.2, BROWN, p=(0, -0.42, 0))]
    for i, (d, y) in enumerate(((0.8, -0.2), (0.62, 0.04), (0.44, 0.26))):
        parts.append(cone(d, 0.36, DKGREEN if i % 2 else GREEN, p=(0, y, 0), s=0.3))
    parts.append(ext(star(5, 0.1, 0.045), 0.05, GOLD, p=(0, 0.5, 0)))
    return parts


def beehive():
    parts = []
    for i, r in enumerate((0.32, 0.34, 0.32, 0.27, 0.19)):
        parts.append(tor(r, 0.08, GOLD if i % 2 else YELLOW, p=(0, -0.3 + i * 0.14, 0), s=0.4))
    parts += [sph(0.2, GOLD, p=(0, 0.3, 0)), cyl(0.14, 0.04, DKBROWN, p=(0, -0.3, -0.36), r=(90, 0, 0)),
              sph([0.18, 0.12, 0.12], YELLOW, p=(0.4, 0.16, -0.1)), sph([0.14, 0.1, 0.04], WHITE, p=(0.38, 0.24, -0.06)),
              box([0.04, 0.12, 0.13], BLACK, p=(0.4, 0.16, -0.1)), cyl(0.8, 0.04, DKBROWN, p=(0, -0.42, 0))]
    return parts


def acorn():
    return [lathe([(0, -0.4), (0.08, -0.38), (0.24, -0.2), (0.3, 0.04), (0, 0.04)], TAN, s=0.6),
            lathe([(0, -0.02), (0.33, -0.02), (0.34, 0.06), (0.26, 0.18), (0, 0.22)], DKBROWN, s=0.3),
            rod((0, 0.2, 0), (0.06, 0.36, 0), 0.03, DKBROWN),
            ext(leaf(0.3, 0.18), 0.03, GREEN, p=(0.06, 0.22, 0), r=(0, 0, -70))]


def watering_can():
    return [cyl(0.5, 0.5, TEAL, p=(0, -0.08, 0), s=0.6),
            rod((0.2, -0.2, 0), (0.56, 0.16, 0), 0.04, TEAL),
            cone(0.16, 0.1, TEAL, p=(0.58, 0.2, 0), r=(0, 0, -45)),
            *chain(arc_points(0.2, 0, math.pi, 6, cy=0.16), 0.035, TEAL),
            sph(0.16, WHITE, p=(0, 0.0, -0.22))]


def birdhouse():
    return [ext([(-0.24, -0.24), (0.24, -0.24), (0.24, 0.14), (0, 0.34), (-0.24, 0.14)], 0.36, YELLOW, s=0.4),
            box([0.58, 0.05, 0.44], RED, p=(-0.13, 0.26, 0), r=(0, 0, 40)),
            box([0.58, 0.05, 0.44], RED, p=(0.13, 0.26, 0), r=(0, 0, -40)),
            cyl(0.14, 0.02, DKBROWN, p=(0, 0.0, -0.18), r=(90, 0, 0)),
            bar((0, -0.12, -0.16), (0, -0.12, -0.26), 0.015, DKBROWN),
            cyl(0.08, 0.26, BROWN, p=(0, -0.37, 0))]


# ---- Pack13: school -------------------------------------------------------------------

def pencil():
    return [cyl(0.3, 0.62, YELLOW, seg=6, r=(0, 0, -90), s=0.4),
            cone(0.3, 0.24, TAN, p=(0.43, 0, 0), r=(0, 0, -90), seg=6),
            cone(0.1, 0.08, DARK, p=(0.51, 0, 0), r=(0, 0, -90)),
            cyl(0.31, 0.1, SILVER, p=(-0.36, 0, 0), r=(0, 0, 90)),
            cap(0.15, 0.16, PINK, p=(-0.44, 0, 0), r=(0, 0, 90))]


def scissors():
    return [tor(0.12, 0.04, RED, p=(-0.24, -0.3, 0), r=(90, 0, 0)), tor(0.12, 0.04, RED, p=(0.24, -0.3, 0), r=(90, 0, 0)),
            ext([(-0.14, -0.22), (-0.08, -0.2), (0.14, 0.5), (0.12, 0.52)], 0.03, SILVER, p=(0, 0, -0.02), s=0.9),
            ext([(0.14, -0.22), (0.08, -0.2), (-0.14, 0.5), (-0.12, 0.52)], 0.03, SILVER, p=(0, 0, 0.02), s=0.9),
            cyl(0.05, 0.08, DARK, p=(0, 0.0, 0), r=(90, 0, 0))]


def book():
    return [rbox([0.7, 0.9, 0.2], 0.02, BLUE, s=0.4),
            box([0.64, 0.86, 0.16], WHITE, p=(0.04, 0, 0)),
            cyl(0.2, 0.9, BLUE, p=(-0.34, 0, 0), dz=0.2),
            box([0.06, 0.2, 0.01], RED, p=(0.1, -0.5, 0)),
            ext(star(5, 0.14, 0.06), 0.02, YELLOW, p=(0.04, 0.12, -0.1))]


def backpack():
    return [rbox([0.66, 0.82, 0.36], 0.16, ORANGE, p=(0, -0.06, 0), s=0.4),
            rbox([0.5, 0.34, 0.14], 0.08, YELLOW, p=(0, -0.2, -0.2)),
            box([0.4, 0.03, 0.03], DARK, p=(0, -0.04, -0.27)),
            tor(0.12, 0.03, DARK, p=(0, 0.38, 0), r=(90, 0, 0)),
            rod((-0.2, 0.3, 0.16), (-0.26, -0.4, 0.16), 0.03, DARK), rod((0.2, 0.3, 0.16), (0.26, -0.4, 0.16), 0.03, DARK)]


def drawing_compass():
    return [rod((0, 0.36, 0), (-0.28, -0.42, 0), 0.04, SILVER), rod((0, 0.36, 0), (0.28, -0.42, 0), 0.04, SILVER),
            cyl(0.14, 0.08, RED, p=(0, 0.38, 0), r=(90, 0, 0)), cap(0.03, 0.18, RED, p=(0, 0.5, 0)),
            cone(0.05, 0.1, DARK, p=(-0.3, -0.48, 0), r=(0, 0, 200)),
            cyl(0.07, 0.2, YELLOW, p=(0.26, -0.36, 0), r=(0, 0, 20)),
            rod((-0.12, 0.0, -0.03), (0.12, 0.0, -0.03), 0.015, GREY)]


def globe():
    return [sph(0.6, CYAN, p=(0, 0.1, 0), s=0.6),
            sph([0.24, 0.3, 0.1], GREEN, p=(-0.08, 0.16, -0.24), r=(0, 0, 20)),
            sph([0.2, 0.16, 0.1], GREEN, p=(0.14, -0.04, -0.24)),
            *chain(arc_points(0.38, math.radians(-100), math.radians(100), 8, cy=0.1), 0.025, GOLD),
            cyl(0.06, 0.16, GOLD, p=(0, -0.34, 0)), cyl(0.4, 0.06, DKBROWN, p=(0, -0.42, 0))]


def paint_palette():
    shape = [(0.5 * math.cos(a) * (1 - 0.3 * max(0.0, math.cos(a - math.pi * 1.2)) ** 6),
              0.38 * math.sin(a)) for a in (2 * math.pi * i / 28 for i in range(28))]
    parts = [ext(shape, 0.06, TAN, s=0.3), cyl(0.12, 0.07, WHITE, p=(-0.3, -0.12, 0), r=(90, 0, 0))]
    for (x, y), c in zip(((-0.12, 0.22), (0.1, 0.24), (0.28, 0.1), (0.26, -0.14), (0.04, -0.2)), (RED, BLUE, YELLOW, GREEN, PURPLE)):
        parts.append(sph([0.13, 0.11, 0.06], c, p=(x, y, -0.04), s=0.7))
    parts += [rod((-0.1, 0.0, -0.08), (0.4, 0.5, -0.08), 0.02, DKBROWN), cone(0.07, 0.1, RED, p=(-0.13, -0.03, -0.08), r=(0, 0, 135))]
    return parts


def desk_lamp():
    return [cyl(0.4, 0.06, GREEN, p=(0, -0.45, 0)),
            rod((0, -0.42, 0), (0.14, 0.04, 0), 0.03, GREEN), rod((0.14, 0.04, 0), (-0.1, 0.32, 0), 0.03, GREEN),
            sph(0.08, DARK, p=(0.14, 0.04, 0)),
            lathe([(0.03, 0.0), (0.06, 0.02), (0.22, 0.22), (0, 0.22)], GREEN, p=(-0.1, 0.32, 0), r=(0, 0, 140), s=0.6),
            sph(0.12, LEMON, p=(-0.22, 0.24, 0), s=0.9)]


# ---- Pack14: party --------------------------------------------------------------------

def balloon_dog():
    pts = {"nose": (0.44, 0.26, 0), "head": (0.28, 0.3, 0), "neck": (0.2, 0.1, 0), "back": (-0.2, 0.06, 0), "tail": (-0.32, 0.28, 0)}
    parts = [rod(pts["head"], pts["nose"], 0.07, PINK, s=0.9), rod(pts["neck"], pts["head"], 0.07, PINK, s=0.9),
             rod(pts["neck"], pts["back"], 0.08, PINK, s=0.9), rod(pts["back"], pts["tail"], 0.05, PINK, s=0.9),
             rod((0.28, 0.32, 0), (0.2, 0.5, -0.04), 0.05, PINK, s=0.9), rod((0.28, 0.32, 0), (0.36, 0.5, 0.04), 0.05, PINK, s=0.9)]
    for x in (-0.2, 0.2):
        parts.append(rod((x, 0.06, -0.06), (x - 0.04, -0.36, -0.08), 0.06, PINK, s=0.9))
        parts.append(rod((x, 0.06, 0.06), (x + 0.04, -0.36, 0.08), 0.06, PINK, s=0.9))
    return parts


def birthday_cake():
    parts = [cyl(0.86, 0.32, PINK, p=(0, -0.3, 0), s=0.4), cyl(0.58, 0.26, CREAM, p=(0, -0.02, 0), s=0.4),
             tor(0.43, 0.04, WHITE, p=(0, -0.14, 0)), tor(0.29, 0.035, PINK, p=(0, 0.11, 0)),
             cyl(1.0, 0.04, SILVER, p=(0, -0.47, 0))]
    for x, c in ((-0.16, CYAN), (0.0, YELLOW), (0.16, LIME)):
        parts += [cyl(0.05, 0.2, c, p=(x, 0.21, 0)), sph([0.06, 0.1, 0.06], ORANGE, p=(x, 0.36, 0), s=0.9)]
    return parts


def top_hat():
    return [cyl(0.5, 0.6, BLACK, p=(0, 0.06, 0), s=0.6), cyl(0.9, 0.04, BLACK, p=(0, -0.24, 0), s=0.6),
            cyl(0.52, 0.12, RED, p=(0, -0.14, 0)),
            ext(star(5, 0.07, 0.03), 0.02, GOLD, p=(0.1, -0.14, -0.27))]


def magic_wand():
    return [ext(star(5, 0.3, 0.13), 0.1, GOLD, p=(0.2, 0.22, 0), s=0.9),
            rod((0.1, 0.1, 0), (-0.36, -0.42, 0), 0.035, PURPLE),
            cyl(0.09, 0.1, WHITE, p=(-0.34, -0.4, 0), r=(0, 0, 41)),
            ext(star(4, 0.08, 0.02), 0.03, SKY, p=(-0.2, 0.34, 0)), ext(star(4, 0.06, 0.02), 0.03, PINK, p=(0.44, -0.08, 0))]


def paper_lantern():
    parts = [sph([0.56, 0.64, 0.56], RED, s=0.6)]
    for y in (-0.2, -0.08, 0.04, 0.16):
        parts.append(tor(0.28 * math.sqrt(max(0.0, 1 - (y / 0.32) ** 2)), 0.015, GOLD, p=(0, y, 0)))
    parts += [cyl(0.26, 0.08, GOLD, p=(0, 0.32, 0)), cyl(0.26, 0.08, GOLD, p=(0, -0.32, 0)),
              tor(0.06, 0.015, GOLD, p=(0, 0.42, 0), r=(90, 0, 0)),
              cyl(0.06, 0.16, GOLD, p=(0, -0.44, 0)), cone(0.12, 0.1, RED, p=(0, -0.55, 0), r=(0, 0, 180))]
    return parts


def diamond():
    return [lathe([(0, -0.5), (0.5, 0.06), (0.34, 0.26), (0, 0.26)], SKY, seg=8, s=1.0),
            lathe([(0.5, 0.06), (0.5, 0.08), (0.3, 0.27), (0, 0.27)], WHITE, seg=8, s=1.0)]


def hourglass():
    return [cyl(0.56, 0.06, BROWN, p=(0, 0.47, 0)), cyl(0.56, 0.06, BROWN, p=(0, -0.47, 0)),
            lathe([(0.04, 0.0), (0.22, 0.24), (0.22, 0.44), (0, 0.44)], SKY, s=0.9),
            lathe([(0, -0.44), (0.22, -0.44), (0.22, -0.24), (0.04, 0.0)], SKY, s=0.9),
            lathe([(0, -0.44), (0.2, -0.44), (0.14, -0.24), (0, -0.2)], GOLD),
            lathe([(0.06, 0.04), (0.12, 0.12), (0, 0.12)], GOLD),
            *[bar((x, -0.44, z), (x, 0.44, z), 0.02, BROWN) for x, z in ((0.24, 0), (-0.24, 0))]]


def party_mask():
    mask = [(-0.5, 0.1), (-0.3, 0.2), (-0.08, 0.14), (0, 0.08), (0.08, 0.14), (0.3, 0.2), (0.5, 0.1), (0.42, -0.08),
            (0.22, -0.16), (0.06, -0.06), (0, -0.1), (-0.06, -0.06), (-0.22, -0.16), (-0.42, -0.08)]
    return [ext(mask, 0.08, PURPLE, s=0.7),
            sph([0.18, 0.1, 0.04], BLACK, p=(-0.24, 0.02, -0.04)), sph([0.18, 0.1, 0.04], BLACK, p=(0.24, 0.02, -0.04)),
            rod((0.44, -0.04, 0.02), (0.5, -0.5, 0.02), 0.025, GOLD),
            ext(leaf(0.3, 0.12), 0.02, PINK, p=(-0.4, 0.14, 0), r=(0, 0, 40)),
            ext(leaf(0.26, 0.1), 0.02, CYAN, p=(-0.34, 0.16, 0.01), r=(0, 0, 15))]


PACKS = [
    ("Pack08", [("soccer_ball", WHITE, soccer_ball), ("bowling_pin", WHITE, bowling_pin), ("hockey_stick", BLACK, hockey_stick),
                ("baseball_bat", TAN, baseball_bat), ("dumbbell", BLUE, dumbbell), ("shuttlecock", RED, shuttlecock),
                ("skateboard", PURPLE, skateboard), ("boxing_glove", RED, boxing_glove)]),
    ("Pack09", [("guitar", ORANGE, guitar), ("drum", RED, drum), ("trumpet", GOLD, trumpet), ("maracas", RED, maracas),
                ("xylophone", GREEN, xylophone), ("music_note", BLACK, music_note), ("handbell", GOLD, handbell),
                ("headphones", RED, headphones)]),
    ("Pack10", [("crab", CORAL, crab), ("octopus", PURPLE, octopus), ("whale", BLUE, whale), ("seahorse", YELLOW, seahorse),
                ("seashell", PEACH, seashell), ("anchor", NAVY, anchor), ("pufferfish", YELLOW, pufferfish),
                ("lighthouse", RED, lighthouse)]),
    ("Pack11", [("ufo", SILVER, ufo), ("ringed_planet", ORANGE, ringed_planet), ("comet", SKY, comet),
                ("satellite", BLUE, satellite), ("moon_rover", SILVER, moon_rover), ("alien", LIME, alien),
                ("telescope", NAVY, telescope), ("ray_gun", RED, ray_gun)]),
    ("Pack12", [("tulip", PINK, tulip), ("sunflower", YELLOW, sunflower), ("cactus", GREEN, cactus),
                ("pine_tree", GREEN, pine_tree), ("beehive", GOLD, beehive), ("acorn", TAN, acorn),
                ("watering_can", TEAL, watering_can), ("birdhouse", YELLOW, birdhouse)]),
    ("Pack13", [("pencil", YELLOW, pencil), ("scissors", RED, scissors), ("book", BLUE, book), ("backpack", ORANGE, backpack),
                ("drawing_compass", SILVER, drawing_compass), ("globe", CYAN, globe), ("paint_palette", TAN, paint_palette),
                ("desk_lamp", GREEN, desk_lamp)]),
    ("Pack14", [("balloon_dog", PINK, balloon_dog), ("birthday_cake", PINK, birthday_cake), ("top_hat", BLACK, top_hat),
                ("magic_wand", GOLD, magic_wand), ("paper_lantern", RED, paper_lantern), ("diamond", SKY, diamond),
                ("hourglass", BROWN, hourglass), ("party_mask", PURPLE, party_mask)]),
]
