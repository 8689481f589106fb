"""Building blocks for the object catalogue: primitive parts, rotations, outlines and the
step that lays a drawing down, centres it and scales it to the unit box.

Objects are drawn as a picture seen from the front: x right, y up, depth along z with the
viewer on the -z side. `finish` then lays the picture on its back (rotation of 90 degrees
about x), so the picture faces the camera that looks down on the board, with picture-up
pointing to the top of the screen. Only the Python standard library is used.
"""
import math

# Bright toy palette (sRGB).
RED = "#E8312F"; CHERRY = "#C8102E"; ORANGE = "#FF8A1F"; YELLOW = "#FFD21F"; LEMON = "#FFE94A"
LIME = "#9BD62A"; GREEN = "#2DB84B"; DKGREEN = "#17853A"; TEAL = "#19C2B0"; CYAN = "#2CB7F0"
SKY = "#7FD3FF"; BLUE = "#2F6FED"; NAVY = "#24418F"; PURPLE = "#8E4BE0"; LILAC = "#C49BFF"
PINK = "#FF5FA8"; ROSE = "#FF9CC8"; MAGENTA = "#E0309A"; BROWN = "#9A5A2E"; DKBROWN = "#6B3A1E"
TAN = "#E0A865"; CREAM = "#FFEFC7"; WHITE = "#F7F4EE"; GREY = "#9AA3AD"; SILVER = "#CDD5DD"
DARK = "#3A3F4B"; BLACK = "#23262E"; GOLD = "#FFC21A"; PEACH = "#FFB08A"; CORAL = "#FF6F5E"


# ---- rotations (Euler degrees, applied z, then x, then y: R = Ry * Rx * Rz) -------------

def _rx(a):
    c, s = math.cos(a), math.sin(a)
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def _ry(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def _rz(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def euler_matrix(e):
    x, y, z = (math.radians(t) for t in e)
    return mul(_ry(y), mul(_rx(x), _rz(z)))


def matrix_euler(m):
    sx = max(-1.0, min(1.0, -m[1][2]))
    x = math.asin(sx)
    if abs(sx) < 0.99999:
        y = math.atan2(m[0][2], m[2][2])
        z = math.atan2(m[1][0], m[1][1])
    else:
        y = math.atan2(-m[2][0], m[0][0])
        z = 0.0
    return [math.degrees(x), math.degrees(y), math.degrees(z)]


def along(d):
    """Rotation that turns local +y onto direction d."""
    n = math.sqrt(sum(t * t for t in d))
    dx, dy, dz = (t / n for t in d)
    beta = math.acos(max(-1.0, min(1.0, dy)))
    gamma = math.atan2(dx, dz) if abs(dy) < 0.99999 else 0.0
    return (math.degrees(beta), math.degrees(gamma), 0.0)


# ---- parts ----------------------------------------------------------------------------

def _part(kind, c, p, r, s, **kw):
    d = {"type": kind}
    d.update(kw)
    d["pos"] = list(p)
    d["rot"] = list(r)
    d["color"] = c
    if s is not None:
        d["shine"] = s
    return d


def _v3(size):
    return [size] * 3 if isinstance(size, (int, float)) else list(size)


def box(size, c, p=(0, 0, 0), r=(0, 0, 0), s=None):
    return _part("box", c, p, r, s, size=_v3(size))


def rbox(size, rad, c, p=(0, 0, 0), r=(0, 0, 0), s=None):
    size = _v3(size)
    return _part("rounded_box", c, p, r, s, size=size, radius=min(rad, min(size) / 2 * 0.98))


def sph(size, c, p=(0, 0, 0), r=(0, 0, 0), s=None):
    return _part("sphere", c, p, r, s, size=_v3(size))


def cap(radius, height, c, p=(0, 0, 0), r=(0, 0, 0), s=None):
    return _part("capsule", c, p, r, s, radius=radius, height=max(height, 2 * radius * 1.01))


def cyl(d, h, c, p=(0, 0, 0), r=(0, 0, 0), s=None, seg=None, dz=None):
    kw = {"size": [d, h, d if dz is None else dz]}
    if seg:
        kw["segments"] = seg
    return _part("cylinder", c, p, r, s, **kw)


def cone(d, h, c, p=(0, 0, 0), r=(0, 0, 0), s=None, seg=None, dz=None):
    kw = {"size": [d, h, d if dz is None else dz]}
    if seg:
        kw["segments"] = seg
    return _part("cone", c, p, r, s, **kw)


def tor(radius, tube, c, p=(0, 0, 0), r=(0, 0, 0), s=None):
    return _part("torus", c, p, r, s, radius=radius, tube=min(tube, radius * 0.98))


def wedge(size, c, p=(0, 0, 0), r=(0, 0, 0), s=None):
    return _part("wedge", c, p, r, s, size=_v3(size))


def lathe(points, c, p=(0, 0, 0), r=(0, 0, 0), s=None, seg=None):
    kw = {"points": [list(q) for q in points]}
    if seg:
        kw["segments"] = seg
    return _part("lathe", c, p, r, s, **kw)


def ext(points, depth, c, p=(0, 0, 0), r=(0, 0, 0), s=None):
    pts = [list(q) for q in points]
    if _area(pts) < 0:
        pts.reverse()
    return _part("extrude", c, p, r, s, points=pts, depth=depth)


def rod(a, b, radius, c, s=None):
    """A capsule from point a to point b."""
    d = [b[i] - a[i] for i in range(3)]
    n = math.sqrt(sum(t * t for t in d))
    mid = [(a[i] + b[i]) / 2 for i in range(3)]
    return cap(radius, n + 2 * radius, c, p=mid, r=along(d), s=s)


def bar(a, b, radius, c, s=None, seg=None):
    """A cylinder from point a to point b."""
    d = [b[i] - a[i] for i in range(3)]
    n = math.sqrt(sum(t * t for t in d))
    mid = [(a[i] + b[i]) / 2 for i in range(3)]
    return cyl(2 * radius, n, c, p=mid, r=along(d), s=s, seg=seg)


def chain(points, radius, c, s=None):
    return [rod(points[i], points[i + 1], radius, c, s) for i in range(len(points) - 1)]


# ---- outlines -------------------------------------------------------------------------

def _area(p):
    return sum(p[i][0] * p[(i + 1) % len(p)][1] - p[(i + 1) % len(p)][0] * p[i][1] for i in range(len(p))) / 2


def circle(r, n=24, cx=0.0, cy=0.0, a0=0.0, ry=None):
    ry = r if ry is None else ry
    return [(cx + r * math.cos(a0 + 2 * math.pi * i / n), cy + ry * math.sin(a0 + 2 * math.pi * i / n)) for i in range(n)]


def star(n, ro, ri, a0=math.pi / 2):
    pts = []
    for i in range(2 * n):
        rr = ro if i % 2 == 0 else ri
        a = a0 + math.pi * i / n
        pts.append((rr * math.cos(a), rr * math.sin(a)))
    return pts


def heart(size=1.0, n=40):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x / 34 * size, y / 34 * size))
    return pts


def leaf(length, width, n=10):
    """A pointed leaf along +y from the origin."""
    right = [(width / 2 * math.sin(math.pi * i / n), length * i / n) for i in range(n + 1)]
    left = [(-x, y) for x, y in reversed(right[1:-1])]
    return right + left


def arc_points(radius, a0, a1, n, cx=0.0, cy=0.0, z=0.0):
    return [(cx + radius * math.cos(a0 + (a1 - a0) * i / n), cy + radius * math.sin(a0 + (a1 - a0) * i / n), z)
            for i in range(n + 1)]


# ---- bounds, colliders and the finishing step -------------------------------------------

def _local_points(part):
    k = part["type"]
    pts = []
    if k in ("box", "wedge", "rounded_box"):
        hx, hy, hz = (t / 2 for t in part["size"])
        if k == "wedge":
            pts = [(x, -hy, z) for x in (-hx, hx) for z in (-hz, hz)] + [(x, hy, -hz) for x in (-hx, hx)]
        elif k == "box":
            pts = [(x, y, z) for x in (-hx, hx) for y in (-hy, hy) for z in (-hz, hz)]
        else:
            rr = part["radius"]
            for cx in (-hx + rr, hx - rr):
                for cy in (-hy + rr, hy - rr):
                    for cz in (-hz + rr, hz - rr):
                        pts += [(cx + dx * rr, cy + dy * rr, cz + dz * rr) for dx, dy, dz in _DIRS]
    elif k == "sphere":
        hx, hy, hz = (t / 2 for t in part["size"])
        pts = [(dx * hx, dy * hy, dz * hz) for dx, dy, dz in _DIRS]
    elif k == "capsule":
        rr, hc = part["radius"], part["height"] / 2 - part["radius"]
        pts = [(dx * rr, dy * rr + (hc if dy > 0 else -hc), dz * rr) for dx, dy, dz in _DIRS]
    elif k in ("cylinder", "cone"):
        hx, hy, hz = (t / 2 for t in part["size"])
        ring = _ring(part.get("segments", 0))
        pts = [(x * hx, -hy, z * hz) for x, z in ring]
        pts += [(x * hx, hy, z * hz) for x, z in ring] if k == "cylinder" else [(0, hy, 0)]
    elif k == "torus":
        R, rr = part["radius"], part["tube"]
        for i in range(48):
            u = 2 * math.pi * i / 48
            for j in range(16):
                v = 2 * math.pi * j / 16
                rad = R + rr * math.cos(v)
                pts.append((rad * math.cos(u), rr * math.sin(v), rad * math.sin(u)))
    elif k == "lathe":
        ring = _ring(part.get("segments", 0))
        pts = [(x * r, y, z * r) for r, y in part["points"] for x, z in ring]
    elif k == "extrude":
        hz = part["depth"] / 2
        pts = [(x, y, z) for x, y in part["points"] for z in (-hz, hz)]
    return pts


def _ring(seg):
    if seg:
        return [(math.cos(2 * math.pi * i / seg), math.sin(2 * math.pi * i / seg)) for i in range(seg)]
    return [(math.cos(2 * math.pi * i / 64), math.sin(2 * math.pi * i / 64)) for i in range(64)]


_DIRS = []
for _i in range(13):
    _t = math.pi * _i / 12
    for _j in range(24):
        _f = 2 * math.pi * _j / 24
        _DIRS.append((math.sin(_t) * math.cos(_f), math.cos(_t), math.sin(_t) * math.sin(_f)))


def part_points(part):
    m = euler_matrix(part["rot"])
    return [[a + b for a, b in zip(apply(m, q), part["pos"])] for q in _local_points(part)]


def bounds(parts):
    lo = [1e9] * 3
    hi = [-1e9] * 3
    for part in parts:
        for q in part_points(part):
            lo = [min(a, b) for a, b in zip(lo, q)]
            hi = [max(a, b) for a, b in zip(hi, q)]
    return lo, hi


def _scale_part(part, k, centre):
    q = dict(part)
    q["pos"] = [(a - c) * k for a, c in zip(part["pos"], centre)]
    for key in ("size",):
        if key in q:
            q[key] = [t * k for t in q[key]]
    for key in ("radius", "height", "tube", "depth"):
        if key in q:
            q[key] = q[key] * k
    if "points" in q:
        q["points"] = [[t * k for t in pt] for pt in q["points"]]
    return q


def _lay_down(part):
    m = mul(_rx(math.radians(90)), euler_matrix(part["rot"]))
    q = dict(part)
    q["pos"] = apply(_rx(math.radians(90)), part["pos"])
    q["rot"] = matrix_euler(m)
    return q


def _volume(part):
    lo, hi = [1e9] * 3, [-1e9] * 3
    for q in _local_points(part):
        lo = [min(a, b) for a, b in zip(lo, q)]
        hi = [max(a, b) for a, b in zip(hi, q)]
    return [h - l for h, l in zip(hi, lo)], [(h + l) / 2 for h, l in zip(hi, lo)]


def auto_colliders(parts, limit=5):
    """Cheap compound shapes from the biggest parts: spheres for round parts, capsules for
    long round ones, boxes for everything else — each box either turned with its part or
    square to the model, whichever is smaller and does not poke out of the object."""
    lo_all, hi_all = bounds(parts)
    cands = []
    for part in parts:
        ext_, centre = _volume(part)
        vol = ext_[0] * ext_[1] * ext_[2]
        m = euler_matrix(part["rot"])
        pos = [a + b for a, b in zip(apply(m, centre), part["pos"])]
        k = part["type"]
        if k == "sphere" and max(ext_) / min(ext_) < 1.25:
            col = {"type": "sphere", "radius": sum(ext_) / 6, "pos": pos}
        elif k == "capsule":
            col = {"type": "capsule", "radius": part["radius"], "height": part["height"], "pos": pos,
                   "rot": part["rot"]}
        elif k in ("cylinder", "lathe") and ext_[1] >= 1.6 * max(ext_[0], ext_[2]):
            rr = max(ext_[0], ext_[2]) / 2
            col = {"type": "capsule", "radius": rr, "height": max(ext_[1], 2 * rr * 1.01), "pos": pos, "rot": part["rot"]}
        else:
            # Round parts fill about 80% of their box along each axis, cones less at the top.
            fill = {"sphere": (0.82, 0.82, 0.82), "cone": (0.7, 0.9, 0.7), "torus": (0.9, 1, 0.9)}.get(k, (1, 1, 1))
            size = [max(t * f, 0.01) for t, f in zip(ext_, fill)]
            turned = {"type": "box", "size": size, "pos": pos, "rot": part["rot"]}
            corners = [[a + b for a, b in zip(apply(m, [sx * size[0] / 2, sy * size[1] / 2, sz * size[2] / 2]), pos)]
                       for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
            clo = [min(c[i] for c in corners) for i in range(3)]
            chi = [max(c[i] for c in corners) for i in range(3)]
            pokes = any(clo[i] < lo_all[i] - 0.01 or chi[i] > hi_all[i] + 0.01 for i in range(3))
            pts = part_points(part)
            plo = [min(q[i] for q in pts) for i in range(3)]
            phi = [max(q[i] for q in pts) for i in range(3)]
            square = {"type": "box", "size": [max((h - l) * f, 0.01) for h, l, f in zip(phi, plo, fill)],
                      "pos": [(h + l) / 2 for h, l in zip(phi, plo)]}
            vol_sq = square["size"][0] * square["size"][1] * square["size"][2]
            col = square if pokes or vol_sq < size[0] * size[1] * size[2] else turned
        cands.append((vol, col))
    cands.sort(key=lambda t: -t[0])
    big = cands[0][0]
    return [c for v, c in cands[:limit] if v >= 0.02 * big]


def _round(v):
    if isinstance(v, float):
        r = round(v, 4)
        return 0.0 if r == 0 else r
    if isinstance(v, list):
        return [_round(t) for t in v]
    if isinstance(v, dict):
        return {k: _round(t) for k, t in v.items()}
    return v


def _mirror_part(part, y0):
    """The part reflected through the plane y = y0, as a part of the same kind: the reflection
    is undone inside the part by one of the shape's own mirror planes (z for every kind but
    the wedge, which is symmetric in x), so the result is a proper rotation."""
    s = [[1, 0, 0], [0, -1, 0], [0, 0, 1]]
    local = [[-1, 0, 0], [0, 1, 0], [0, 0, 1]] if part["type"] == "wedge" else [[1, 0, 0], [0, 1, 0], [0, 0, -1]]
    q = dict(part)
    q["rot"] = matrix_euler(mul(s, mul(euler_matrix(part["rot"]), local)))
    q["pos"] = [part["pos"][0], 2 * y0 - part["pos"][1], part["pos"][2]]
    return q


def _same_place(a, b, tol=0.04):
    """Whether two parts of one kind and colour take the same space, to within tol."""
    if a["type"] != b["type"] or a["color"] != b["color"]:
        return False
    if any(abs(x - y) > tol for x, y in zip(a["pos"], b["pos"])):
        return False
    pa, pb = part_points(a)[::3], part_points(b)[::3]
    def near(p, qs):
        return any(sum((x - y) ** 2 for x, y in zip(p, q)) <= tol * tol for q in qs)
    return all(near(p, pb) for p in pa) and all(near(q, pa) for q in pb)


def two_faced(parts):
    """Adds, for every part, its mirror image through the body's middle height, unless a
    part already lies there: a toy lying on its back shows the same face (mirrored) as it
    does lying on its front, so it reads as itself whichever way up it lands."""
    # The middle of the body, its largest part: decals on one side must not move the plane
    # off the body they sit on.
    body = max(parts, key=lambda p: math.prod(_volume(p)[0]))
    pts = part_points(body)
    y0 = (min(q[1] for q in pts) + max(q[1] for q in pts)) / 2
    out = list(parts)
    for p in parts:
        m = _mirror_part(p, y0)
        if not any(_same_place(m, q) for q in out):
            out.append(m)
    return out


def finish(name, color, parts, lay=True, colliders=None):
    """Lays the drawing down (unless lay is False), gives it the same face underneath as on
    top, centres it on its bounding box and scales it so its largest extent is 1; returns the
    template as a dict."""
    parts = [p for p in _flatten(parts)]
    if lay:
        parts = [_lay_down(p) for p in parts]
    parts = two_faced(parts)
    lo, hi = bounds(parts)
    centre = [(a + b) / 2 for a, b in zip(lo, hi)]
    k = 1.0 / max(b - a for a, b in zip(lo, hi))
    parts = [_scale_part(p, k, centre) for p in parts]
    if colliders is None:
        cols = auto_colliders(parts)
    else:
        cols = []
        for c in colliders:
            q = dict(c)
            if lay:
                q["pos"] = apply(_rx(math.radians(90)), q.get("pos", [0, 0, 0]))
                q["rot"] = matrix_euler(mul(_rx(math.radians(90)), euler_matrix(q.get("rot", [0, 0, 0]))))
            q["pos"] = [(a - cc) * k for a, cc in zip(q["pos"], centre)]
            for key in ("radius", "height"):
                if key in q:
                    q[key] *= k
            if "size" in q:
                q["size"] = [t * k for t in q["size"]]
            cols.append(q)
    for c in cols:
        if "rot" in c and all(abs(t) < 1e-6 for t in c["rot"]):
            del c["rot"]
    return _round({"name": name, "color": color, "parts": parts, "colliders": cols})


def _flatten(items):
    for it in items:
        if isinstance(it, (list, tuple)):
            yield from _flatten(it)
        else:
            yield it
