"""Pack00, the base pack: forty everyday toys drawn from every theme."""
import math

from shapes import *  # noqa: F401,F403


def apple():
    return [sph([0.9, 0.82, 0.66], RED, s=0.6),
            sph([0.3, 0.14, 0.3], CHERRY, p=(0, 0.36, 0)),
            bar((0, 0.3, 0), (0.06, 0.56, 0), 0.035, DKBROWN),
            ext(leaf(0.32, 0.16), 0.03, GREEN, p=(0.06, 0.48, 0), r=(0, 0, -60))]


def banana():
    pts = arc_points(0.6, math.radians(200), math.radians(340), 6, cy=0.55)
    parts = [rod(pts[i], pts[i + 1], 0.12 if 0 < i < 5 else 0.09, YELLOW, s=0.4) for i in range(6)]
    parts.append(bar(pts[0], (pts[0][0] - 0.12, pts[0][1] + 0.1, 0), 0.045, DKBROWN))
    parts.append(sph(0.1, DKBROWN, p=pts[-1]))
    return parts


def cherries():
    return [sph(0.42, CHERRY, p=(-0.24, -0.3, 0), s=0.7), sph(0.42, RED, p=(0.24, -0.34, 0), s=0.7),
            rod((-0.22, -0.12, 0), (0.04, 0.4, 0), 0.025, DKGREEN),
            rod((0.22, -0.16, 0), (0.04, 0.4, 0), 0.025, DKGREEN),
            ext(leaf(0.3, 0.14), 0.03, GREEN, p=(0.04, 0.38, 0), r=(0, 0, -55))]


def strawberry():
    prof = [(0, -0.5), (0.12, -0.44), (0.26, -0.26), (0.36, -0.02), (0.38, 0.18), (0.3, 0.32), (0, 0.36)]
    parts = [lathe(prof, RED, s=0.5),
             ext(star(5, 0.3, 0.1), 0.05, GREEN, p=(0, 0.34, 0), r=(90, 0, 0)),
             cyl(0.06, 0.14, DKGREEN, p=(0, 0.42, 0))]
    for x, y in ((-0.15, 0.1), (0.12, 0.12), (0, -0.08), (-0.2, -0.12), (0.2, -0.1), (-0.06, -0.3), (0.08, -0.28)):
        parts.append(sph(0.05, LEMON, p=(x, y, -0.3 * math.sqrt(max(0.0, 1 - (x * x + y * y) / 0.2)) - 0.05)))
    return parts


def pear():
    prof = [(0, -0.5), (0.22, -0.47), (0.36, -0.34), (0.4, -0.16), (0.33, 0.0), (0.22, 0.14), (0.17, 0.3), (0.12, 0.4), (0, 0.44)]
    return [lathe(prof, LIME, s=0.5), bar((0, 0.4, 0), (0.05, 0.6, 0), 0.03, DKBROWN),
            ext(leaf(0.24, 0.12), 0.03, GREEN, p=(0.04, 0.52, 0), r=(0, 0, 60))]


def grapes():
    parts = []
    rows = [(0.36, 4), (0.12, 3), (-0.12, 2), (-0.36, 1)]
    for y, n in rows:
        for i in range(n):
            x = (i - (n - 1) / 2) * 0.26
            parts.append(sph(0.28, PURPLE, p=(x, y, -0.04 if i % 2 else 0.04), s=0.6))
    parts.append(bar((0, 0.46, 0), (0.04, 0.66, 0), 0.03, DKBROWN))
    parts.append(ext(leaf(0.34, 0.2), 0.03, GREEN, p=(0.04, 0.56, 0), r=(0, 0, -70)))
    return parts


def carrot():
    parts = [cone(0.32, 1.0, ORANGE, p=(0, -0.1, 0), r=(0, 0, 180), s=0.3)]
    for a in (-25, 0, 25):
        parts.append(ext(leaf(0.42, 0.14), 0.04, GREEN, p=(0, 0.38, 0), r=(0, 0, a)))
    for y in (-0.1, 0.1, 0.25):
        parts.append(box([0.12 if y < 0 else 0.2, 0.02, 0.05], "#D96A0E", p=(0.04, y, -0.1)))
    return parts


def watermelon_slice():
    half = [(math.cos(math.pi + math.pi * i / 16) * 0.5, math.sin(math.pi + math.pi * i / 16) * 0.5) for i in range(17)]
    inner = [(x * 0.86, y * 0.86) for x, y in half]
    parts = [ext(half, 0.24, GREEN), ext(inner, 0.26, "#FF4D6A", p=(0, 0.02, 0), s=0.4)]
    for x, y in ((-0.2, -0.12), (0.0, -0.22), (0.2, -0.12), (-0.1, -0.3), (0.1, -0.3)):
        parts.append(sph([0.05, 0.08, 0.04], BLACK, p=(x, y, -0.13)))
    return parts


def donut():
    return [tor(0.32, 0.15, TAN, r=(90, 0, 0)),
            tor(0.32, 0.115, PINK, p=(0, 0, -0.06), r=(90, 0, 0), s=0.6),
            *[box([0.09, 0.025, 0.025], c, p=(0.32 * math.cos(a), 0.32 * math.sin(a), -0.17), r=(0, 0, math.degrees(a) * 1.7))
              for a, c in zip([i * 0.9 for i in range(7)], [YELLOW, CYAN, WHITE, LIME, YELLOW, CYAN, WHITE])]]


def lollipop():
    parts = [cyl(0.62, 0.14, MAGENTA, p=(0, 0.22, 0), r=(90, 0, 0), s=0.7),
             bar((0, -0.55, 0), (0, 0.0, 0), 0.035, WHITE)]
    for i in range(3):
        parts.append(tor(0.08 + 0.08 * i, 0.022, WHITE, p=(0, 0.22, -0.075), r=(90, 0, 0)))
    return parts


def cupcake():
    cup = [(0.22, -0.4), (0.34, 0.04)]
    return [lathe([(0, -0.4)] + cup + [(0, 0.04)], ROSE, seg=14),
            sph([0.78, 0.34, 0.62], WHITE, p=(0, 0.14, 0)),
            sph([0.56, 0.28, 0.46], WHITE, p=(0, 0.3, 0)),
            cone(0.3, 0.2, WHITE, p=(0, 0.46, 0)),
            sph(0.16, CHERRY, p=(0.02, 0.6, 0), s=0.8)]


def wrapped_candy():
    return [sph([0.5, 0.4, 0.4], ORANGE, s=0.7),
            cone(0.4, 0.26, YELLOW, p=(-0.37, 0, 0), r=(0, 0, -90)),
            cone(0.4, 0.26, YELLOW, p=(0.37, 0, 0), r=(0, 0, 90)),
            tor(0.19, 0.03, WHITE, p=(0, 0, 0), r=(0, 0, 90))]


def ice_cream_cone():
    return [cone(0.44, 0.7, TAN, p=(0, -0.2, 0), r=(0, 0, 180)),
            sph(0.5, PINK, p=(0, 0.22, 0), s=0.4),
            sph(0.4, "#7CE0C0", p=(0.0, 0.5, 0), s=0.4),
            sph(0.12, CHERRY, p=(0.04, 0.72, 0), s=0.8),
            tor(0.23, 0.04, PINK, p=(0, 0.1, 0))]


def candy_cane():
    hook = arc_points(0.22, 0, math.pi, 6, cx=-0.22, cy=0.3)
    pts = [(0, -0.6, 0)] + hook[:1] + hook[1:]
    parts = []
    for i in range(len(pts) - 1):
        parts.append(rod(pts[i], pts[i + 1], 0.09, RED if i % 2 == 0 else WHITE, s=0.6))
    return parts


def rubber_duck():
    return [sph([0.8, 0.5, 0.56], YELLOW, p=(0, -0.14, 0), s=0.5),
            sph(0.4, YELLOW, p=(0.24, 0.24, 0), s=0.5),
            wedge([0.1, 0.12, 0.22], ORANGE, p=(0.5, 0.2, 0), r=(0, 90, 0)),
            sph(0.07, BLACK, p=(0.3, 0.32, -0.17)),
            cone(0.2, 0.24, YELLOW, p=(-0.42, -0.02, 0), r=(0, 0, 70))]


def dice():
    parts = [rbox(0.8, 0.12, WHITE, s=0.4)]
    for x, y in ((-0.22, 0.22), (0, 0), (0.22, -0.22), (-0.22, -0.22), (0.22, 0.22)):
        parts.append(cyl(0.13, 0.04, RED, p=(x, y, -0.4), r=(90, 0, 0)))
    for x, y in ((-0.2, 0.2), (0.2, -0.2)):
        parts.append(cyl(0.13, 0.04, RED, p=(x, 0.4, y)))
    return parts


def spinning_top():
    prof = [(0, -0.5), (0.08, -0.38), (0.44, -0.04), (0.46, 0.04), (0.3, 0.16), (0.08, 0.2), (0.08, 0.45), (0, 0.45)]
    return [lathe(prof, BLUE, s=0.6), tor(0.42, 0.05, YELLOW, p=(0, 0.0, 0)),
            tor(0.24, 0.04, RED, p=(0, 0.15, 0))]


def toy_brick():
    parts = [box([0.96, 0.3, 0.48], RED, p=(0, -0.2, 0), s=0.5), box([0.48, 0.3, 0.48], YELLOW, p=(0.24, 0.1, 0), s=0.5)]
    for x in (-0.36, -0.12):
        for z in (-0.12, 0.12):
            parts.append(cyl(0.16, 0.1, RED, p=(x, -0.0, z), s=0.5))
    for x in (0.12, 0.36):
        for z in (-0.12, 0.12):
            parts.append(cyl(0.16, 0.1, YELLOW, p=(x, 0.3, z), s=0.5))
    return parts


def teddy_bear():
    return [sph([0.56, 0.5, 0.4], TAN, p=(0, -0.22, 0)),
            sph(0.44, TAN, p=(0, 0.2, 0)),
            sph(0.18, TAN, p=(-0.2, 0.42, 0)), sph(0.18, TAN, p=(0.2, 0.42, 0)),
            sph(0.09, BROWN, p=(-0.2, 0.43, -0.05)), sph(0.09, BROWN, p=(0.2, 0.43, -0.05)),
            sph([0.2, 0.14, 0.12], CREAM, p=(0, 0.13, -0.18)),
            sph(0.06, BLACK, p=(0, 0.17, -0.24)),
            sph(0.05, BLACK, p=(-0.09, 0.27, -0.19)), sph(0.05, BLACK, p=(0.09, 0.27, -0.19)),
            sph(0.2, TAN, p=(-0.32, -0.12, 0)), sph(0.2, TAN, p=(0.32, -0.12, 0)),
            sph(0.22, TAN, p=(-0.18, -0.46, -0.05)), sph(0.22, TAN, p=(0.18, -0.46, -0.05)),
            cap(0.04, 0.3, RED, p=(0, -0.03, -0.16), r=(0, 0, 90))]


def rocket():
    prof = [(0, -0.36), (0.16, -0.36), (0.2, -0.1), (0.2, 0.14), (0.15, 0.3), (0, 0.5)]
    return [lathe(prof, WHITE, s=0.5),
            cone(0.4, 0.14, RED, p=(0, 0.43, 0)),
            cyl(0.16, 0.03, SKY, p=(0, 0.1, -0.19), r=(90, 0, 0), s=0.9),
            tor(0.08, 0.025, RED, p=(0, 0.1, -0.19), r=(90, 0, 0)),
            wedge([0.06, 0.32, 0.22], RED, p=(-0.27, -0.25, 0), r=(0, 90, 0)),
            wedge([0.06, 0.32, 0.22], RED, p=(0.27, -0.25, 0), r=(0, -90, 0)),
            cone(0.2, 0.16, ORANGE, p=(0, -0.44, 0), r=(0, 0, 180)),
            cone(0.12, 0.12, YELLOW, p=(0, -0.52, 0), r=(0, 0, 180))]


def car():
    return [rbox([1.0, 0.3, 0.5], 0.08, RED, p=(0, -0.05, 0), s=0.6),
            rbox([0.56, 0.26, 0.46], 0.08, RED, p=(-0.04, 0.2, 0), s=0.6),
            box([0.22, 0.16, 0.01], SKY, p=(-0.16, 0.22, -0.235), s=0.9),
            box([0.2, 0.16, 0.01], SKY, p=(0.1, 0.22, -0.235), s=0.9),
            cyl(0.26, 0.12, BLACK, p=(-0.3, -0.2, -0.24), r=(90, 0, 0)),
            cyl(0.26, 0.12, BLACK, p=(0.3, -0.2, -0.24), r=(90, 0, 0)),
            cyl(0.12, 0.13, SILVER, p=(-0.3, -0.2, -0.245), r=(90, 0, 0)),
            cyl(0.12, 0.13, SILVER, p=(0.3, -0.2, -0.245), r=(90, 0, 0)),
            sph([0.04, 0.08, 0.1], LEMON, p=(0.5, 0.0, -0.12))]


def sailboat():
    hull = [(-0.5, -0.1), (0.5, -0.1), (0.36, -0.36), (-0.36, -0.36)]
    return [ext(hull, 0.34, BLUE, s=0.5),
            box([0.9, 0.04, 0.3], WHITE, p=(0, -0.1, 0)),
            bar((0, -0.1, 0), (0, 0.6, 0), 0.025, DKBROWN),
            ext([(0.04, -0.02), (0.04, 0.58), (0.42, -0.02)], 0.03, WHITE),
            ext([(-0.04, 0.05), (-0.04, 0.48), (-0.3, 0.05)], 0.03, YELLOW),
            ext([(0.03, 0.6), (0.03, 0.7), (0.18, 0.65)], 0.02, RED)]


def hammer():
    return [rbox([0.6, 0.22, 0.22], 0.04, SILVER, p=(0.05, 0.38, 0), s=0.8),
            cyl(0.24, 0.1, SILVER, p=(0.4, 0.38, 0), r=(0, 0, 90), s=0.8),
            wedge([0.22, 0.2, 0.24], SILVER, p=(-0.35, 0.38, 0), r=(0, 90, 90)),
            cap(0.08, 0.76, RED, p=(0, -0.12, 0), s=0.4),
            cyl(0.18, 0.14, DARK, p=(0, -0.44, 0))]


def wrench():
    jaw = [(0.0, -0.12), (0.22, -0.22), (0.3, -0.1), (0.12, 0.0), (0.3, 0.1), (0.22, 0.22), (0.0, 0.12)]
    return [rbox([0.75, 0.14, 0.08], 0.03, SILVER, p=(-0.1, 0, 0), s=0.8),
            ext([(x + 0.22, y) for x, y in jaw], 0.08, SILVER, s=0.8),
            tor(0.12, 0.05, SILVER, p=(-0.5, 0, 0), r=(90, 0, 0), s=0.8),
            rbox([0.4, 0.16, 0.1], 0.04, ORANGE, p=(-0.12, 0, 0), s=0.3)]


def screwdriver():
    return [lathe([(0, -0.5), (0.16, -0.48), (0.19, -0.3), (0.17, -0.1), (0.1, -0.02), (0, -0.02)], YELLOW, s=0.4, seg=8),
            cyl(0.09, 0.4, SILVER, p=(0, 0.18, 0), s=0.8),
            box([0.16, 0.12, 0.04], SILVER, p=(0, 0.42, 0), s=0.8),
            cyl(0.3, 0.1, BLACK, p=(0, -0.3, 0), seg=8),
            box([0.05, 0.36, 0.02], RED, p=(0, -0.24, -0.18))]


def mug():
    return [lathe([(0, -0.4), (0.32, -0.4), (0.34, 0.4), (0.29, 0.4), (0.29, -0.3), (0, -0.3)], CYAN, s=0.6),
            tor(0.18, 0.06, CYAN, p=(0.36, 0, 0), r=(90, 0, 0), s=0.6),
            cyl(0.58, 0.02, DKBROWN, p=(0, 0.32, 0)),
            ext(heart(0.26), 0.03, WHITE, p=(0, 0.02, -0.34))]


def teapot():
    return [sph([0.66, 0.52, 0.56], PURPLE, s=0.6),
            cyl(0.36, 0.08, PURPLE, p=(0, 0.26, 0)),
            sph(0.12, YELLOW, p=(0, 0.34, 0)),
            rod((0.28, -0.05, 0), (0.52, 0.18, 0), 0.055, PURPLE),
            tor(0.14, 0.05, PURPLE, p=(-0.34, 0.02, 0), r=(90, 0, 0)),
            cyl(0.5, 0.06, YELLOW, p=(0, -0.24, 0))]


def frying_pan():
    return [lathe([(0, -0.06), (0.3, -0.06), (0.34, 0.06), (0.3, 0.06), (0.28, -0.03), (0, -0.03)], DARK, s=0.5,
                  p=(-0.2, 0, 0), r=(-90, 0, 0)),
            rbox([0.5, 0.1, 0.06], 0.03, BROWN, p=(0.35, 0.0, 0)),
            sph([0.34, 0.28, 0.04], WHITE, p=(-0.2, 0.0, 0.0)),
            sph([0.14, 0.14, 0.08], YELLOW, p=(-0.18, 0.02, -0.02), s=0.5)]


def light_bulb():
    return [sph(0.62, LEMON, p=(0, 0.18, 0), s=0.9),
            lathe([(0, -0.2), (0.16, -0.2), (0.2, 0.05), (0, 0.05)], LEMON, s=0.9),
            cyl(0.26, 0.22, SILVER, p=(0, -0.28, 0), s=0.8),
            tor(0.13, 0.02, GREY, p=(0, -0.24, 0)), tor(0.13, 0.02, GREY, p=(0, -0.32, 0)),
            cone(0.16, 0.08, DARK, p=(0, -0.43, 0), r=(0, 0, 180))]


def umbrella():
    canopy = [(0, 0.1), (0.55, 0.1), (0.5, 0.26), (0.36, 0.4), (0.18, 0.47), (0, 0.5)]
    return [lathe(canopy, BLUE, seg=8, s=0.5),
            bar((0, -0.45, 0), (0, 0.55, 0), 0.04, SILVER),
            *chain(arc_points(0.12, 0, -math.pi, 5, cx=-0.12, cy=-0.45), 0.05, DKBROWN),
            sph(0.06, YELLOW, p=(0, 0.57, 0))]


def key():
    return [tor(0.16, 0.07, GOLD, p=(-0.32, 0, 0), r=(90, 0, 0), s=0.8),
            box([0.55, 0.08, 0.06], GOLD, p=(0.14, 0, 0), s=0.8),
            box([0.06, 0.14, 0.06], GOLD, p=(0.3, -0.09, 0), s=0.8),
            box([0.06, 0.1, 0.06], GOLD, p=(0.4, -0.07, 0), s=0.8)]


def padlock():
    return [rbox([0.6, 0.5, 0.26], 0.08, GOLD, p=(0, -0.16, 0), s=0.8),
            tor(0.2, 0.05, SILVER, p=(0, 0.12, 0), r=(90, 0, 0), s=0.9),
            cyl(0.1, 0.04, DARK, p=(0, -0.1, -0.13), r=(90, 0, 0)),
            box([0.05, 0.14, 0.04], DARK, p=(0, -0.2, -0.13))]


def alarm_clock():
    return [cyl(0.7, 0.24, RED, r=(90, 0, 0), s=0.6),
            cyl(0.56, 0.02, WHITE, p=(0, 0, -0.12), r=(90, 0, 0)),
            box([0.03, 0.2, 0.02], BLACK, p=(0, 0.08, -0.14)),
            box([0.15, 0.03, 0.02], BLACK, p=(0.06, 0, -0.14)),
            sph([0.3, 0.2, 0.2], GOLD, p=(-0.26, 0.36, 0), r=(0, 0, 30), s=0.8),
            sph([0.3, 0.2, 0.2], GOLD, p=(0.26, 0.36, 0), r=(0, 0, -30), s=0.8),
            bar((-0.22, -0.32, 0), (-0.3, -0.46, 0), 0.04, DARK),
            bar((0.22, -0.32, 0), (0.3, -0.46, 0), 0.04, DARK)]


def heart_toy():
    return [ext(heart(1.0), 0.3, RED, s=0.7), ext(heart(0.7), 0.34, PINK, p=(0, 0.02, 0), s=0.7)]


def star_toy():
    return [ext(star(5, 0.5, 0.22), 0.22, YELLOW, s=0.7), ext(star(5, 0.34, 0.15), 0.26, GOLD, s=0.7)]


def gift_box():
    return [box([0.7, 0.56, 0.56], GREEN, p=(0, -0.1, 0), s=0.4),
            box([0.78, 0.14, 0.64], GREEN, p=(0, 0.2, 0), s=0.4),
            box([0.12, 0.72, 0.6], YELLOW, p=(0, -0.06, 0)),
            box([0.8, 0.16, 0.12], YELLOW, p=(0, 0.2, 0)),
            tor(0.13, 0.05, YELLOW, p=(-0.14, 0.36, 0), r=(90, 0, 30)),
            tor(0.13, 0.05, YELLOW, p=(0.14, 0.36, 0), r=(90, 0, -30))]


def balloon():
    return [sph([0.62, 0.74, 0.62], CYAN, p=(0, 0.14, 0), s=0.9),
            cone(0.12, 0.08, CYAN, p=(0, -0.26, 0)),
            *chain([(0, -0.3, 0), (0.08, -0.42, 0), (-0.04, -0.54, 0), (0.05, -0.66, 0)], 0.015, WHITE)]


def crown():
    prof = [(0, -0.25), (0.46, -0.25), (0.46, 0.05), (0.4, 0.05), (0.4, -0.15), (0, -0.15)]
    parts = [lathe(prof, GOLD, s=0.9)]
    for i in range(5):
        a = math.radians(-90 + (i - 2) * 34)
        x, z = 0.43 * math.cos(a), 0.43 * math.sin(a)
        parts.append(cone(0.2, 0.34, GOLD, p=(x, 0.2, z), s=0.9))
        parts.append(sph(0.09, [RED, BLUE, GREEN, BLUE, RED][i], p=(x, 0.4, z), s=0.9))
    for i in range(5):
        a = math.radians(90 + (i - 2) * 34)
        parts.append(cone(0.2, 0.34, GOLD, p=(0.43 * math.cos(a), 0.2, 0.43 * math.sin(a)), s=0.9))
    parts.append(sph(0.12, RED, p=(0, -0.1, -0.47), s=0.9))
    return parts


def trophy():
    cup = [(0, -0.05), (0.1, -0.05), (0.3, 0.1), (0.36, 0.5), (0.3, 0.5), (0.0, 0.2)]
    return [lathe(cup, GOLD, s=0.9),
            cyl(0.1, 0.25, GOLD, p=(0, -0.17, 0), s=0.9),
            rbox([0.46, 0.14, 0.3], 0.03, DKBROWN, p=(0, -0.36, 0)),
            tor(0.12, 0.035, GOLD, p=(-0.36, 0.3, 0), r=(90, 0, 0), s=0.9),
            tor(0.12, 0.035, GOLD, p=(0.36, 0.3, 0), r=(90, 0, 0), s=0.9),
            ext(star(5, 0.08, 0.035), 0.02, WHITE, p=(0, 0.28, -0.33))]


def mushroom():
    capp = [(0, 0.0), (0.5, 0.0), (0.46, 0.12), (0.34, 0.26), (0.16, 0.33), (0, 0.34)]
    parts = [lathe(capp, RED, s=0.5),
             lathe([(0, -0.45), (0.17, -0.45), (0.2, -0.3), (0.14, 0.02), (0, 0.02)], CREAM)]
    for x, y in ((-0.22, 0.12), (0.18, 0.16), (0.0, 0.26), (0.34, 0.04), (-0.38, 0.04)):
        parts.append(sph([0.12, 0.1, 0.06], WHITE, p=(x, y, -math.sqrt(max(0.0, 0.13 - x * x)) * 0.9)))
    return parts


PACK = [
    ("apple", RED, apple), ("banana", YELLOW, banana), ("cherries", CHERRY, cherries),
    ("strawberry", RED, strawberry), ("pear", LIME, pear), ("grapes", PURPLE, grapes),
    ("carrot", ORANGE, carrot), ("watermelon_slice", GREEN, watermelon_slice),
    ("donut", PINK, donut), ("lollipop", MAGENTA, lollipop), ("cupcake", ROSE, cupcake),
    ("wrapped_candy", ORANGE, wrapped_candy), ("ice_cream_cone", PINK, ice_cream_cone),
    ("candy_cane", RED, candy_cane), ("rubber_duck", YELLOW, rubber_duck), ("dice", WHITE, dice),
    ("spinning_top", BLUE, spinning_top), ("toy_brick", RED, toy_brick), ("teddy_bear", TAN, teddy_bear),
    ("rocket", WHITE, rocket), ("car", RED, car), ("sailboat", BLUE, sailboat), ("hammer", RED, hammer),
    ("wrench", SILVER, wrench), ("screwdriver", YELLOW, screwdriver), ("mug", CYAN, mug),
    ("teapot", PURPLE, teapot), ("frying_pan", DARK, frying_pan), ("light_bulb", LEMON, light_bulb),
    ("umbrella", BLUE, umbrella), ("key", GOLD, key), ("padlock", GOLD, padlock),
    ("alarm_clock", RED, alarm_clock), ("heart", RED, heart_toy), ("star", YELLOW, star_toy),
    ("gift_box", GREEN, gift_box), ("balloon", CYAN, balloon), ("crown", GOLD, crown),
    ("trophy", GOLD, trophy), ("mushroom", RED, mushroom),
]
