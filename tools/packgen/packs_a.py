"""Pack01 .. Pack07: fruit and vegetables, sweets, toys, tools, animals, vehicles, kitchen."""
import math

from shapes import *  # noqa: F401,F403

TOP = {"lay": False}  # drawn in 3D with y up: the object is best known from above


# ---- Pack01: fruit and vegetables -----------------------------------------------------

def pineapple():
    parts = [sph([0.52, 0.66, 0.5], GOLD, p=(0, -0.16, 0), s=0.4)]
    for i, y in enumerate((-0.38, -0.22, -0.06, 0.1)):
        for x in (-0.14, 0.0, 0.14):
            if abs(x) < 0.2 - 0.08 * (abs(y) > 0.3):
                parts.append(box([0.07, 0.07, 0.04], ORANGE, p=(x + (0.07 if i % 2 else 0), y, -0.24), r=(0, 0, 45)))
    for a in (-40, -20, 0, 20, 40):
        parts.append(ext(leaf(0.42 - abs(a) / 200, 0.13), 0.04, GREEN, p=(0, 0.14, 0), r=(0, 0, a)))
    return parts


def eggplant():
    return [sph([0.5, 0.62, 0.44], PURPLE, p=(0.05, -0.16, 0), r=(0, 0, 14), s=0.8),
            sph([0.32, 0.44, 0.3], PURPLE, p=(-0.06, 0.16, 0), r=(0, 0, 26), s=0.8),
            ext(star(5, 0.18, 0.07), 0.06, GREEN, p=(-0.12, 0.36, 0), r=(0, 0, 26)),
            rod((-0.12, 0.38, 0), (-0.26, 0.56, 0), 0.04, DKGREEN)]


def corn():
    parts = [sph([0.34, 0.8, 0.32], YELLOW, p=(0, 0.06, 0), s=0.4)]
    for y in (-0.2, -0.06, 0.08, 0.22):
        for x in (-0.08, 0.0, 0.08):
            parts.append(sph(0.08, LEMON, p=(x, y, -0.14), s=0.5))
    parts.append(ext(leaf(0.75, 0.24), 0.04, GREEN, p=(-0.12, -0.44, 0.02), r=(0, 0, 20)))
    parts.append(ext(leaf(0.7, 0.24), 0.04, GREEN, p=(0.12, -0.44, 0.02), r=(0, 0, -20)))
    return parts


def broccoli():
    parts = [lathe([(0.12, -0.5), (0.1, -0.1), (0.2, 0.1), (0, 0.1)], LIME, s=0.3)]
    for x, y, d in ((-0.3, 0.12, 0.34), (0.3, 0.12, 0.34), (0, 0.28, 0.42), (-0.18, 0.32, 0.3), (0.18, 0.34, 0.3),
                    (-0.05, 0.08, 0.3)):
        parts.append(sph(d, DKGREEN, p=(x, y, 0), s=0.3))
    parts.append(rod((-0.02, -0.1, 0), (-0.26, 0.08, 0), 0.05, LIME))
    parts.append(rod((0.02, -0.1, 0), (0.26, 0.08, 0), 0.05, LIME))
    return parts


def tomatoes():
    parts = []
    for x, y in ((-0.26, -0.16), (0.26, -0.16), (0.0, 0.2)):
        parts.append(sph([0.44, 0.38, 0.4], RED, p=(x, y - 0.08, 0), s=0.7))
        parts.append(ext(star(5, 0.12, 0.05), 0.03, GREEN, p=(x, y + 0.1, -0.05), r=(-30, 0, 0)))
    parts += chain([(-0.26, 0.04, 0), (0.0, 0.44, 0), (0.26, 0.04, 0)], 0.025, DKGREEN)
    parts.append(rod((0, 0.44, 0), (0.0, 0.54, 0), 0.03, DKGREEN))
    return parts


def lemon():
    prof = [(0, -0.5), (0.07, -0.44), (0.26, -0.28), (0.31, 0), (0.26, 0.28), (0.07, 0.44), (0, 0.5)]
    return [lathe(prof, LEMON, r=(0, 0, 90), s=0.6),
            ext(leaf(0.34, 0.16), 0.03, GREEN, p=(0.4, 0.04, 0), r=(0, 0, -40))]


def pumpkin():
    parts = []
    for x, w in ((-0.3, 0.36), (0.3, 0.36), (-0.14, 0.42), (0.14, 0.42), (0, 0.42)):
        parts.append(sph([w, 0.58, 0.5], ORANGE, p=(x, 0, 0.02 if x == 0 else 0), s=0.5))
    parts.append(rod((0, 0.26, 0), (0.06, 0.42, 0), 0.05, DKGREEN))
    parts.append(ext(leaf(0.3, 0.16), 0.03, GREEN, p=(0.08, 0.34, 0), r=(0, 0, -70)))
    return parts


def radish():
    parts = [sph([0.42, 0.38, 0.4], MAGENTA, p=(0, -0.1, 0), s=0.6),
             cone(0.14, 0.32, WHITE, p=(0, -0.42, 0), r=(0, 0, 180))]
    for a in (-35, 0, 35):
        parts.append(ext(leaf(0.5, 0.24), 0.04, GREEN, p=(0, 0.06, 0), r=(0, 0, a)))
    return parts


# ---- Pack02: sweets -------------------------------------------------------------------

def cake_slice():
    tri = [(0, -0.5), (0.34, 0.42), (-0.34, 0.42)]
    return [ext(tri, 0.5, CREAM, s=0.3),
            ext([(x * 0.96, y * 0.96 + 0.01) for x, y in tri], 0.06, PINK, p=(0, 0, -0.26), s=0.5),
            ext([(x * 1.01, y) for x, y in tri], 0.05, "#C77B3A", p=(0, 0, 0.0)),
            rbox([0.72, 0.1, 0.52], 0.05, "#C77B3A", p=(0, 0.45, 0)),
            sph(0.18, RED, p=(0, 0.0, -0.36), s=0.7)]


def macaron():
    return [cyl(0.9, 0.16, LILAC, p=(0, 0.13, 0), s=0.4, dz=0.84),
            cyl(0.9, 0.16, LILAC, p=(0, -0.13, 0), s=0.4, dz=0.84),
            cyl(0.82, 0.12, WHITE, s=0.4, dz=0.76),
            sph([0.9, 0.1, 0.84], LILAC, p=(0, 0.21, 0)),
            sph([0.9, 0.1, 0.84], LILAC, p=(0, -0.21, 0)),
            *[sph([0.08, 0.05, 0.04], LILAC, p=(x, 0.055 * (1 if i % 2 else -1), -0.37), s=0.4)
              for i, x in enumerate((-0.3, -0.18, -0.06, 0.06, 0.18, 0.3))]]


def popsicle():
    return [rbox([0.5, 0.8, 0.2], 0.2, CYAN, p=(0, 0.16, 0), s=0.7),
            rbox([0.52, 0.26, 0.22], 0.1, PINK, p=(0, 0.42, 0), s=0.7),
            rbox([0.12, 0.4, 0.05], 0.05, TAN, p=(0, -0.36, 0))]


def chocolate_bar():
    parts = [box([0.6, 0.54, 0.08], DKBROWN, p=(0, 0.2, 0), s=0.5),
             box([0.66, 0.56, 0.12], SILVER, p=(0, -0.22, 0), s=0.9),
             ext([(-0.34, -0.5)] + [(-0.34 + 0.68 * i / 8, -0.56 + 0.06 * (i % 2)) for i in range(9)] + [(0.34, -0.5)],
                 0.12, SILVER, s=0.9)]
    for x in (-0.15, 0.15):
        for y in (0.06, 0.24, 0.42):
            parts.append(rbox([0.24, 0.14, 0.06], 0.02, BROWN, p=(x, y, -0.05), s=0.5))
    parts.append(box([0.68, 0.3, 0.13], RED, p=(0, -0.22, 0)))
    return parts


def gummy_worm():
    pts = [(-0.5 + i * 0.125, 0.22 * math.sin(i * 1.1), 0) for i in range(9)]
    return [rod(pts[i], pts[i + 1], 0.1, [RED, ORANGE, YELLOW, GREEN][i % 4], s=0.8) for i in range(8)] + \
           [sph(0.05, BLACK, p=(pts[-1][0] + 0.03, pts[-1][1] + 0.06, -0.08))]


def sundae():
    glass = [(0, -0.5), (0.2, -0.5), (0.2, -0.46), (0.04, -0.42), (0.04, -0.12), (0.3, 0.02), (0.34, 0.2), (0, 0.2)]
    return [lathe(glass, SKY, s=0.9),
            sph(0.34, PINK, p=(-0.12, 0.26, 0), s=0.4), sph(0.34, "#7CE0C0", p=(0.12, 0.28, 0.02), s=0.4),
            sph([0.34, 0.2, 0.3], WHITE, p=(0, 0.44, -0.02)),
            sph(0.12, CHERRY, p=(0.02, 0.56, -0.02), s=0.8),
            rbox([0.08, 0.34, 0.04], 0.02, TAN, p=(-0.22, 0.44, 0), r=(0, 0, 25))]


def pretzel():
    loop = [(0, -0.4), (-0.3, -0.2), (-0.42, 0.1), (-0.3, 0.34), (-0.1, 0.3), (0.1, -0.05)]
    right = [(-x, y) for x, y in loop]
    parts = chain([(x, y, 0) for x, y in loop], 0.08, BROWN)
    parts += chain([(x, y, -0.02) for x, y in right], 0.08, BROWN)
    parts.append(rod((-0.12, 0.3, 0), (0.12, 0.3, 0), 0.08, BROWN))
    for x, y in ((-0.3, 0.0), (0.3, 0.0), (0, -0.3)):
        parts.append(box(0.05, WHITE, p=(x, y, -0.09)))
    return parts


def gingerbread_man():
    body = [(0, 0.5), (0.16, 0.45), (0.18, 0.3), (0.1, 0.2), (0.42, 0.14), (0.44, 0.0), (0.18, 0.0),
            (0.2, -0.2), (0.32, -0.44), (0.16, -0.5), (0.0, -0.26), (-0.16, -0.5), (-0.32, -0.44),
            (-0.2, -0.2), (-0.18, 0.0), (-0.44, 0.0), (-0.42, 0.14), (-0.1, 0.2), (-0.18, 0.3), (-0.16, 0.45)]
    parts = [ext(body, 0.14, TAN, s=0.3)]
    for y in (0.1, -0.05):
        parts.append(sph(0.06, RED, p=(0, y, -0.08)))
    for x in (-0.06, 0.06):
        parts.append(sph(0.045, DKBROWN, p=(x, 0.37, -0.07)))
    parts.append(box([0.1, 0.02, 0.02], WHITE, p=(0, 0.28, -0.075)))
    return parts


# ---- Pack03: toys ---------------------------------------------------------------------

def robot():
    return [rbox([0.5, 0.44, 0.34], 0.06, SILVER, p=(0, -0.1, 0), s=0.8),
            rbox([0.4, 0.3, 0.3], 0.06, SILVER, p=(0, 0.3, 0), s=0.8),
            sph(0.1, CYAN, p=(-0.09, 0.32, -0.15)), sph(0.1, CYAN, p=(0.09, 0.32, -0.15)),
            bar((0, 0.45, 0), (0, 0.58, 0), 0.02, DARK), sph(0.08, RED, p=(0, 0.6, 0)),
            rbox([0.26, 0.16, 0.02], 0.02, YELLOW, p=(0, -0.06, -0.17)),
            rod((-0.3, 0.04, 0), (-0.42, -0.24, 0), 0.06, BLUE), rod((0.3, 0.04, 0), (0.42, -0.24, 0), 0.06, BLUE),
            rbox([0.14, 0.2, 0.2], 0.04, BLUE, p=(-0.14, -0.42, 0)), rbox([0.14, 0.2, 0.2], 0.04, BLUE, p=(0.14, -0.42, 0))]


def kite():
    diamond = [(0, 0.5), (0.32, 0.12), (0, -0.3), (-0.32, 0.12)]
    parts = [ext(diamond, 0.04, RED, s=0.4),
             ext([(0, 0.5), (0.32, 0.12), (0, 0.12)], 0.05, YELLOW),
             ext([(0, -0.3), (-0.32, 0.12), (0, 0.12)], 0.05, YELLOW)]
    tail = [(0, -0.3, 0), (0.1, -0.42, 0), (0.0, -0.55, 0), (0.12, -0.68, 0)]
    parts += chain(tail, 0.012, DARK)
    for q, c in zip(tail[1:], (BLUE, GREEN, PINK)):
        parts.append(sph([0.14, 0.07, 0.04], c, p=q))
    return parts


def stacking_rings():
    parts = [cyl(0.6, 0.08, WHITE, p=(0, -0.45, 0)), bar((0, -0.4, 0), (0, 0.35, 0), 0.04, WHITE)]
    for i, c in enumerate((RED, ORANGE, YELLOW, GREEN, BLUE)):
        rr = 0.24 - i * 0.035
        parts.append(tor(rr, 0.07, c, p=(0, -0.34 + i * 0.14, 0), s=0.6))
    parts.append(sph(0.16, PURPLE, p=(0, 0.42, 0), s=0.6))
    return parts


def jack_in_the_box():
    parts = [box([0.5, 0.5, 0.5], BLUE, p=(0, -0.25, 0), s=0.4),
             box([0.52, 0.06, 0.52], YELLOW, p=(0, 0.0, 0)),
             box([0.5, 0.04, 0.4], BLUE, p=(-0.2, 0.14, 0.08), r=(0, 0, 55)),
             box([0.04, 0.2, 0.04], GOLD, p=(0.3, -0.25, 0), s=0.8)]
    for i in range(4):
        parts.append(tor(0.08, 0.02, SILVER, p=(0, 0.06 + i * 0.06, 0)))
    parts += [sph(0.26, PEACH, p=(0, 0.4, 0)), sph(0.08, RED, p=(0, 0.38, -0.13)),
              cone(0.3, 0.22, RED, p=(0, 0.6, 0))]
    return parts


def nesting_doll():
    prof = [(0, -0.5), (0.3, -0.5), (0.36, -0.3), (0.32, -0.05), (0.22, 0.08), (0.26, 0.24), (0.2, 0.42), (0, 0.5)]
    return [lathe(prof, RED, s=0.6),
            sph([0.3, 0.26, 0.1], PEACH, p=(0, 0.24, -0.22)),
            sph(0.04, BLACK, p=(-0.06, 0.27, -0.27)), sph(0.04, BLACK, p=(0.06, 0.27, -0.27)),
            sph([0.36, 0.3, 0.1], YELLOW, p=(0, -0.26, -0.32)),
            sph(0.12, PINK, p=(0, -0.24, -0.37))]


def rocking_horse():
    rock = arc_points(0.8, math.radians(240), math.radians(300), 4, cy=0.4)
    parts = chain(rock, 0.04, RED)
    parts += [sph([0.6, 0.26, 0.24], TAN, p=(0, 0.12, 0)),
              rod((0.2, 0.2, 0), (0.34, 0.44, 0), 0.08, TAN),
              sph([0.26, 0.14, 0.14], TAN, p=(0.4, 0.48, 0), r=(0, 0, -20)),
              cone(0.06, 0.1, TAN, p=(0.34, 0.6, 0)),
              box([0.08, 0.26, 0.2], DKBROWN, p=(0.22, 0.42, 0), r=(0, 0, -30)),
              rod((-0.3, 0.14, 0), (-0.42, -0.04, 0), 0.04, DKBROWN)]
    for x in (-0.2, 0.2):
        parts.append(rod((x, 0.05, 0), (x * 1.3, -0.36, 0), 0.05, TAN))
    parts.append(box([0.2, 0.04, 0.26], RED, p=(-0.02, 0.26, 0)))
    return parts


def puzzle_piece():
    # A square with a knob out at the bottom and right and a socket at the top.
    pts = [(-0.3, -0.3), (-0.08, -0.3), (-0.1, -0.4), (-0.08, -0.5), (0, -0.54), (0.08, -0.5), (0.1, -0.4),
           (0.08, -0.3), (0.3, -0.3), (0.3, -0.08), (0.4, -0.1), (0.5, -0.08), (0.54, 0), (0.5, 0.08), (0.4, 0.1),
           (0.3, 0.08), (0.3, 0.3), (0.08, 0.3), (0.1, 0.2), (0, 0.14), (-0.1, 0.2), (-0.08, 0.3), (-0.3, 0.3)]
    return [ext(pts, 0.14, GREEN, s=0.4)]


def paper_plane():
    return [ext([(0.5, 0), (-0.5, 0.3), (-0.36, 0.0)], 0.02, WHITE, p=(0, 0, -0.06), s=0.3),
            ext([(0.5, 0), (-0.5, -0.3), (-0.36, 0.0)], 0.02, SKY, p=(0, 0, -0.06), s=0.3),
            ext([(0.5, 0), (-0.36, 0.0), (-0.4, -0.16)], 0.02, SILVER, p=(0, 0, 0.04), r=(90, 0, 0))]


# ---- Pack04: tools --------------------------------------------------------------------

def saw():
    blade = [(-0.1, 0.2), (0.5, 0.06)]
    for i in range(9):
        x = 0.5 - i * 0.066
        blade += [(x - 0.033, -0.06), (x - 0.066, -0.02)]
    blade += [(-0.1, -0.14)]
    return [ext(blade, 0.03, SILVER, s=0.8),
            ext([(-0.1, 0.24), (-0.44, 0.24), (-0.5, 0.1), (-0.44, -0.18), (-0.1, -0.18)], 0.1, ORANGE, s=0.4),
            ext([(-0.18, 0.12), (-0.36, 0.12), (-0.36, -0.06), (-0.18, -0.06)], 0.12, DARK)]


def tape_measure():
    return [rbox([0.66, 0.66, 0.3], 0.16, YELLOW, s=0.5),
            cyl(0.3, 0.04, DARK, p=(0, 0, -0.15), r=(90, 0, 0)),
            box([0.5, 0.08, 0.03], LEMON, p=(0.5, -0.26, 0)),
            box([0.03, 0.12, 0.08], SILVER, p=(0.75, -0.26, 0)),
            box([0.16, 0.1, 0.06], RED, p=(0.0, 0.34, 0))]


def paint_roller():
    return [cyl(0.26, 0.7, BLUE, p=(0, 0.36, 0), r=(0, 0, 90), s=0.3),
            *chain([(0.38, 0.36, 0), (0.44, 0.36, 0), (0.44, 0.1, 0), (0, 0.05, 0), (0, -0.1, 0)], 0.025, SILVER),
            cap(0.07, 0.44, RED, p=(0, -0.3, 0)),
            tor(0.05, 0.02, DARK, p=(0, -0.53, 0))]


def c_clamp():
    c = arc_points(0.3, math.radians(60), math.radians(300), 8)
    parts = [rod(c[i], c[i + 1], 0.08, RED, s=0.6) for i in range(8)]
    parts += [bar((0.15, -0.26, 0), (0.15, 0.32, 0), 0.03, SILVER),
              cyl(0.14, 0.04, SILVER, p=(0.15, 0.24, 0)),
              bar((0.02, -0.34, 0), (0.3, -0.34, 0), 0.025, SILVER)]
    return parts


def flashlight():
    return [cyl(0.24, 0.6, DARK, p=(0, -0.12, 0), s=0.6),
            lathe([(0.12, 0.18), (0.22, 0.4), (0, 0.4)], YELLOW, s=0.6),
            cyl(0.4, 0.02, LEMON, p=(0, 0.4, 0), s=0.9),
            box([0.06, 0.1, 0.04], RED, p=(0, 0.0, -0.13)),
            tor(0.12, 0.025, YELLOW, p=(0, -0.38, 0))]


def magnet():
    u = arc_points(0.28, math.radians(180), math.radians(360), 6, cy=0.0)
    parts = [rod(u[i], u[i + 1], 0.11, RED, s=0.6) for i in range(6)]
    parts += [rbox([0.22, 0.34, 0.22], 0.04, RED, p=(-0.28, 0.16, 0)), rbox([0.22, 0.34, 0.22], 0.04, RED, p=(0.28, 0.16, 0)),
              rbox([0.22, 0.16, 0.22], 0.03, SILVER, p=(-0.28, 0.4, 0), s=0.9),
              rbox([0.22, 0.16, 0.22], 0.03, SILVER, p=(0.28, 0.4, 0), s=0.9)]
    return parts


def shovel():
    blade = [(-0.2, 0.0), (0.2, 0.0), (0.22, -0.28), (0.0, -0.48), (-0.22, -0.28)]
    return [ext(blade, 0.05, SILVER, s=0.8),
            bar((0, 0.0, 0), (0, 0.4, 0), 0.04, BROWN),
            *chain([(-0.14, 0.42, 0), (-0.14, 0.54, 0), (0.14, 0.54, 0), (0.14, 0.42, 0)], 0.035, BLACK),
            box([0.3, 0.04, 0.06], BLACK, p=(0, 0.41, 0)),
            box([0.08, 0.12, 0.07], SILVER, p=(0, 0.02, 0))]


def axe():
    head = [(0.0, 0.24), (0.14, 0.22), (0.36, 0.42), (0.4, 0.0), (0.36, -0.1), (0.14, 0.06), (0.0, 0.06)]
    return [rbox([0.12, 1.0, 0.1], 0.04, BROWN, s=0.3),
            ext([(x, y + 0.1) for x, y in head], 0.06, SILVER, s=0.9),
            box([0.14, 0.22, 0.12], RED, p=(0, 0.25, 0)),
            box([0.14, 0.1, 0.12], DARK, p=(0, -0.44, 0))]


# ---- Pack05: animals ------------------------------------------------------------------

def fish():
    return [sph([0.66, 0.44, 0.28], ORANGE, p=(0.06, 0, 0), s=0.6),
            ext([(-0.24, 0.0), (-0.5, 0.26), (-0.44, 0.0), (-0.5, -0.26)], 0.06, ORANGE),
            ext([(-0.1, 0.18), (0.14, 0.32), (0.16, 0.16)], 0.04, YELLOW),
            ext([(-0.02, -0.16), (0.1, -0.28), (0.14, -0.14)], 0.04, YELLOW),
            sph(0.1, WHITE, p=(0.24, 0.06, -0.1)), sph(0.05, BLACK, p=(0.26, 0.06, -0.14)),
            box([0.04, 0.3, 0.29], WHITE, p=(-0.04, 0, 0))]


def snail():
    parts = [cap(0.1, 0.9, LIME, p=(0, -0.33, 0), r=(0, 0, 90), s=0.5),
             sph(0.62, ORANGE, p=(-0.06, 0.04, 0), s=0.5)]
    for i, rr in enumerate((0.22, 0.13, 0.06)):
        parts.append(tor(rr, 0.03, YELLOW, p=(-0.06 + i * 0.02, 0.04 + i * 0.02, -0.28), r=(90, 0, 0)))
    parts += [rod((0.36, -0.28, 0), (0.44, -0.04, 0), 0.02, LIME), sph(0.06, BLACK, p=(0.44, -0.03, 0)),
              rod((0.3, -0.28, 0), (0.32, -0.06, 0), 0.02, LIME), sph(0.06, BLACK, p=(0.32, -0.05, 0))]
    return parts


def turtle():
    parts = [lathe([(0, 0), (0.4, 0), (0.36, 0.1), (0.24, 0.2), (0, 0.24)], GREEN, s=0.5),
             cyl(0.84, 0.06, DKGREEN, p=(0, 0.02, 0)),
             sph([0.24, 0.16, 0.26], LIME, p=(0, 0.04, 0.5)),
             sph(0.05, BLACK, p=(0.07, 0.08, 0.58)), sph(0.05, BLACK, p=(-0.07, 0.08, 0.58)),
             cone(0.1, 0.14, LIME, p=(0, 0.02, -0.46), r=(-90, 0, 0))]
    for x, z in ((0.34, 0.26), (-0.34, 0.26), (0.34, -0.24), (-0.34, -0.24)):
        parts.append(sph([0.18, 0.1, 0.22], LIME, p=(x, 0.0, z), r=(0, 40 * (1 if x * z > 0 else -1), 0)))
    for x, z in ((0, 0.02), (0.16, 0.12), (-0.16, 0.12), (0.16, -0.1), (-0.16, -0.1)):
        parts.append(cyl(0.13, 0.03, LIME, p=(x, 0.21 - 0.25 * (x * x + z * z), z), seg=6))
    return parts


def pig():
    return [sph([0.7, 0.5, 0.46], ROSE, s=0.5),
            sph(0.4, ROSE, p=(0.34, 0.12, 0), s=0.5),
            cyl(0.18, 0.12, PINK, p=(0.56, 0.08, 0), r=(0, 0, 90)),
            sph(0.04, DKBROWN, p=(0.62, 0.1, -0.04)), sph(0.04, DKBROWN, p=(0.62, 0.1, 0.04)),
            cone(0.14, 0.16, PINK, p=(0.26, 0.36, -0.08), r=(0, 0, -20)),
            cone(0.14, 0.16, PINK, p=(0.38, 0.36, 0.08), r=(0, 0, -30)),
            sph(0.06, BLACK, p=(0.44, 0.2, -0.14)),
            *[cap(0.07, 0.24, ROSE, p=(x, -0.26, z)) for x in (-0.2, 0.2) for z in (-0.1, 0.1)],
            *chain([(-0.34, 0.06, 0), (-0.44, 0.14, 0), (-0.4, 0.22, 0), (-0.48, 0.24, 0)], 0.025, PINK)]


def ladybug():
    parts = [lathe([(0, 0), (0.36, 0), (0.32, 0.12), (0.2, 0.2), (0, 0.22)], RED, s=0.7),
             sph([0.3, 0.2, 0.24], BLACK, p=(0, 0.04, 0.34)),
             box([0.02, 0.02, 0.7], BLACK, p=(0, 0.215, 0)),
             sph(0.06, WHITE, p=(0.07, 0.1, 0.44)), sph(0.06, WHITE, p=(-0.07, 0.1, 0.44))]
    for x, z in ((0.14, 0.12), (-0.14, 0.12), (0.18, -0.12), (-0.18, -0.12), (0.08, -0.24), (-0.08, -0.24)):
        parts.append(cyl(0.11, 0.03, BLACK, p=(x, 0.2 - 0.4 * (x * x + z * z), z)))
    for z in (-0.14, 0.04, 0.2):
        parts.append(rod((0.3, 0.02, z), (0.46, 0.0, z + 0.06 * (z - 0.04) * 10), 0.02, BLACK))
        parts.append(rod((-0.3, 0.02, z), (-0.46, 0.0, z + 0.06 * (z - 0.04) * 10), 0.02, BLACK))
    return parts


def owl():
    return [sph([0.62, 0.8, 0.5], BROWN, s=0.4),
            sph([0.4, 0.5, 0.1], CREAM, p=(0, -0.14, -0.2)),
            cyl(0.24, 0.06, WHITE, p=(-0.13, 0.16, -0.22), r=(90, 0, 0)),
            cyl(0.24, 0.06, WHITE, p=(0.13, 0.16, -0.22), r=(90, 0, 0)),
            sph(0.1, BLACK, p=(-0.13, 0.16, -0.26)), sph(0.1, BLACK, p=(0.13, 0.16, -0.26)),
            cone(0.08, 0.1, ORANGE, p=(0, 0.04, -0.26), r=(0, 0, 180)),
            cone(0.14, 0.2, BROWN, p=(-0.2, 0.42, 0), r=(0, 0, 20)),
            cone(0.14, 0.2, BROWN, p=(0.2, 0.42, 0), r=(0, 0, -20)),
            sph([0.16, 0.5, 0.3], DKBROWN, p=(-0.32, -0.06, 0), r=(0, 0, -10)),
            sph([0.16, 0.5, 0.3], DKBROWN, p=(0.32, -0.06, 0), r=(0, 0, 10)),
            sph([0.24, 0.08, 0.14], ORANGE, p=(-0.12, -0.42, -0.06)),
            sph([0.24, 0.08, 0.14], ORANGE, p=(0.12, -0.42, -0.06))]


def penguin():
    return [sph([0.5, 0.86, 0.44], BLACK, s=0.6),
            sph([0.36, 0.6, 0.1], WHITE, p=(0, -0.1, -0.18)),
            sph(0.07, WHITE, p=(-0.08, 0.26, -0.18)), sph(0.07, WHITE, p=(0.08, 0.26, -0.18)),
            sph(0.035, BLACK, p=(-0.08, 0.26, -0.22)), sph(0.035, BLACK, p=(0.08, 0.26, -0.22)),
            cone(0.1, 0.14, ORANGE, p=(0, 0.16, -0.26), r=(-90, 0, 0)),
            sph([0.12, 0.44, 0.2], BLACK, p=(-0.28, -0.06, 0), r=(0, 0, -25)),
            sph([0.12, 0.44, 0.2], BLACK, p=(0.28, -0.06, 0), r=(0, 0, 25)),
            sph([0.2, 0.08, 0.22], ORANGE, p=(-0.12, -0.44, -0.06)),
            sph([0.2, 0.08, 0.22], ORANGE, p=(0.12, -0.44, -0.06))]


def frog():
    return [sph([0.8, 0.5, 0.5], GREEN, p=(0, -0.06, 0), s=0.6),
            sph(0.28, GREEN, p=(-0.2, 0.2, 0)), sph(0.28, GREEN, p=(0.2, 0.2, 0)),
            sph(0.16, WHITE, p=(-0.2, 0.24, -0.1)), sph(0.16, WHITE, p=(0.2, 0.24, -0.1)),
            sph(0.08, BLACK, p=(-0.2, 0.24, -0.17)), sph(0.08, BLACK, p=(0.2, 0.24, -0.17)),
            tor(0.14, 0.02, DKGREEN, p=(0, -0.02, -0.22), r=(90, 0, 0)),
            sph([0.3, 0.14, 0.3], LIME, p=(-0.38, -0.28, -0.04)),
            sph([0.3, 0.14, 0.3], LIME, p=(0.38, -0.28, -0.04)),
            sph([0.36, 0.24, 0.1], LIME, p=(0, -0.18, -0.2))]


# ---- Pack06: vehicles -----------------------------------------------------------------

def _wheel(x, y, d, z=-0.22):
    return [cyl(d, 0.12, BLACK, p=(x, y, z), r=(90, 0, 0)), cyl(d * 0.45, 0.13, SILVER, p=(x, y, z), r=(90, 0, 0))]


def dump_truck():
    return [rbox([0.3, 0.36, 0.42], 0.05, YELLOW, p=(0.34, 0.06, 0), s=0.6),
            box([0.2, 0.14, 0.01], SKY, p=(0.36, 0.14, -0.215)),
            box([1.0, 0.1, 0.4], DARK, p=(0, -0.16, 0)),
            ext([(-0.5, 0.3), (-0.5, -0.1), (0.16, -0.1), (0.22, 0.38)], 0.42, ORANGE, s=0.5, p=(-0.02, 0.02, 0), r=(0, 0, 8)),
            *_wheel(-0.32, -0.26, 0.26), *_wheel(0.34, -0.26, 0.26), *_wheel(-0.05, -0.26, 0.26)]


def bus():
    parts = [rbox([1.0, 0.46, 0.44], 0.08, YELLOW, p=(0, 0.04, 0), s=0.6),
             box([1.01, 0.04, 0.45], DARK, p=(0, -0.08, 0))]
    for i in range(5):
        parts.append(box([0.14, 0.14, 0.01], SKY, p=(-0.36 + i * 0.17, 0.14, -0.22), s=0.9))
    parts += [*_wheel(-0.3, -0.2, 0.24), *_wheel(0.3, -0.2, 0.24), sph([0.03, 0.07, 0.08], WHITE, p=(0.5, -0.04, -0.12))]
    return parts


def airplane():
    return [cap(0.12, 1.0, WHITE, r=(90, 0, 0), s=0.7),
            ext([(-0.5, -0.05), (0.5, -0.05), (0.12, 0.18), (-0.12, 0.18)], 0.04, BLUE, r=(90, 0, 0)),
            ext([(-0.2, -0.42), (0.2, -0.42), (0.06, -0.3), (-0.06, -0.3)], 0.03, BLUE, r=(90, 0, 0), p=(0, 0.02, 0)),
            ext([(0, 0), (0.2, 0), (0.04, 0.18)], 0.03, RED, p=(0, 0.08, -0.44), r=(0, 90, 0)),
            sph([0.12, 0.08, 0.2], SKY, p=(0, 0.08, 0.3), s=0.9),
            cyl(0.1, 0.16, GREY, p=(-0.26, -0.05, 0.06), r=(90, 0, 0)),
            cyl(0.1, 0.16, GREY, p=(0.26, -0.05, 0.06), r=(90, 0, 0))]


def steam_train():
    return [cyl(0.3, 0.6, RED, p=(0.1, 0.0, 0), r=(0, 0, 90), s=0.6),
            rbox([0.32, 0.5, 0.36], 0.04, BLUE, p=(-0.3, 0.08, 0)),
            box([0.4, 0.06, 0.42], DARK, p=(-0.3, 0.36, 0)),
            box([0.16, 0.14, 0.01], SKY, p=(-0.3, 0.16, -0.185)),
            lathe([(0.06, 0.14), (0.06, 0.32), (0.12, 0.42), (0, 0.42)], DARK, p=(0.28, 0, 0)),
            box([1.0, 0.08, 0.36], DARK, p=(0, -0.2, 0)),
            cone(0.3, 0.16, GREY, p=(0.5, -0.2, 0), r=(0, 0, -90)),
            *_wheel(-0.3, -0.26, 0.3), *_wheel(0.0, -0.3, 0.2), *_wheel(0.26, -0.3, 0.2)]


def tractor():
    return [rbox([0.56, 0.26, 0.34], 0.05, GREEN, p=(0.1, -0.02, 0), s=0.6),
            rbox([0.28, 0.34, 0.34], 0.04, GREEN, p=(-0.14, 0.26, 0)),
            box([0.2, 0.2, 0.01], SKY, p=(-0.14, 0.28, -0.175)),
            bar((0.26, 0.1, 0), (0.26, 0.32, 0), 0.025, DARK),
            *_wheel(-0.2, -0.14, 0.54, -0.26), *_wheel(0.3, -0.24, 0.32, -0.22)]


def helicopter():
    return [sph([0.54, 0.44, 0.4], RED, p=(0.12, 0, 0), s=0.6),
            sph([0.26, 0.24, 0.05], SKY, p=(0.24, 0.06, -0.18), s=0.9),
            rod((-0.1, 0.04, 0), (-0.5, 0.1, 0), 0.05, RED),
            ext([(-0.44, 0.1), (-0.54, 0.3), (-0.46, 0.32), (-0.38, 0.1)], 0.03, YELLOW),
            bar((0.12, 0.22, 0), (0.12, 0.3, 0), 0.03, DARK),
            box([1.0, 0.03, 0.08], DARK, p=(0.1, 0.31, 0)),
            bar((-0.12, -0.3, -0.1), (0.4, -0.3, -0.1), 0.02, DARK),
            bar((0.0, -0.2, -0.1), (0.0, -0.3, -0.1), 0.015, DARK),
            bar((0.26, -0.2, -0.1), (0.26, -0.3, -0.1), 0.015, DARK)]


def hot_air_balloon():
    prof = [(0.0, -0.12), (0.12, -0.1), (0.3, 0.02), (0.36, 0.2), (0.32, 0.4), (0.18, 0.52), (0, 0.55)]
    parts = [lathe(prof, RED, seg=8, s=0.5)]
    parts += [tor(0.34, 0.03, YELLOW, p=(0, 0.2, 0)),
              rbox([0.22, 0.16, 0.2], 0.03, BROWN, p=(0, -0.38, 0)),
              bar((-0.1, -0.3, 0), (-0.11, -0.1, 0), 0.01, DKBROWN),
              bar((0.1, -0.3, 0), (0.11, -0.1, 0), 0.01, DKBROWN)]
    return parts


def bicycle():
    parts = [tor(0.2, 0.035, BLACK, p=(-0.3, -0.1, 0), r=(90, 0, 0)), tor(0.2, 0.035, BLACK, p=(0.3, -0.1, 0), r=(90, 0, 0))]
    frame = [(-0.3, -0.1, 0), (-0.04, -0.1, 0), (0.2, 0.16, 0), (-0.12, 0.16, 0), (-0.3, -0.1, 0)]
    parts += chain(frame, 0.025, BLUE)
    parts += [rod((-0.04, -0.1, 0), (-0.14, 0.22, 0), 0.025, BLUE), rod((0.3, -0.1, 0), (0.2, 0.26, 0), 0.025, BLUE),
              rbox([0.16, 0.05, 0.08], 0.02, DARK, p=(-0.15, 0.24, 0)),
              rod((0.14, 0.3, 0), (0.26, 0.28, 0), 0.02, DARK),
              cyl(0.08, 0.03, SILVER, p=(-0.04, -0.1, -0.03), r=(90, 0, 0))]
    return parts


# ---- Pack07: kitchen ------------------------------------------------------------------

def cooking_pot():
    return [cyl(0.72, 0.5, RED, p=(0, -0.1, 0), s=0.6, seg=24),
            lathe([(0, 0.15), (0.38, 0.15), (0.3, 0.24), (0, 0.27)], RED, s=0.6),
            sph([0.14, 0.1, 0.14], DARK, p=(0, 0.3, 0)),
            rbox([0.16, 0.08, 0.14], 0.03, DARK, p=(-0.42, 0.06, 0)),
            rbox([0.16, 0.08, 0.14], 0.03, DARK, p=(0.42, 0.06, 0)),
            tor(0.36, 0.02, WHITE, p=(0, -0.25, 0))]


def spoon():
    return [sph([0.3, 0.42, 0.08], SILVER, p=(0, 0.28, 0), s=0.9),
            rbox([0.07, 0.6, 0.04], 0.02, SILVER, p=(0, -0.18, 0), s=0.9),
            rbox([0.14, 0.2, 0.06], 0.04, PINK, p=(0, -0.42, 0))]


def rolling_pin():
    return [cyl(0.28, 0.6, TAN, r=(0, 0, 90), s=0.3),
            bar((-0.3, 0, 0), (-0.38, 0, 0), 0.04, BROWN), bar((0.3, 0, 0), (0.38, 0, 0), 0.04, BROWN),
            cap(0.07, 0.14, RED, p=(-0.44, 0, 0), r=(0, 0, 90)), cap(0.07, 0.14, RED, p=(0.44, 0, 0), r=(0, 0, 90))]


def kettle():
    body = [(0, -0.3), (0.3, -0.3), (0.34, -0.1), (0.28, 0.08), (0.14, 0.16), (0, 0.16)]
    return [lathe(body, TEAL, s=0.7),
            sph(0.1, WHITE, p=(0, 0.19, 0)),
            *chain(arc_points(0.22, 0, math.pi, 6, cy=0.18), 0.035, DARK),
            rod((0.26, -0.12, 0), (0.48, 0.06, 0), 0.05, TEAL)]


def toaster():
    return [rbox([0.74, 0.5, 0.4], 0.12, SILVER, s=0.8),
            box([0.5, 0.02, 0.08], DARK, p=(0, 0.25, -0.08)), box([0.5, 0.02, 0.08], DARK, p=(0, 0.25, 0.08)),
            rbox([0.42, 0.3, 0.05], 0.06, TAN, p=(-0.02, 0.32, -0.08)),
            rbox([0.42, 0.24, 0.05], 0.06, TAN, p=(0.04, 0.29, 0.08)),
            box([0.06, 0.1, 0.06], RED, p=(0.4, 0.04, 0)),
            box([0.5, 0.04, 0.01], RED, p=(0, -0.12, -0.2))]


def milk_bottle():
    prof = [(0, -0.5), (0.2, -0.5), (0.22, -0.1), (0.12, 0.18), (0.1, 0.34), (0, 0.34)]
    return [lathe(prof, WHITE, s=0.9),
            cyl(0.24, 0.1, BLUE, p=(0, 0.38, 0)),
            cyl(0.45, 0.2, SKY, p=(0, -0.26, 0)),
            box([0.1, 0.12, 0.02], WHITE, p=(0, -0.26, -0.22))]


def fried_egg():
    white = [(0.42 * math.cos(a) * (1 + 0.12 * math.sin(3 * a)), 0.36 * math.sin(a) * (1 + 0.1 * math.cos(2 * a)))
             for a in (2 * math.pi * i / 20 for i in range(20))]
    return [ext(white, 0.06, WHITE, s=0.6), sph([0.34, 0.32, 0.18], YELLOW, p=(0.05, 0.02, -0.04), s=0.8)]


def noodle_bowl():
    parts = [lathe([(0, -0.3), (0.16, -0.3), (0.4, -0.1), (0.46, 0.12), (0, 0.12)], RED, s=0.6),
             cyl(0.86, 0.04, WHITE, p=(0, 0.1, 0)),
             tor(0.43, 0.03, WHITE, p=(0, 0.12, 0)),
             rod((0.0, 0.1, 0.0), (0.3, 0.6, 0.0), 0.03, TAN), rod((0.08, 0.1, 0.0), (0.42, 0.54, 0.0), 0.03, TAN),
             sph([0.16, 0.06, 0.16], PINK, p=(-0.2, 0.15, -0.1))]
    for x in (-0.1, 0.04, 0.16):
        parts.append(tor(0.06, 0.015, LEMON, p=(x, 0.14, 0.0)))
    return parts


PACKS = [
    ("Pack01", [("pineapple", GOLD, pineapple), ("eggplant", PURPLE, eggplant), ("corn", YELLOW, corn),
                ("broccoli", GREEN, broccoli), ("tomatoes", RED, tomatoes), ("lemon", LEMON, lemon),
                ("pumpkin", ORANGE, pumpkin), ("radish", MAGENTA, radish)]),
    ("Pack02", [("cake_slice", PINK, cake_slice), ("macaron", LILAC, macaron), ("popsicle", CYAN, popsicle),
                ("chocolate_bar", DKBROWN, chocolate_bar), ("gummy_worm", GREEN, gummy_worm),
                ("sundae", SKY, sundae), ("pretzel", BROWN, pretzel), ("gingerbread_man", TAN, gingerbread_man)]),
    ("Pack03", [("robot", SILVER, robot), ("kite", RED, kite), ("stacking_rings", ORANGE, stacking_rings),
                ("jack_in_the_box", BLUE, jack_in_the_box), ("nesting_doll", RED, nesting_doll),
                ("rocking_horse", TAN, rocking_horse), ("puzzle_piece", GREEN, puzzle_piece),
                ("paper_plane", WHITE, paper_plane)]),
    ("Pack04", [("saw", ORANGE, saw), ("tape_measure", YELLOW, tape_measure), ("paint_roller", BLUE, paint_roller),
                ("c_clamp", RED, c_clamp), ("flashlight", DARK, flashlight), ("magnet", RED, magnet),
                ("shovel", SILVER, shovel), ("axe", RED, axe)]),
    ("Pack05", [("fish", ORANGE, fish), ("snail", ORANGE, snail), ("turtle", GREEN, turtle, TOP),
                ("pig", ROSE, pig), ("ladybug", RED, ladybug, TOP), ("owl", BROWN, owl),
                ("penguin", BLACK, penguin), ("frog", GREEN, frog)]),
    ("Pack06", [("dump_truck", YELLOW, dump_truck), ("bus", YELLOW, bus), ("airplane", BLUE, airplane, TOP),
                ("steam_train", RED, steam_train), ("tractor", GREEN, tractor), ("helicopter", RED, helicopter),
                ("hot_air_balloon", RED, hot_air_balloon), ("bicycle", BLUE, bicycle)]),
    ("Pack07", [("cooking_pot", RED, cooking_pot), ("spoon", SILVER, spoon), ("rolling_pin", TAN, rolling_pin),
                ("kettle", TEAL, kettle), ("toaster", SILVER, toaster), ("milk_bottle", WHITE, milk_bottle),
                ("fried_egg", YELLOW, fried_egg), ("noodle_bowl", RED, noodle_bowl)]),
]
