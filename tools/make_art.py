#!/usr/bin/env python3
"""Draws the game's SVG art into assets/.

    python3 tools/make_art.py

Everything is plain shapes, paths and linear/radial gradients, because the art is rasterised
at load time by nanosvg (through SDL_image): no filters, no CSS classes, no <text>, no <use>,
no clip paths, no external references. Shapes are seeded, so the output is the same on every
run and the committed files only change when this script does.

    assets/bg/stage_NN.svg       720 x 1280 field backgrounds (calm centre for the enemies)
    assets/sword/grade_NN.svg    64 x 256, blade up, one per sword grade
    assets/enemy/<kind>.svg      256 x 256, one per enemy kind of table Enemy
    assets/ui/ coin, ruby, logo, tabs, the list rows' icons, marks, dot, switch
    assets/item/ gold_box, ruby_box
    assets/trail/*.svg           swing trails      assets/effect/*.svg   hit sparks
    assets/icon/edgefall.svg     256 x 256 application icon: crossed swords over a shield
"""

import json
import math
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_content  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")


# --------------------------------------------------------------------------- helpers

def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def f(v):
    """Compact number text."""
    s = ("%.1f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


def pct(v):
    # nanosvg reads bounding-box gradient coordinates only as percentages.
    return f(v * 100) + "%"


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.ids = 0

    def _id(self, prefix):
        self.ids += 1
        return f"{prefix}{self.ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        gid = self._id("g")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = (lambda v: f(v)) if user else pct
        s = [f'<linearGradient id="{gid}" x1="{c(x1)}" y1="{c(y1)}" x2="{c(x2)}" y2="{c(y2)}"{units}>']
        for st in stops:
            off, col = st[0], st[1]
            op = f' stop-opacity="{f(st[2])}"' if len(st) > 2 else ""
            s.append(f'<stop offset="{f(off)}" stop-color="{col}"{op}/>')
        s.append("</linearGradient>")
        self.defs.append("".join(s))
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, user=False):
        gid = self._id("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = (lambda v: f(v)) if user else pct
        s = [f'<radialGradient id="{gid}" cx="{c(cx)}" cy="{c(cy)}" r="{c(r)}" fx="{c(cx)}" fy="{c(cy)}"{units}>']
        for st in stops:
            op = f' stop-opacity="{f(st[2])}"' if len(st) > 2 else ""
            s.append(f'<stop offset="{f(st[0])}" stop-color="{st[1]}"{op}/>')
        s.append("</radialGradient>")
        self.defs.append("".join(s))
        return f"url(#{gid})"

    @staticmethod
    def _paint(fill, stroke, sw, opacity, extra):
        a = f' fill="{fill}"' if fill is not None else ' fill="none"'
        if stroke:
            a += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
        if opacity is not None and opacity < 1:
            a += f' opacity="{f(opacity)}"'
        return a + (" " + extra if extra else "")

    def rect(self, x, y, w, h, fill, stroke=None, sw=1, opacity=None, rx=0, extra=""):
        r = f' rx="{f(rx)}"' if rx else ""
        self.body.append(f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r}'
                         f'{self._paint(fill, stroke, sw, opacity, extra)}/>')

    def circle(self, cx, cy, r, fill, stroke=None, sw=1, opacity=None):
        self.body.append(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{self._paint(fill, stroke, sw, opacity, "")}/>')

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=1, opacity=None, rot=0):
        t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
        self.body.append(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"{t}'
                         f'{self._paint(fill, stroke, sw, opacity, "")}/>')

    def poly(self, points, fill, stroke=None, sw=1, opacity=None):
        self.body.append(f'<polygon points="{pts(points)}"{self._paint(fill, stroke, sw, opacity, "")}/>')

    def line(self, points, stroke, sw=2, opacity=None):
        self.body.append(f'<polyline points="{pts(points)}"{self._paint(None, stroke, sw, opacity, "")}/>')

    def path(self, d, fill, stroke=None, sw=1, opacity=None):
        self.body.append(f'<path d="{d}"{self._paint(fill, stroke, sw, opacity, "")}/>')

    def text(self):
        defs = f"<defs>{''.join(self.defs)}</defs>\n" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n{defs}' + "\n".join(self.body) + "\n</svg>\n")


def write(rel, svg):
    path = os.path.join(ASSETS, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(svg.text())
    return rel


def smooth_closed(points):
    """Closed path through points with quadratic curves between midpoints."""
    n = len(points)
    mids = [((points[i][0] + points[(i + 1) % n][0]) / 2, (points[i][1] + points[(i + 1) % n][1]) / 2)
            for i in range(n)]
    d = f"M{f(mids[-1][0])},{f(mids[-1][1])}"
    for i in range(n):
        d += f" Q{f(points[i][0])},{f(points[i][1])} {f(mids[i][0])},{f(mids[i][1])}"
    return d + " Z"


def star_points(cx, cy, r1, r2, n, rot=-90):
    out = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = r1 if i % 2 == 0 else r2
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


# --------------------------------------------------------------------------- backgrounds

BW, BH = 720, 1280
HORIZON = 560


def hills(s, rng, base_y, amp, color, count=5, top=None):
    """A ridge of rounded hills across the width, filled down to the bottom."""
    xs = [i * BW / count for i in range(count + 1)]
    d = f"M0,{BH} L0,{f(base_y)}"
    for i in range(count):
        x0, x1 = xs[i], xs[i + 1]
        peak = base_y - amp * rng.uniform(0.5, 1.0)
        d += f" Q{f((x0 + x1) / 2)},{f(peak)} {f(x1)},{f(base_y + rng.uniform(-amp * 0.2, amp * 0.2))}"
    d += f" L{BW},{BH} Z"
    s.path(d, color if top is None else s.linear([(0, top), (1, color)]))


def mountains(s, rng, base_y, height, color, snow=None, count=4):
    x = -60
    while x < BW + 60:
        w = rng.uniform(220, 340)
        h = height * rng.uniform(0.6, 1.0)
        peak = (x + w / 2, base_y - h)
        s.poly([(x, base_y), peak, (x + w, base_y)], color)
        if snow:
            t = 0.28
            s.poly([peak, (peak[0] - w / 2 * t, peak[1] + h * t), (peak[0] - w * 0.04, peak[1] + h * t * 0.8),
                    (peak[0] + w * 0.06, peak[1] + h * t * 1.05), (peak[0] + w / 2 * t, peak[1] + h * t)], snow)
        x += w * 0.62


def cloud(s, cx, cy, scale, color="#ffffff", opacity=0.85):
    for dx, dy, r in ((-40, 6, 30), (-10, -12, 40), (30, 0, 34), (60, 10, 24), (0, 14, 34)):
        s.circle(cx + dx * scale, cy + dy * scale, r * scale, color, opacity=opacity)


def round_tree(s, x, y, size, leaf, trunk="#6b4426"):
    s.rect(x - size * 0.08, y - size * 0.5, size * 0.16, size * 0.5, trunk)
    for dx, dy, r in ((0, -0.95, 0.42), (-0.28, -0.68, 0.32), (0.28, -0.7, 0.33), (0, -0.62, 0.34)):
        s.circle(x + dx * size, y + dy * size, r * size, leaf)
    s.circle(x - size * 0.12, y - size * 1.05, size * 0.16, lighten(leaf, 0.25), opacity=0.6)


def pine(s, x, y, size, leaf, trunk="#5a3a22", snow=None):
    s.rect(x - size * 0.06, y - size * 0.25, size * 0.12, size * 0.25, trunk)
    for i, (w, top, bot) in enumerate(((0.5, 0.55, 0.2), (0.4, 0.85, 0.45), (0.3, 1.12, 0.72))):
        s.poly([(x - w * size, y - bot * size), (x, y - (top + 0.25) * size), (x + w * size, y - bot * size)],
               darken(leaf, 0.1 * i) if i % 2 else leaf)
        if snow:
            s.poly([(x - w * size * 0.45, y - (top - 0.05) * size), (x, y - (top + 0.25) * size),
                    (x + w * size * 0.45, y - (top - 0.05) * size)], snow)


def grass_tufts(s, rng, color, y0, y1, count, xs=None):
    for _ in range(count):
        x = rng.uniform(0, BW) if xs is None else rng.uniform(*rng.choice(xs))
        y = rng.uniform(y0, y1)
        h = rng.uniform(14, 26)
        s.poly([(x - 7, y), (x - 3, y - h), (x, y - 3), (x + 3, y - h * 1.1), (x + 7, y)], color)


def ground(s, top_color, bottom_color, y=HORIZON):
    s.rect(0, y, BW, BH - y, s.linear([(0, top_color), (1, bottom_color)]))


def centre_glow(s, color, opacity=0.25):
    # A soft, even pool of light where the enemies stand, so they read against any scene.
    s.ellipse(BW / 2, 760, 330, 210, s.radial([(0, color, opacity), (1, color, 0)]))


def bg_meadow(s, rng):
    s.rect(0, 0, BW, HORIZON + 40, s.linear([(0, "#4aa3e8"), (0.7, "#a6dcf7"), (1, "#e4f6ff")]))
    s.circle(580, 170, 70, s.radial([(0, "#fff7c2"), (0.6, "#ffe27a"), (1, "#ffd34d", 0)]))
    s.circle(580, 170, 44, "#fff4b8")
    cloud(s, 150, 150, 1.0)
    cloud(s, 420, 260, 0.7)
    cloud(s, 640, 360, 0.55, opacity=0.7)
    hills(s, rng, HORIZON - 10, 90, "#8fce6b", 4)
    hills(s, rng, HORIZON + 40, 60, "#6cb84f", 3)
    ground(s, "#7cc85a", "#3f8f34", HORIZON + 60)
    centre_glow(s, "#e9ffd0", 0.22)
    for x, y, sz in ((60, 760, 150), (690, 700, 170), (120, 590, 90), (620, 610, 80)):
        round_tree(s, x, y, sz, "#3f9a3c")
    grass_tufts(s, rng, "#2f7d2b", 1000, 1260, 40, xs=[(0, 200), (520, 720)])
    for _ in range(26):
        x = rng.choice([rng.uniform(10, 210), rng.uniform(510, 710)])
        y = rng.uniform(980, 1250)
        c = rng.choice(["#ffffff", "#ffe15a", "#ff8fb1", "#c7a5ff"])
        for k in range(5):
            a = math.radians(k * 72)
            s.circle(x + 5 * math.cos(a), y + 5 * math.sin(a), 4, c)
        s.circle(x, y, 3, "#ffcc33")


def bg_forest(s, rng):
    s.rect(0, 0, BW, HORIZON + 40, s.linear([(0, "#2c6e5a"), (1, "#a8d8a0")]))
    for i in range(5):
        x = 120 + i * 130
        s.poly([(x, 0), (x + 60, 0), (x + 190, HORIZON + 200), (x + 90, HORIZON + 200)], "#fffbd0", opacity=0.08)
    for i in range(9):
        pine(s, 40 + i * 85 + rng.uniform(-20, 20), HORIZON + 30, rng.uniform(180, 240), "#2f6b45")
    ground(s, "#4f8a3c", "#24502a", HORIZON + 20)
    centre_glow(s, "#e0ffc8", 0.18)
    for x, y, sz in ((30, 820, 360), (700, 760, 380), (150, 640, 200), (600, 650, 210)):
        pine(s, x, y, sz, "#1f5636")
    for x, y in ((90, 1120), (640, 1080), (200, 1220), (560, 1230)):
        s.ellipse(x, y, 50, 26, "#3d7a33")
        s.ellipse(x - 15, y - 10, 30, 18, "#4e9140")
    for _ in range(10):
        x, y = rng.choice([rng.uniform(20, 190), rng.uniform(530, 700)]), rng.uniform(960, 1240)
        s.rect(x - 3, y - 12, 6, 12, "#f2e6c8")
        s.ellipse(x, y - 13, 11, 7, rng.choice(["#d94b3b", "#c9a26b"]))


def column(s, x, y, h, w, color, broken=True, rng=None):
    s.rect(x - w / 2, y - h, w, h, s.linear([(0, lighten(color, 0.15)), (0.5, color), (1, darken(color, 0.25))], 0, 0, 1, 0))
    for k in range(1, 4):
        s.line([(x - w / 2 + k * w / 4, y - h + 6), (x - w / 2 + k * w / 4, y - 6)], darken(color, 0.25), 2, 0.6)
    s.rect(x - w / 2 - 8, y - 16, w + 16, 16, darken(color, 0.1))
    if broken:
        s.poly([(x - w / 2, y - h), (x - w / 4, y - h - 22), (x + 2, y - h - 6), (x + w / 4, y - h - 30),
                (x + w / 2, y - h)], color)
    else:
        s.rect(x - w / 2 - 10, y - h - 18, w + 20, 18, darken(color, 0.05))


def bg_ruins(s, rng):
    s.rect(0, 0, BW, HORIZON + 40, s.linear([(0, "#5a4a8a"), (0.55, "#e08a6a"), (1, "#f6c98a")]))
    s.circle(360, HORIZON - 20, 120, s.radial([(0, "#ffe0a0", 0.9), (1, "#ffb070", 0)]))
    mountains(s, rng, HORIZON + 10, 160, "#8a6a7a")
    hills(s, rng, HORIZON + 30, 40, "#a58a6a", 3)
    ground(s, "#b8a078", "#6e5a40", HORIZON + 40)
    centre_glow(s, "#fff0d0", 0.18)
    for i in range(7):
        y = 620 + i * 95
        s.line([(0, y), (BW, y)], "#8a7555", 2, 0.25)
    column(s, 70, 900, 360, 70, "#cfc2a6")
    column(s, 650, 860, 300, 66, "#cfc2a6")
    column(s, 180, 660, 150, 40, "#bfb294", broken=False)
    column(s, 560, 650, 120, 38, "#bfb294")
    s.rect(470, 640, 180, 18, "#bfb294")
    for x, y, r in ((130, 1130, 40), (610, 1170, 52), (250, 1220, 26), (520, 1080, 22)):
        s.poly([(x - r, y), (x - r * 0.6, y - r * 0.8), (x + r * 0.5, y - r * 0.9), (x + r, y)], "#a3957a")
    grass_tufts(s, rng, "#7a8a4a", 1000, 1260, 20, xs=[(0, 220), (500, 720)])


def bg_cave(s, rng):
    s.rect(0, 0, BW, BH, s.linear([(0, "#1d1524"), (0.5, "#3a2c3a"), (1, "#2a2026")]))
    s.ellipse(360, 430, 300, 260, s.radial([(0, "#6a5a6a", 0.9), (1, "#3a2c3a", 0)]))
    for i in range(14):
        x = i * 55 + rng.uniform(-10, 10)
        h = rng.uniform(60, 200) * (1.3 if i in (0, 1, 12, 13) else 0.8)
        s.poly([(x - 28, 0), (x + 28, 0), (x + rng.uniform(-6, 6), h)], "#2a1f2c")
    ground(s, "#5a4a4e", "#2c2226", HORIZON + 40)
    centre_glow(s, "#ffe8c8", 0.16)
    for x, y, w, h in ((0, 1000, 230, 420), (520, 980, 220, 380)):
        s.path(smooth_closed([(x, y + h), (x, y), (x + w * 0.5, y - h * 0.25), (x + w, y + h * 0.3),
                              (x + w, y + h)]), "#3a2e34")
    for x, y in ((110, 700), (620, 690)):
        s.poly([(x - 40, y + 120), (x - 10, y - 120), (x + 10, y - 140), (x + 40, y + 120)], "#2f2429")
    for x, y in ((160, 900), (560, 880)):
        s.rect(x - 4, y - 60, 8, 60, "#5a4030")
        s.circle(x, y - 70, 30, s.radial([(0, "#ffd27a", 0.9), (1, "#ff9a3a", 0)]))
        s.ellipse(x, y - 68, 8, 14, "#ffcf5a")
    for _ in range(12):
        x = rng.choice([rng.uniform(10, 200), rng.uniform(520, 710)])
        s.ellipse(x, rng.uniform(1050, 1260), rng.uniform(20, 50), rng.uniform(10, 22), "#4a3c40")


def bg_snow(s, rng):
    s.rect(0, 0, BW, HORIZON + 40, s.linear([(0, "#7fa6d8"), (1, "#e2eefb")]))
    mountains(s, rng, HORIZON + 20, 300, "#9fb4d6", snow="#f6fbff")
    mountains(s, rng, HORIZON + 40, 170, "#b8c8e4", snow="#ffffff")
    ground(s, "#f2f7ff", "#c6d6ee", HORIZON + 40)
    centre_glow(s, "#ffffff", 0.3)
    for x, y, sz in ((60, 800, 300), (680, 760, 320), (170, 640, 160), (570, 640, 150), (30, 1160, 260), (700, 1200, 240)):
        pine(s, x, y, sz, "#2f5a4a", snow="#ffffff")
    for _ in range(70):
        s.circle(rng.uniform(0, BW), rng.uniform(0, BH), rng.uniform(2, 5), "#ffffff", opacity=0.8)
    for x, y in ((140, 1060), (600, 1020)):
        s.ellipse(x, y, 90, 30, "#dde8f8")


def bg_volcano(s, rng):
    s.rect(0, 0, BW, HORIZON + 40, s.linear([(0, "#2a0c10"), (0.6, "#7a1e18"), (1, "#d8562a")]))
    s.poly([(180, HORIZON + 20), (310, 200), (410, 200), (560, HORIZON + 20)], "#3a1c1c")
    s.poly([(310, 200), (360, 240), (410, 200)], "#ff7a2a")
    s.path("M330,210 Q300,120 350,40 Q380,110 420,60 Q420,150 390,210 Z", "#5a3030", opacity=0.6)
    s.path("M345,205 Q335,300 300,420 L320,420 Q355,300 365,215 Z", "#ff8a2a", opacity=0.9)
    mountains(s, rng, HORIZON + 30, 120, "#2a1414")
    ground(s, "#4a2a26", "#1e1010", HORIZON + 40)
    centre_glow(s, "#ffb080", 0.16)
    for x0, side in ((0, 1), (BW, -1)):
        y = 880
        d = f"M{x0},{y}"
        for k in range(1, 6):
            d += f" L{f(x0 + side * k * 45)},{f(y + k * 70 + rng.uniform(-25, 25))}"
        s.path(d, None, "#ff7a1a", 9, 0.9)
        s.path(d, None, "#ffd05a", 3)
    for x, y, r in ((90, 1180, 70), (640, 1150, 80), (220, 1260, 50)):
        s.poly([(x - r, y + 20), (x - r * 0.5, y - r * 0.7), (x + r * 0.4, y - r * 0.8), (x + r, y + 20)], "#2e1a18")
    for _ in range(40):
        s.circle(rng.uniform(0, BW), rng.uniform(0, 700), rng.uniform(1.5, 3.5), "#ffb04a", opacity=0.7)


def bg_graveyard(s, rng):
    s.rect(0, 0, BW, HORIZON + 40, s.linear([(0, "#140f2e"), (1, "#4a3a78")]))
    s.circle(540, 180, 110, s.radial([(0, "#fffbe0", 0.5), (1, "#b0a0ff", 0)]))
    s.circle(540, 180, 56, "#f4f0d8")
    s.circle(522, 166, 12, "#dcd6b8")
    s.circle(556, 200, 8, "#dcd6b8")
    for _ in range(50):
        s.circle(rng.uniform(0, BW), rng.uniform(0, 500), rng.uniform(1, 2.5), "#ffffff", opacity=0.7)
    hills(s, rng, HORIZON + 10, 60, "#2a2448", 4)
    ground(s, "#3a3a5a", "#1a1a2e", HORIZON + 40)
    centre_glow(s, "#c8c0ff", 0.14)
    for x, y, sz in ((70, 860, 1.4), (650, 840, 1.3), (190, 660, 0.7), (540, 660, 0.7), (120, 1130, 1.1), (610, 1160, 1.2)):
        w, h = 46 * sz, 70 * sz
        s.path(f"M{f(x - w / 2)},{f(y)} L{f(x - w / 2)},{f(y - h + w / 2)} A{f(w / 2)},{f(w / 2)} 0 0 1 "
               f"{f(x + w / 2)},{f(y - h + w / 2)} L{f(x + w / 2)},{f(y)} Z", "#7a7a96")
        s.rect(x - 4 * sz, y - h * 0.75, 8 * sz, 26 * sz, "#5a5a74")
        s.rect(x - 12 * sz, y - h * 0.66, 24 * sz, 7 * sz, "#5a5a74")
    for x, side in ((20, 1), (700, -1)):
        s.line([(x, 720), (x + side * 20, 560), (x + side * 60, 470), (x + side * 110, 430)], "#1c1628", 14)
        s.line([(x + side * 20, 560), (x + side * 90, 540)], "#1c1628", 8)
        s.line([(x + side * 60, 470), (x + side * 50, 400)], "#1c1628", 7)
    for y in (980, 1120, 1230):
        s.ellipse(360, y, 420, 40, "#b0a8d8", opacity=0.12)


def crystal(s, x, y, h, w, color, rot=0):
    c = math.cos(math.radians(rot))
    sn = math.sin(math.radians(rot))

    def p(px, py):
        return (x + px * c - py * sn, y + px * sn + py * c)
    s.poly([p(-w / 2, 0), p(-w / 2, -h * 0.75), p(0, -h), p(w / 2, -h * 0.75), p(w / 2, 0)], color)
    s.poly([p(0, 0), p(0, -h), p(w / 2, -h * 0.75), p(w / 2, 0)], darken(color, 0.25))
    s.poly([p(-w / 2, -h * 0.75), p(0, -h), p(-w * 0.1, -h * 0.7)], lighten(color, 0.5), opacity=0.7)


def bg_crystal(s, rng):
    s.rect(0, 0, BW, BH, s.linear([(0, "#0c1a3a"), (0.5, "#12405a"), (1, "#0e2030")]))
    for i in range(12):
        x = i * 65
        s.poly([(x - 30, 0), (x + 30, 0), (x + rng.uniform(-5, 5), rng.uniform(50, 150))], "#0a1428")
    ground(s, "#1e5a6a", "#0c2a34", HORIZON + 40)
    centre_glow(s, "#a8f4ff", 0.16)
    for x, y, h, w, c, r in ((60, 900, 320, 90, "#39d6e8", 8), (130, 820, 200, 60, "#7a8cff", -12),
                             (670, 880, 300, 86, "#b46aff", -8), (590, 800, 180, 56, "#39d6e8", 14),
                             (200, 660, 120, 40, "#7a8cff", 5), (520, 660, 110, 36, "#b46aff", -6),
                             (80, 1220, 220, 70, "#b46aff", 18), (650, 1240, 240, 80, "#7a8cff", -14)):
        s.ellipse(x, y - h * 0.4, w * 1.3, h * 0.6, s.radial([(0, c, 0.35), (1, c, 0)]))
        crystal(s, x, y, h, w, c, r)
    for _ in range(40):
        s.circle(rng.uniform(0, BW), rng.uniform(0, BH), rng.uniform(1.5, 3), "#c8ffff", opacity=0.6)


BACKGROUNDS = [bg_meadow, bg_forest, bg_ruins, bg_cave, bg_snow, bg_volcano, bg_graveyard, bg_crystal]


# --------------------------------------------------------------------------- swords

SW, SH = 64, 256
TIP, BASE = 8, 178   # blade tip and blade base (y)

# (blade shape, blade light, blade dark, guard shape, guard colour, gem, grip colour, aura)
SWORD_STYLE = [
    ("wood", "#d8a868", "#8a5a2a", "bar", "#6a4422", None, "#5a3a1e", None),          # 0 wooden
    ("straight", "#ffd2a0", "#b8642a", "cross", "#3a8a72", None, "#4a3020", None),    # 1 bronze
    ("straight", "#b8bcc4", "#4a5058", "bar", "#3a3e46", None, "#4a3a2a", None),      # 2 iron
    ("tapered", "#f8fcff", "#8aa4c0", "curved", "#6a7a94", "#c8d8e8", "#2a2a3a", None),  # 3 steel
    ("long", "#f4f8ff", "#8a9ab0", "cross", "#9aa8c0", "#3a6aff", "#2a3a6a", None),   # 4 knight
    ("tapered", "#ffffff", "#a8b4c8", "curved", "#c8d0e0", "#8ab8ff", "#4a4a5a", None),  # 5 silver
    ("leaf", "#a8f0c0", "#2a8a5a", "wings", "#1a6a44", "#e8ffe8", "#2a4a3a", None),   # 6 jade
    ("broad", "#fff0a0", "#c8961e", "cross", "#b8860b", "#ff3a3a", "#6a2a1a", None),  # 7 golden
    ("jagged", "#6a6a80", "#141420", "curved", "#2a2a38", "#b03aff", "#1a1a24", None),  # 8 obsidian
    ("crystal", "#e8faff", "#6ac8f0", "wings", "#8ad8ff", "#ffffff", "#2a4a6a", "#8ae8ff"),  # 9 frost
    ("flame", "#ffe45a", "#e8361a", "curved", "#8a2a1a", "#ffb02a", "#3a1a14", "#ff7a2a"),  # 10 flame
    ("zigzag", "#fffcb0", "#e8c81e", "cross", "#3a4a8a", "#8ad8ff", "#22284a", "#fff27a"),  # 11 storm
    ("crystal", "#f0ffff", "#4ad8e0", "disc", "#3ab0c0", "#ffffff", "#1a4a5a", "#a8ffff"),  # 12 crystal
    ("leaf", "#e8b8ff", "#7a2ab8", "wings", "#5a1a8a", "#ffd8ff", "#2a1a3a", "#c87aff"),  # 13 amethyst
    ("broad", "#fff8e0", "#ff9a1e", "disc", "#e86a0a", "#fff25a", "#5a2a0a", "#ffcf5a"),  # 14 sunsteel
    ("curve", "#f4f8ff", "#9ab0e0", "crescent", "#c8d4f8", "#e0e8ff", "#2a3050", "#c8d8ff"),  # 15 moonlight
    ("serrated", "#c8ff8a", "#4a8a1a", "fang", "#5a2a6a", "#a8ff3a", "#2a1a2a", None),  # 16 venom
    ("serrated", "#ff8a8a", "#8a0a14", "fang", "#4a0a0e", "#ff2a2a", "#1a0a0a", "#ff3a3a"),  # 17 blood
    ("wave", "#a8f0ff", "#1a6ab0", "crescent", "#0a4a8a", "#3af0ff", "#0a2a4a", None),  # 18 tide
    ("zigzag", "#ffffff", "#7a8aff", "wings", "#e8c83a", "#3a5aff", "#2a2a6a", "#b8c8ff"),  # 19 thunder
    ("crystal", "#ffb0b8", "#c8102e", "cross", "#e8c060", "#ff3a5a", "#4a0a14", "#ff6a7a"),  # 20 ruby
    ("crystal", "#b0c8ff", "#1a3ac8", "cross", "#e8c060", "#3a6aff", "#0a1a4a", "#7a9aff"),  # 21 sapphire
    ("crystal", "#b8ffd0", "#0a9a4a", "cross", "#e8c060", "#2aff7a", "#0a3a1a", "#6aff9a"),  # 22 emerald
    ("curve", "#7a5a9a", "#1a0a2a", "fang", "#2a1a3a", "#ff3aff", "#0a0a14", "#9a3aff"),  # 23 shadow
    ("long", "#ffffff", "#e8d8a0", "wings", "#f8d84a", "#8ad8ff", "#f4f0e8", "#fff8c8"),  # 24 holy
    ("bone", "#fffbea", "#c8b890", "fang", "#a89870", "#ff8a2a", "#5a4a3a", None),    # 25 dragonbone
    ("flame", "#fff6a0", "#ff4a0a", "wings", "#ff8a1a", "#ff2a2a", "#6a1a0a", "#ffb02a"),  # 26 phoenix
    ("broad", "#3a4a9a", "#0a0a3a", "disc", "#c8c8e8", "#ffffff", "#1a1a3a", "#8a9aff"),  # 27 starfall
    ("jagged", "#2a0a2a", "#000000", "crescent", "#3a0a3a", "#ff2aff", "#0a000a", "#ff3aff"),  # 28 void
    ("long", "#ffffff", "#7ae8ff", "wings", "#ffffff", "#3ad8ff", "#c8f0ff", "#c8faff"),  # 29 celestial
    ("great", "#ffffff", "#b0b0ff", "cross", "#ffd84a", "#ff5aff", "#3a2a5a", "#ffffff"),  # 30 worldsplitter
    ("great", "#fff8f0", "#ff8ab0", "wings", "#ffd84a", "#ffffff", "#6a2a4a", "#ffd8a8"),  # 31 edge of dawn
]
assert len(SWORD_STYLE) == make_content.SWORD_GRADES


def blade_outline(shape):
    """Left half of the blade as points from tip to base; mirrored for symmetric blades."""
    if shape == "wood":
        return [(32, TIP + 6), (24, TIP + 22), (23, BASE)], True
    if shape in ("straight", "bone"):
        return [(32, TIP), (25, TIP + 20), (25, BASE)], True
    if shape == "tapered":
        return [(32, TIP), (26, TIP + 26), (24, BASE - 30), (25, BASE)], True
    if shape == "long":
        return [(32, TIP - 4), (27, TIP + 14), (26, BASE)], True
    if shape == "broad":
        return [(32, TIP + 4), (19, TIP + 30), (20, BASE - 20), (22, BASE)], True
    if shape == "great":
        return [(32, TIP - 4), (22, TIP + 16), (16, TIP + 40), (18, BASE - 30), (14, BASE - 8), (20, BASE)], True
    if shape == "leaf":
        return [(32, TIP), (22, TIP + 50), (21, TIP + 90), (26, BASE - 18), (25, BASE)], True
    if shape == "crystal":
        return [(32, TIP), (22, TIP + 36), (25, TIP + 60), (20, TIP + 100), (24, TIP + 120), (22, BASE - 20),
                (25, BASE)], True
    if shape == "jagged":
        return [(32, TIP), (24, TIP + 26), (27, TIP + 40), (21, TIP + 64), (26, TIP + 80), (21, TIP + 110),
                (26, TIP + 126), (23, BASE)], True
    if shape == "flame":
        out = [(32, TIP)]
        for k in range(8):
            y = TIP + 20 + k * 19
            out.append((20 if k % 2 == 0 else 26, y))
        out.append((24, BASE))
        return out, True
    if shape == "wave":
        out = [(32, TIP)]
        for k in range(10):
            out.append((22 + 4 * math.sin(k * 1.3), TIP + 16 + k * 16))
        out.append((24, BASE))
        return out, True
    # asymmetric blades: full outline
    if shape == "curve":
        return [(34, TIP), (42, TIP + 40), (42, TIP + 100), (39, BASE), (25, BASE), (27, TIP + 90),
                (28, TIP + 40)], False
    if shape == "serrated":
        out = [(32, TIP), (40, TIP + 24), (40, BASE)]
        out.append((24, BASE))
        for k in range(9):
            y = BASE - 8 - k * 17
            out += [(24, y), (18, y - 6), (24, y - 12)]
        out.append((26, TIP + 22))
        return out, False
    if shape == "zigzag":
        return [(30, TIP), (40, TIP + 34), (34, TIP + 50), (42, TIP + 90), (36, TIP + 104), (40, BASE),
                (24, BASE), (28, TIP + 110), (22, TIP + 96), (28, TIP + 60), (22, TIP + 44)], False
    raise ValueError(shape)


def full_outline(shape):
    half, mirror = blade_outline(shape)
    if not mirror:
        return half
    return half + [(64 - x, y) for x, y in reversed(half)]


def draw_guard(s, shape, color):
    y = BASE
    light, dark = lighten(color, 0.35), darken(color, 0.35)
    fill = s.linear([(0, light), (1, dark)])
    if shape == "bar":
        s.rect(12, y, 40, 10, fill, dark, 1.5, rx=3)
    elif shape == "cross":
        s.poly([(4, y + 2), (12, y - 2), (52, y - 2), (60, y + 2), (52, y + 12), (12, y + 12)], fill, dark, 1.5)
        s.circle(4, y + 5, 4, color, dark, 1)
        s.circle(60, y + 5, 4, color, dark, 1)
    elif shape == "curved":
        s.path(f"M4,{y - 8} Q14,{y + 2} 32,{y + 2} Q50,{y + 2} 60,{y - 8} L58,{y + 4} Q46,{y + 14} 32,{y + 14} "
               f"Q18,{y + 14} 6,{y + 4} Z", fill, dark, 1.5)
    elif shape == "wings":
        s.path(f"M32,{y} C20,{y - 4} 8,{y - 14} 2,{y - 24} C6,{y - 6} 14,{y + 8} 32,{y + 14} "
               f"C50,{y + 8} 58,{y - 6} 62,{y - 24} C56,{y - 14} 44,{y - 4} 32,{y} Z", fill, dark, 1.5)
    elif shape == "disc":
        s.ellipse(32, y + 6, 26, 9, fill, dark, 1.5)
        s.ellipse(32, y + 4, 18, 5, light, None, opacity=0.6)
    elif shape == "crescent":
        s.path(f"M2,{y - 14} Q10,{y + 12} 32,{y + 12} Q54,{y + 12} 62,{y - 14} Q50,{y + 2} 32,{y + 2} "
               f"Q14,{y + 2} 2,{y - 14} Z", fill, dark, 1.5)
    elif shape == "fang":
        s.path(f"M32,{y + 2} L6,{y - 4} L2,{y + 10} L14,{y + 6} L20,{y + 14} L32,{y + 12} L44,{y + 14} "
               f"L50,{y + 6} L62,{y + 10} L58,{y - 4} Z", fill, dark, 1.5)


def draw_sword(g):
    blade, light, dark, guard, gcol, gem, grip, aura = SWORD_STYLE[g]
    s = Svg(SW, SH)
    if aura:
        s.ellipse(32, 95, 30, 110, s.radial([(0, aura, 0.55), (0.6, aura, 0.18), (1, aura, 0)]))
    outline = full_outline(blade)
    s.poly(outline, s.linear([(0, lighten(light, 0.2)), (0.45, light), (0.55, dark), (1, darken(dark, 0.2))], 0, 0, 1, 0),
           darken(dark, 0.45), 1.5)
    # Highlight on the left face and a fuller down the middle read as a bevelled edge.
    left = [(x, y) for x, y in outline if x <= 32]
    if len(left) >= 3 and blade not in ("curve", "serrated", "zigzag"):
        s.poly(left + [(32, BASE)], lighten(light, 0.4), opacity=0.35)
    if blade == "wood":
        for k in range(5):
            x = 26 + k * 3
            s.line([(x, TIP + 30 + k * 8), (x + 1, BASE - 10 - k * 6)], darken(dark, 0.2), 1, 0.5)
    elif blade in ("straight", "long", "tapered", "broad", "great", "bone"):
        s.line([(32, TIP + 28), (32, BASE - 8)], darken(dark, 0.3), 2.5, 0.55)
    elif blade == "crystal":
        for k in range(4):
            y = TIP + 30 + k * 36
            s.line([(24, y), (32, y + 16), (40, y)], lighten(light, 0.6), 1.2, 0.7)
    elif blade == "flame":
        s.path(f"M32,{TIP + 24} Q26,80 32,120 Q38,150 32,{BASE - 6}", None, "#fff6c0", 3, 0.8)
    if blade == "bone":
        for k in range(6):
            y = TIP + 36 + k * 22
            s.ellipse(32, y, 6, 3, darken(dark, 0.15), opacity=0.6)
    if g == 27:   # starfall: stars in the night-blue blade
        for x, y, r in ((30, 50, 3), (35, 80, 2), (29, 110, 2.5), (34, 140, 2), (31, 30, 1.5), (33, 160, 1.5)):
            s.poly(star_points(x, y, r * 1.6, r * 0.6, 4), "#ffffff")
    if g == 30:   # worldsplitter: a rainbow sheen
        s.poly(outline, s.linear([(0, "#ff6a6a", 0.35), (0.25, "#ffd84a", 0.35), (0.5, "#6aff8a", 0.35),
                                  (0.75, "#6ac8ff", 0.35), (1, "#c86aff", 0.35)]))
    draw_guard(s, guard, gcol)
    # Grip with wraps, then the pommel.
    s.rect(27, BASE + 12, 10, 50, s.linear([(0, lighten(grip, 0.2)), (1, darken(grip, 0.3))], 0, 0, 1, 0),
           darken(grip, 0.5), 1, rx=2)
    for k in range(5):
        y = BASE + 18 + k * 9
        s.line([(27, y), (37, y + 4)], lighten(grip, 0.35), 2, 0.7)
    pom = lighten(gcol, 0.1)
    if guard in ("wings", "fang", "crescent"):
        s.poly([(32, BASE + 60), (40, BASE + 68), (32, BASE + 76), (24, BASE + 68)], pom, darken(gcol, 0.4), 1.5)
    else:
        s.circle(32, BASE + 68, 7, pom, darken(gcol, 0.4), 1.5)
    if gem:
        s.circle(32, BASE + 6, 5, s.radial([(0, lighten(gem, 0.7)), (0.6, gem), (1, darken(gem, 0.4))]),
                 darken(gem, 0.5), 1)
        s.circle(30.5, BASE + 4.5, 1.5, "#ffffff", opacity=0.8)
        s.circle(32, BASE + 68, 3, gem)
    return s


# --------------------------------------------------------------------------- enemies

E = 256


def eyes(s, cx, cy, gap, r, iris="#1a1a1a", white="#ffffff", angry=False, glow=None):
    for side in (-1, 1):
        x = cx + side * gap
        if glow:
            s.circle(x, cy, r * 2.2, s.radial([(0, glow, 0.8), (1, glow, 0)]))
            s.circle(x, cy, r, glow)
            s.circle(x, cy, r * 0.45, "#ffffff")
            continue
        s.circle(x, cy, r, white, darken(white, 0.5), 1.5)
        s.circle(x + side * r * 0.15, cy + r * 0.1, r * 0.55, iris)
        s.circle(x + side * r * 0.15 - r * 0.2, cy - r * 0.15, r * 0.18, "#ffffff")
        if angry:
            s.line([(x - side * r * 1.2, cy - r * 1.4), (x + side * r * 1.1, cy - r * 0.8)], "#1a1a1a", r * 0.45)


def body_fill(s, base, light=0.35, dark=0.35, radial=True):
    if radial:
        return s.radial([(0, lighten(base, light)), (0.7, base), (1, darken(base, dark))], 0.4, 0.35, 0.7)
    return s.linear([(0, lighten(base, light)), (1, darken(base, dark))])


def ground_shadow(s, w=80):
    s.ellipse(128, 236, w, 12, "#000000", opacity=0.18)


def slime(s, base, kind):
    ground_shadow(s, 86)
    d = "M30,228 C20,200 30,150 70,118 C92,98 104,70 128,66 C152,70 164,98 186,118 C226,150 236,200 226,228 Z"
    s.path(d, body_fill(s, base), darken(base, 0.5), 3, opacity=0.95)
    s.ellipse(92, 130, 22, 12, "#ffffff", opacity=0.5, rot=-30)
    s.circle(78, 150, 6, "#ffffff", opacity=0.6)
    if kind == "slime_purple":
        crystal(s, 128, 200, 50, 26, "#e8a8ff")
    eyes(s, 128, 170, 30, 14, angry=kind in ("slime_red", "slime_gold"))
    s.path("M108,198 Q128,214 148,198", None, darken(base, 0.6), 4)
    if kind == "slime_gold":
        s.poly([(92, 78), (96, 40), (112, 60), (128, 30), (144, 60), (160, 40), (164, 78)], "#ffd84a", "#a87a0a", 3)
        for x in (104, 128, 152):
            s.circle(x, 70, 5, "#ff3a5a")
    if kind == "slime_red":
        for x, y in ((70, 190), (180, 180), (150, 120)):
            s.circle(x, y, 6, "#ffd05a", opacity=0.8)


def bat(s, base, kind):
    ground_shadow(s, 50)
    wing = darken(base, 0.25)
    for side in (-1, 1):
        pts_ = [(128, 120), (128 + side * 40, 80), (128 + side * 80, 66), (128 + side * 118, 90),
                (128 + side * 104, 120), (128 + side * 90, 110), (128 + side * 80, 140), (128 + side * 64, 128),
                (128 + side * 50, 156)]
        s.poly(pts_, wing, darken(base, 0.55), 3)
        for k in (1, 2, 3):
            s.line([(128 + side * 30, 118), (128 + side * (40 + k * 24), 80 + k * 8)], darken(base, 0.5), 2, 0.6)
    s.ellipse(128, 132, 40, 44, body_fill(s, base), darken(base, 0.5), 3)
    s.poly([(100, 100), (96, 62), (118, 92)], base, darken(base, 0.5), 3)
    s.poly([(156, 100), (160, 62), (138, 92)], base, darken(base, 0.5), 3)
    eyes(s, 128, 124, 16, 9, glow="#ff4a4a" if kind == "bat_red" else ("#ffe84a" if kind == "bat_purple" else None))
    s.path("M112,148 Q128,158 144,148", None, "#2a1a1a", 3)
    if kind == "bat_red":
        s.poly([(116, 150), (120, 164), (124, 151)], "#ffffff")
        s.poly([(132, 151), (136, 164), (140, 150)], "#ffffff")


def mushroom(s, base, kind):
    ground_shadow(s, 60)
    s.path("M92,232 C88,200 96,160 104,140 L152,140 C160,160 168,200 164,232 Z", body_fill(s, "#f2e6cc", 0.2, 0.2),
           "#8a7a5a", 3)
    eyes(s, 128, 186, 16, 9)
    s.path("M116,208 Q128,216 140,208", None, "#5a3a2a", 3)
    cap = body_fill(s, base, 0.3, 0.3)
    s.path("M24,150 C24,80 80,40 128,40 C176,40 232,80 232,150 C200,160 56,160 24,150 Z", cap, darken(base, 0.5), 3)
    for x, y, r in ((80, 90, 14), (128, 66, 12), (176, 92, 16), (110, 120, 10), (156, 128, 9), (56, 130, 8), (204, 132, 8)):
        s.circle(x, y, r, "#fff4e8", opacity=0.9)
    if kind == "mushroom_purple":
        for x, y in ((60, 40), (200, 30), (40, 90), (220, 80)):
            s.circle(x, y, 5, "#d8a8ff", opacity=0.7)
        eyes(s, 128, 186, 16, 9, angry=True)


def goblin(s, base, kind):
    ground_shadow(s, 64)
    skin = base
    tunic = {"goblin_green": "#7a5a2a", "goblin_red": "#3a3a4a", "goblin_chief": "#8a1a1a"}[kind]
    s.path("M80,232 L92,160 L164,160 L176,232 Z", body_fill(s, tunic, 0.2, 0.3, False), darken(tunic, 0.5), 3)
    s.rect(88, 196, 80, 10, "#3a2a1a")
    for side in (-1, 1):
        s.ellipse(128 + side * 50, 190, 14, 30, skin, darken(skin, 0.5), 3, rot=side * 20)
    # club
    s.path("M186,214 L214,120 Q222,100 236,112 Q242,128 224,140 L200,218 Z", "#8a5a2a", "#4a2a10", 3)
    for side in (-1, 1):
        s.poly([(128 + side * 40, 104), (128 + side * 100, 80), (128 + side * 52, 130)], skin, darken(skin, 0.5), 3)
    s.ellipse(128, 112, 48, 52, body_fill(s, skin), darken(skin, 0.5), 3)
    eyes(s, 128, 104, 20, 11, iris="#c81a1a" if kind != "goblin_green" else "#1a1a1a", white="#fff8a0", angry=True)
    s.ellipse(128, 128, 10, 8, darken(skin, 0.2))
    s.path("M106,144 Q128,156 150,144", None, "#2a1a1a", 3)
    s.poly([(114, 146), (118, 156), (122, 147)], "#ffffff")
    s.poly([(134, 147), (138, 156), (142, 146)], "#ffffff")
    if kind == "goblin_chief":
        s.path("M78,88 C80,50 176,50 178,88 Z", "#9aa0a8", "#4a4e56", 3)
        s.poly([(84, 74), (56, 30), (96, 64)], "#f4ecd8", "#8a7a5a", 2)
        s.poly([(172, 74), (200, 30), (160, 64)], "#f4ecd8", "#8a7a5a", 2)
        s.circle(128, 66, 7, "#ff3a3a")
    if kind == "goblin_red":
        s.path("M80,96 Q128,70 176,96 L176,86 Q128,58 80,86 Z", "#c81a1a")


def wolf(s, base, kind):
    ground_shadow(s, 80)
    fur = body_fill(s, base, 0.3, 0.35)
    s.path("M60,232 C50,190 70,150 128,146 C186,150 206,190 196,232 Z", fur, darken(base, 0.5), 3)
    s.path("M96,232 L100,210 M156,232 L152,210", None, darken(base, 0.5), 3)
    for side in (-1, 1):
        s.poly([(128 + side * 22, 80), (128 + side * 58, 26), (128 + side * 64, 96)], base, darken(base, 0.5), 3)
        s.poly([(128 + side * 34, 80), (128 + side * 54, 44), (128 + side * 56, 88)], "#f0b8b0", opacity=0.8)
    s.path("M66,110 C66,70 190,70 190,110 C190,150 160,180 128,190 C96,180 66,150 66,110 Z", fur, darken(base, 0.5), 3)
    s.path("M100,140 C104,120 152,120 156,140 C150,176 106,176 100,140 Z", lighten(base, 0.45))
    s.ellipse(128, 138, 12, 8, "#1a1a1a")
    glow = {"wolf_black": "#ff3a3a", "wolf_white": "#6ad8ff"}.get(kind)
    eyes(s, 128, 108, 26, 9, iris="#c8a01a", white="#fff8d0", angry=True, glow=glow)
    s.path("M112,164 Q128,172 144,164", None, "#2a1a1a", 3)
    s.poly([(116, 165), (119, 176), (122, 166)], "#ffffff")
    s.poly([(134, 166), (137, 176), (140, 165)], "#ffffff")


def spider(s, base, kind):
    ground_shadow(s, 96)
    leg = darken(base, 0.3)
    for side in (-1, 1):
        for k in range(4):
            y = 130 + k * 18
            kx = 128 + side * (60 + k * 6)
            s.line([(128 + side * 30, y), (kx, y - 50 + k * 10), (128 + side * (110 - k * 4), 220 - k * 4)], leg, 9)
    s.ellipse(128, 170, 62, 54, body_fill(s, base), darken(base, 0.6), 3)
    mark = {"spider_red": "#ffd05a", "spider_black": "#c81a1a", "spider_green": "#d8ff5a"}[kind]
    s.poly([(128, 150), (140, 170), (128, 196), (116, 170)], mark)
    s.ellipse(128, 112, 40, 32, body_fill(s, lighten(base, 0.1)), darken(base, 0.6), 3)
    for x, y, r in ((112, 104, 8), (144, 104, 8), (100, 90, 5), (156, 90, 5), (120, 88, 4), (136, 88, 4)):
        s.circle(x, y, r, "#ff3a3a" if kind != "spider_green" else "#d8ff5a")
        s.circle(x - r * 0.3, y - r * 0.3, r * 0.3, "#ffffff")
    s.path("M116,132 L112,146 M140,132 L144,146", None, "#f4ecd8", 4)


def skeleton(s, base, kind):
    ground_shadow(s, 60)
    bone, line = base, darken(base, 0.55)
    if kind == "skeleton_mage":
        s.path("M70,232 C76,170 90,130 128,120 C166,130 180,170 186,232 Z", s.linear([(0, "#5a2a8a"), (1, "#2a1040")]),
               "#1a0a2a", 3)
        s.line([(200, 232), (206, 70)], "#6a4a2a", 7)
        s.circle(206, 62, 14, s.radial([(0, "#ffffff"), (0.4, "#8ad8ff"), (1, "#3a6aff", 0)]))
        s.circle(206, 62, 26, "#8ad8ff", opacity=0.25)
    else:
        for y in (150, 166, 182):
            s.path(f"M100,{y} Q128,{y + 10} 156,{y}", None, bone, 7)
        s.line([(128, 140), (128, 200)], bone, 8)
        s.ellipse(128, 206, 26, 10, bone, line, 2)
        for side in (-1, 1):
            s.line([(128 + side * 28, 144), (128 + side * 50, 180), (128 + side * 46, 214)], bone, 8)
            s.line([(128 + side * 16, 212), (128 + side * 22, 236)], bone, 9)
    if kind == "skeleton_warrior":
        s.path("M40,150 L96,150 L92,200 Q68,226 44,200 Z", "#8a3a2a", "#4a1a10", 3)
        s.circle(68, 176, 9, "#e8c060")
        s.line([(186, 220), (214, 96)], "#c8d0d8", 8)
        s.line([(176, 196), (204, 202)], "#6a4a2a", 7)
    s.path("M88,96 C88,50 168,50 168,96 C168,118 156,126 152,140 L104,140 C100,126 88,118 88,96 Z",
           body_fill(s, bone, 0.2, 0.25), line, 3)
    for side in (-1, 1):
        s.ellipse(128 + side * 18, 96, 13, 15, "#1a1a1a")
        s.circle(128 + side * 18, 98, 4, "#ff5a3a" if kind != "skeleton_white" else "#8ad8ff")
    s.poly([(128, 108), (122, 122), (134, 122)], "#2a2a2a")
    for k in range(5):
        s.line([(110 + k * 9, 130), (110 + k * 9, 140)], line, 2)
    if kind == "skeleton_mage":
        s.path("M80,110 C74,50 100,28 128,26 C156,28 182,50 176,110 C170,80 150,64 128,64 C106,64 86,80 80,110 Z",
               "#4a1a7a", "#1a0a2a", 3)


def ghost(s, base, kind):
    d = ("M64,120 C64,60 96,36 128,36 C160,36 192,60 192,120 L192,210 Q180,232 168,210 Q156,232 144,210 "
         "Q132,232 120,210 Q108,232 96,210 Q84,232 72,210 Q64,220 64,200 Z")
    s.ellipse(128, 130, 96, 110, s.radial([(0, base, 0.4), (1, base, 0)]))
    s.path(d, s.linear([(0, lighten(base, 0.5)), (1, base, 0.6)]), darken(base, 0.2), 3, opacity=0.9)
    for side in (-1, 1):
        s.path(f"M{128 + side * 60},130 Q{128 + side * 96},140 {128 + side * 100},110", None, lighten(base, 0.3), 12, 0.85)
    for side in (-1, 1):
        s.ellipse(128 + side * 22, 106, 12, 18, "#1a1a2a")
    s.ellipse(128, 150, 14, 18, "#1a1a2a")
    if kind == "ghost_purple":
        s.poly([(96, 82), (118, 92), (96, 96)], "#1a1a2a")
        s.poly([(160, 82), (138, 92), (160, 96)], "#1a1a2a")
        for x, y in ((50, 60), (206, 70), (40, 170), (216, 160)):
            s.circle(x, y, 8, "#c87aff", opacity=0.7)
    if kind == "ghost_blue":
        for x, y in ((60, 80), (200, 60), (210, 180), (46, 190)):
            s.poly(star_points(x, y, 10, 3, 6), "#e8faff", opacity=0.8)


def golem(s, base, kind):
    ground_shadow(s, 96)
    glow = {"golem_stone": "#5ad8ff", "golem_moss": "#aaff5a", "golem_ice": "#ffffff",
            "golem_lava": "#ffb02a", "golem_crystal": "#ff8aff"}[kind]
    rock = s.linear([(0, lighten(base, 0.25)), (1, darken(base, 0.35))])
    edge = darken(base, 0.55)
    s.poly([(96, 232), (100, 190), (122, 190), (120, 232)], rock, edge, 3)
    s.poly([(136, 232), (134, 190), (156, 190), (160, 232)], rock, edge, 3)
    s.poly([(60, 100), (196, 100), (210, 150), (186, 200), (70, 200), (46, 150)], rock, edge, 3)
    for side in (-1, 1):
        s.poly([(128 + side * 70, 104), (128 + side * 112, 120), (128 + side * 118, 190), (128 + side * 90, 210),
                (128 + side * 74, 160)], rock, edge, 3)
    s.poly([(92, 48), (164, 48), (176, 80), (160, 104), (96, 104), (80, 80)], rock, edge, 3)
    eyes(s, 128, 76, 22, 7, glow=glow)
    s.circle(128, 146, 18, s.radial([(0, "#ffffff"), (0.4, glow), (1, glow, 0)]))
    s.path("M78,120 L96,150 L86,176 M170,124 L158,152 L176,180", None, glow if kind == "golem_lava" else edge, 3, 0.8)
    if kind == "golem_moss":
        for x, y, r in ((80, 102, 20), (176, 102, 18), (110, 48, 16), (150, 50, 14), (200, 118, 12)):
            s.ellipse(x, y, r, r * 0.6, "#5aa03a")
        s.circle(104, 44, 5, "#ff8ab0")
    if kind == "golem_ice":
        for x, y in ((70, 110), (186, 110), (128, 46)):
            s.poly([(x - 10, y), (x, y - 26), (x + 10, y)], "#ffffff", opacity=0.8)
    if kind == "golem_crystal":
        crystal(s, 86, 104, 44, 20, "#ff8aff", -20)
        crystal(s, 170, 104, 50, 22, "#8ad8ff", 18)
        crystal(s, 128, 52, 34, 16, "#ffffff")


def imp(s, base, kind):
    ground_shadow(s, 52)
    wing = darken(base, 0.4)
    for side in (-1, 1):
        s.poly([(128 + side * 30, 130), (128 + side * 100, 80), (128 + side * 90, 120), (128 + side * 104, 140),
                (128 + side * 70, 150)], wing, darken(base, 0.6), 3)
    s.path("M160,200 Q210,210 200,160 L212,150 L196,146", None, darken(base, 0.2), 6)
    s.ellipse(128, 180, 34, 40, body_fill(s, base), darken(base, 0.5), 3)
    s.line([(112, 214), (108, 236)], base, 10)
    s.line([(144, 214), (148, 236)], base, 10)
    s.circle(128, 118, 40, body_fill(s, base), darken(base, 0.5), 3)
    for side in (-1, 1):
        s.path(f"M{128 + side * 22},86 Q{128 + side * 34},56 {128 + side * 50},50 Q{128 + side * 40},72 {128 + side * 36},90 Z",
               "#f4ecd8" if kind != "imp_black" else "#8a3aff", "#5a4a3a", 2)
    glow = {"imp_red": None, "imp_blue": None, "imp_black": "#ff3aff"}[kind]
    eyes(s, 128, 114, 15, 9, iris="#1a1a1a", white="#ffe84a", angry=True, glow=glow)
    s.path("M110,134 Q128,146 146,134", None, "#2a0a0a", 3)
    s.line([(74, 236), (74, 120)], "#4a3a2a", 5)
    s.poly([(62, 126), (66, 100), (70, 120), (74, 96), (78, 120), (82, 100), (86, 126)], "#c8c8d0", "#5a5a66", 2)


def yeti(s, base, kind):
    ground_shadow(s, 96)
    pts_ = []
    for k in range(28):
        a = math.radians(k * 360 / 28)
        r = (96 if k % 2 == 0 else 84)
        pts_.append((128 + r * math.cos(a) * 0.9, 140 + r * math.sin(a)))
    s.poly(pts_, body_fill(s, base, 0.2, 0.3), darken(base, 0.4), 3)
    face = "#8ab0d8" if kind == "yeti_blue" else "#b8a8c8"
    s.path("M92,110 C92,80 164,80 164,110 C164,150 92,150 92,110 Z", face, darken(face, 0.4), 3)
    eyes(s, 128, 106, 16, 8, iris="#1a2a5a")
    s.path("M108,128 Q128,142 148,128", None, "#2a1a2a", 4)
    s.poly([(114, 130), (118, 140), (122, 132)], "#ffffff")
    s.poly([(134, 132), (138, 140), (142, 130)], "#ffffff")
    for side in (-1, 1):
        s.ellipse(128 + side * 80, 190, 20, 26, face, darken(face, 0.4), 3)
    if kind == "yeti_blue":
        for side in (-1, 1):
            s.path(f"M{128 + side * 34},70 Q{128 + side * 60},40 {128 + side * 52},14", None, "#e8e0c8", 10)


def dragon(s, base, kind):
    ground_shadow(s, 104)
    belly = {"dragon_green": "#f0e08a", "dragon_blue": "#e8faff", "dragon_red": "#ffd08a",
             "dragon_black": "#8a3aff", "dragon_gold": "#fff8d0"}[kind]
    wing = darken(base, 0.3)
    edge = darken(base, 0.6)
    for side in (-1, 1):
        s.poly([(128 + side * 30, 120), (128 + side * 70, 40), (128 + side * 124, 30), (128 + side * 110, 70),
                (128 + side * 122, 100), (128 + side * 98, 110), (128 + side * 106, 150), (128 + side * 60, 150)],
               wing, edge, 3)
        for tip in ((70, 40), (124, 30), (122, 100), (106, 150)):
            s.line([(128 + side * 36, 124), (128 + side * tip[0], tip[1])], edge, 2, 0.5)
    s.path("M188,220 Q236,216 236,170 Q244,196 226,226 Q204,240 176,232 Z", base, edge, 3)
    s.path("M76,236 C60,190 80,130 128,126 C176,130 196,190 180,236 Z", body_fill(s, base), edge, 3)
    s.path("M104,236 C100,200 108,160 128,150 C148,160 156,200 152,236 Z", belly)
    for y in (172, 192, 212):
        s.line([(110, y), (146, y)], darken(belly, 0.25), 2)
    for side in (-1, 1):
        s.path(f"M{128 + side * 26},70 Q{128 + side * 40},40 {128 + side * 54},26 Q{128 + side * 46},54 {128 + side * 40},80 Z",
               "#f4ecd8" if kind != "dragon_gold" else "#ffffff", "#6a5a3a", 2)
    s.path("M84,100 C84,60 172,60 172,100 C172,118 164,130 158,140 L98,140 C92,130 84,118 84,100 Z",
           body_fill(s, base), edge, 3)
    s.path("M100,120 C100,150 156,150 156,120 Z", lighten(base, 0.25), edge, 2)
    s.circle(116, 130, 3, "#1a1a1a")
    s.circle(140, 130, 3, "#1a1a1a")
    glow = {"dragon_black": "#ff3aff", "dragon_red": "#ffd05a"}.get(kind)
    eyes(s, 128, 92, 22, 9, iris="#1a1a1a", white="#ffe84a", angry=True, glow=glow)
    for k in range(4):
        s.poly([(110 + k * 12, 60 - (k % 2) * 4), (116 + k * 12, 46 - (k % 2) * 6), (122 + k * 12, 62)], wing)
    if kind == "dragon_red":
        s.path("M118,150 Q100,180 116,210 Q120,186 128,178 Q136,186 140,210 Q156,180 138,150 Z", "#ffb02a", opacity=0.85)
    if kind == "dragon_gold":
        s.poly([(104, 62), (108, 36), (118, 52), (128, 30), (138, 52), (148, 36), (152, 62)], "#ffd84a", "#a87a0a", 2)


def dummy(s, base, kind):
    ground_shadow(s, 70)
    s.rect(120, 150, 16, 86, s.linear([(0, "#b07a3a"), (1, "#6a4420")], 0, 0, 1, 0), "#4a2a10", 2)
    s.rect(90, 224, 76, 12, "#6a4420", "#4a2a10", 2, rx=4)
    s.rect(40, 118, 176, 18, s.linear([(0, "#b07a3a"), (1, "#6a4420")]), "#4a2a10", 2, rx=6)
    s.path("M84,110 C80,150 86,190 128,200 C170,190 176,150 172,110 Z", body_fill(s, "#d8b46a", 0.2, 0.2), "#8a6a2a", 3)
    for r, c in ((40, "#ffffff"), (30, "#d82a2a"), (20, "#ffffff"), (10, "#d82a2a")):
        s.circle(128, 152, r, c)
    for x in (40, 216):
        for k in range(4):
            s.line([(x, 127), (x + (-1 if x < 128 else 1) * (10 + k * 3), 118 + k * 8)], "#e8c87a", 3)
    s.circle(128, 72, 40, body_fill(s, "#e8d0a0", 0.2, 0.2), "#8a6a2a", 3)
    s.line([(96, 56), (160, 56)], "#8a6a2a", 2, 0.6)
    s.line([(110, 70), (120, 78)], "#2a1a0a", 4)
    s.line([(120, 70), (110, 78)], "#2a1a0a", 4)
    s.line([(136, 70), (146, 78)], "#2a1a0a", 4)
    s.line([(146, 70), (136, 78)], "#2a1a0a", 4)
    s.path("M112,94 Q128,100 144,94", None, "#2a1a0a", 3)
    s.path("M92,46 C100,24 156,24 164,46 Z", "#8a3a2a", "#4a1a10", 2)


ENEMY_STYLE = {
    "slime_green": (slime, "#6ad84a"), "slime_blue": (slime, "#4aa8ff"), "slime_red": (slime, "#ff5a2a"),
    "slime_purple": (slime, "#a85aff"), "slime_gold": (slime, "#ffc82a"),
    "bat_brown": (bat, "#8a6a4a"), "bat_purple": (bat, "#6a3a9a"), "bat_red": (bat, "#a8202a"),
    "mushroom_red": (mushroom, "#e83a2a"), "mushroom_blue": (mushroom, "#3a7aff"), "mushroom_purple": (mushroom, "#9a3ad8"),
    "goblin_green": (goblin, "#7ac84a"), "goblin_red": (goblin, "#c8a04a"), "goblin_chief": (goblin, "#5aa03a"),
    "wolf_grey": (wolf, "#8a8a96"), "wolf_white": (wolf, "#e8eef8"), "wolf_black": (wolf, "#3a3444"),
    "spider_black": (spider, "#3a3440"), "spider_red": (spider, "#b82a1a"), "spider_green": (spider, "#3a6a2a"),
    "skeleton_white": (skeleton, "#f4eedc"), "skeleton_warrior": (skeleton, "#e8dcc0"), "skeleton_mage": (skeleton, "#e0e0d0"),
    "ghost_white": (ghost, "#e8eef8"), "ghost_blue": (ghost, "#8ad0ff"), "ghost_purple": (ghost, "#b87aff"),
    "golem_stone": (golem, "#9a948a"), "golem_moss": (golem, "#7a8a6a"), "golem_ice": (golem, "#a8d8f0"),
    "golem_lava": (golem, "#4a2a24"), "golem_crystal": (golem, "#6a6aa8"),
    "imp_red": (imp, "#e8402a"), "imp_blue": (imp, "#3a8ae8"), "imp_black": (imp, "#3a2a4a"),
    "yeti_white": (yeti, "#f4f8ff"), "yeti_blue": (yeti, "#c8e0ff"),
    "dragon_green": (dragon, "#4a9a3a"), "dragon_blue": (dragon, "#4a8ad8"), "dragon_red": (dragon, "#c82a1a"),
    "dragon_black": (dragon, "#2a2430"), "dragon_gold": (dragon, "#e8b82a"),
    "dummy": (dummy, "#d8b46a"),
}


def draw_enemy(kind):
    s = Svg(E, E)
    fn, base = ENEMY_STYLE[kind]
    fn(s, base, kind)
    return s


# --------------------------------------------------------------------------- ui, items, effects

def coin(size=64):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c * 0.94, s.linear([(0, "#fff2a0"), (0.5, "#ffc82a"), (1, "#c8860a")]), "#8a5a0a", size * 0.04)
    s.circle(c, c, c * 0.7, s.linear([(0, "#e8a81a"), (1, "#ffe27a")]), "#b8800a", size * 0.03)
    s.poly(star_points(c, c, c * 0.45, c * 0.2, 5), "#fff2a0", "#b8800a", size * 0.02)
    s.ellipse(c * 0.7, c * 0.6, c * 0.22, c * 0.12, "#ffffff", opacity=0.6, rot=-35)
    return s


def ruby(size=64):
    s = Svg(size, size)
    k = size / 64
    outer = [(16, 8), (48, 8), (60, 24), (32, 58), (4, 24)]
    s.poly([(x * k, y * k) for x, y in outer], s.linear([(0, "#ff8a9a"), (1, "#a8001e")]), "#6a0012", 2 * k)
    for face, col in (([(16, 8), (24, 24), (4, 24)], "#ff5a6e"), ([(16, 8), (48, 8), (40, 24), (24, 24)], "#ffb0ba"),
                      ([(48, 8), (60, 24), (40, 24)], "#e8203a"), ([(4, 24), (24, 24), (32, 58)], "#d8102e"),
                      ([(24, 24), (40, 24), (32, 58)], "#ff3a52"), ([(40, 24), (60, 24), (32, 58)], "#a8001e")):
        s.poly([(x * k, y * k) for x, y in face], col, "#6a0012", 1 * k)
    s.poly([(20 * k, 11 * k), (30 * k, 11 * k), (24 * k, 20 * k)], "#ffffff", opacity=0.7)
    return s


def chest(gem):
    s = Svg(128, 128)
    wood = s.linear([(0, "#b06a2a"), (1, "#6a3a14")])
    trim = s.linear([(0, "#fff2a0"), (1, "#c8860a")])
    s.ellipse(64, 116, 52, 8, "#000000", opacity=0.2)
    s.rect(14, 56, 100, 58, wood, "#3a1e08", 3, rx=6)
    s.path("M14,60 L14,44 Q14,16 64,16 Q114,16 114,44 L114,60 Z", wood, "#3a1e08", 3)
    for x in (26, 94):
        s.rect(x, 18, 10, 96, trim, "#8a5a0a", 2)
    s.rect(12, 54, 104, 10, trim, "#8a5a0a", 2)
    s.rect(52, 50, 24, 28, trim, "#8a5a0a", 2, rx=4)
    s.circle(64, 64, 5, "#3a1e08")
    if gem == "gold":
        for x, y in ((40, 40), (64, 30), (88, 40)):
            s.circle(x, y, 9, "#ffd84a", "#a8760a", 2)
        s.circle(64, 64, 9, s.radial([(0, "#fff8c0"), (1, "#ffc82a")]), "#a8760a", 2)
    else:
        s.poly([(56, 56), (72, 56), (76, 62), (64, 74), (52, 62)], s.linear([(0, "#ffb0ba"), (1, "#c8102e")]), "#6a0012", 2)
        for x in (40, 88):
            s.poly([(x - 6, 34), (x + 6, 34), (x + 9, 39), (x, 48), (x - 9, 39)], "#ff3a52", "#6a0012", 1.5)
    s.ellipse(40, 28, 14, 5, "#ffffff", opacity=0.3, rot=-10)
    return s


def trail(colors, wide=1.0):
    # A crescent swoosh: a tight outer arc and a flat inner arc between the same two ends.
    s = Svg(256, 256)
    inner = 400 / wide
    d = f"M24,236 A170,170 0 0 1 236,24 A{f(inner)},{f(inner)} 0 0 0 24,236 Z"
    s.path(d, s.linear([(0, colors[0], 0), (0.35, colors[0], 0.45), (0.75, colors[1], 0.85), (1, "#ffffff", 0.95)],
                       0, 1, 1, 0))
    s.path("M40,214 A160,160 0 0 1 214,40", None, "#ffffff", 5, 0.5)
    return s


def burst(core, ray, big):
    s = Svg(128, 128)
    n = 10 if big else 8
    s.circle(64, 64, 60 if big else 44, s.radial([(0, ray, 0.7), (1, ray, 0)]))
    s.poly(star_points(64, 64, 60 if big else 44, 16 if big else 12, n), ray, opacity=0.9)
    s.poly(star_points(64, 64, 36 if big else 26, 12, n, rot=-90 + 180 / n), core)
    s.circle(64, 64, 12, "#ffffff")
    return s


def icon_hammer():
    s = Svg(64, 64)
    s.line([(18, 54), (40, 24)], "#8a5a2a", 7)
    s.poly([(28, 8), (52, 26), (46, 34), (22, 16)], s.linear([(0, "#e0e4ea"), (1, "#7a808a")]), "#3a3e46", 2)
    return s


def icon_armory():
    s = Svg(64, 64)
    s.path("M10,10 L54,10 L52,38 Q46,54 32,60 Q18,54 12,38 Z", s.linear([(0, "#6a9ae8"), (1, "#2a4a9a")]), "#1a2a5a", 2)
    s.line([(32, 14), (32, 50)], "#ffffff", 5)
    s.line([(22, 22), (42, 22)], "#ffd84a", 5)
    return s


def icon_shop():
    s = Svg(64, 64)
    s.path("M22,22 Q22,8 32,8 Q42,8 42,22", None, "#6a3a14", 4)
    s.path("M10,20 L54,20 L50,58 L14,58 Z", s.linear([(0, "#ffb04a"), (1, "#c8600a")]), "#6a3a14", 2)
    s.poly(star_points(32, 40, 10, 4, 5), "#fff2a0")
    return s


def icon_dungeon():
    s = Svg(64, 64)
    s.path("M8,58 L8,26 Q8,6 32,6 Q56,6 56,26 L56,58 Z", s.linear([(0, "#9a948a"), (1, "#4a463f")]), "#2a2620", 2)
    s.path("M18,58 L18,30 Q18,16 32,16 Q46,16 46,30 L46,58 Z", "#1a1420")
    for x in (24, 32, 40):
        s.line([(x, 20), (x, 58)], "#6a6a74", 3)
    return s


def icon_book():
    s = Svg(64, 64)
    s.rect(10, 8, 44, 50, s.linear([(0, "#c83a3a"), (1, "#7a1a1a")]), "#3a0a0a", 2, rx=4)
    s.rect(14, 12, 6, 42, "#5a0a0a")
    s.poly(star_points(36, 32, 12, 5, 5), "#ffd84a")
    return s


def icon_statistics():
    # The statistics tab: three bars on a base line and the trend over them.
    s = Svg(64, 64)
    s.line([(8, 56), (56, 56)], "#b8bcc8", 3)
    for x, top, c in ((12, 38, "#5ab86a"), (27, 26, "#4a9ae8"), (42, 14, "#ffb04a")):
        s.rect(x, top, 11, 54 - top, s.linear([(0, lighten(c, 0.25)), (1, darken(c, 0.3))]), darken(c, 0.5), 1.5, rx=2)
    s.line([(14, 30), (30, 20), (46, 8)], "#ffffff", 3)
    return s


def icon_gear():
    s = Svg(64, 64)
    pts_ = []
    for k in range(16):
        a = math.radians(k * 22.5)
        r = 28 if k % 2 == 0 else 22
        pts_.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    s.poly(pts_, s.linear([(0, "#d8dce4"), (1, "#7a808a")]), "#3a3e46", 2)
    s.circle(32, 32, 9, "#3a3e46")
    return s


def icon_fix():
    s = Svg(64, 64)
    s.line([(14, 50), (42, 22)], "#8a90a0", 9)
    s.path("M36,10 A14,14 0 1 0 54,28 L46,28 L40,22 L40,14 Z", s.linear([(0, "#e0e4ea"), (1, "#7a808a")]), "#3a3e46", 2)
    return s


# Icons of the screens: the forge and shop rows (64 x 64, like the tabs), the marks of the book's
# grid, the buy button's free and timer icons, the close button, the notice dot and the switch.

def badge(s, color, r=30):
    """The round plate most row icons stand on."""
    s.circle(32, 32, r, s.radial([(0, lighten(color, 0.35)), (1, darken(color, 0.25))], 0.4, 0.35, 0.7),
             darken(color, 0.55), 2)


def icon_forge_critical():
    s = Svg(64, 64)
    badge(s, "#c8283a")
    s.poly(star_points(32, 32, 22, 9, 4, rot=-90), "#fff2a0", "#8a1020", 2)
    s.poly(star_points(32, 32, 12, 5, 4, rot=-45), "#ffffff", opacity=0.85)
    return s


def icon_forge_touch_damage():
    s = Svg(64, 64)
    badge(s, "#d87a1a")
    # A pointing finger's tap with its ripple.
    s.circle(32, 22, 13, None, "#fff2a0", 3, 0.8)
    s.path("M27,22 Q27,16 32,16 Q37,16 37,22 L37,36 L44,36 Q50,37 50,44 L48,56 L22,56 L18,44 Q17,38 22,38 L27,41 Z",
           s.linear([(0, "#ffe8c8"), (1, "#e8b088")]), "#6a3a14", 2)
    return s


def icon_forge_extra_gold():
    s = Svg(64, 64)
    badge(s, "#3a8a3a")
    for x, y in ((22, 42), (42, 42), (32, 28)):
        s.circle(x, y, 12, s.linear([(0, "#fff2a0"), (0.5, "#ffc82a"), (1, "#c8860a")]), "#8a5a0a", 2)
        s.circle(x, y, 6, None, "#b8800a", 1.5)
    s.rect(44, 8, 6, 18, "#ffffff", rx=2)
    s.rect(38, 14, 18, 6, "#ffffff", rx=2)
    return s


def icon_forge_axe_grade():
    s = Svg(64, 64)
    badge(s, "#5a4ac8")
    s.line([(20, 54), (44, 14)], "#8a5a2a", 6)
    s.path("M36,10 Q52,6 56,22 Q48,28 40,26 Z", s.linear([(0, "#e0e4ea"), (1, "#7a808a")]), "#3a3e46", 2)
    s.poly([(12, 30), (20, 18), (28, 30)], "#ffd84a", "#8a5a0a", 1.5)
    s.line([(20, 30), (20, 42)], "#ffd84a", 4)
    return s


def icon_forge_fast_attack():
    s = Svg(64, 64)
    badge(s, "#2a7ac8")
    s.line([(16, 50), (44, 16)], "#e0e8f4", 6)
    s.line([(40, 24), (50, 30)], "#ffd84a", 5)
    for y, w in ((24, 10), (34, 14), (44, 10)):
        s.line([(10, y), (10 + w, y)], "#ffffff", 3, 0.7)
    return s


def icon_forge_monster_inc():
    s = Svg(64, 64)
    badge(s, "#4aa84a")
    for cx, cy, r in ((22, 40, 11), (42, 40, 11), (32, 26, 12)):
        s.path(f"M{cx - r},{cy + r * 0.6} Q{cx - r},{cy - r} {cx},{cy - r} Q{cx + r},{cy - r} {cx + r},{cy + r * 0.6} Z",
               s.linear([(0, "#b8f08a"), (1, "#3a8a2a")]), "#1a4a12", 2)
        s.circle(cx - r * 0.35, cy - r * 0.1, r * 0.16, "#1a1a1a")
        s.circle(cx + r * 0.35, cy - r * 0.1, r * 0.16, "#1a1a1a")
    return s


def icon_forge_fast_fix():
    s = Svg(64, 64)
    badge(s, "#7a808a")
    s.line([(14, 50), (40, 24)], "#3a3e46", 8)
    s.path("M34,12 A13,13 0 1 0 52,30 L45,30 L40,25 L40,17 Z", s.linear([(0, "#ffffff"), (1, "#a8aeb8")]), "#3a3e46", 2)
    s.poly([(48, 40), (56, 40), (50, 50), (56, 50), (44, 62), (47, 52), (42, 52)], "#ffd84a", "#8a5a0a", 1)
    return s


def icon_forge_spawn_axe():
    s = Svg(64, 64)
    badge(s, "#a84ac8")
    s.circle(32, 32, 20, None, "#ffd8ff", 2, 0.6)
    s.line([(22, 50), (40, 18)], "#8a5a2a", 5)
    s.path("M34,14 Q48,10 52,24 Q44,28 38,26 Z", s.linear([(0, "#e0e4ea"), (1, "#7a808a")]), "#3a3e46", 2)
    s.poly(star_points(16, 18, 6, 2.5, 4), "#ffffff")
    s.poly(star_points(50, 46, 5, 2, 4), "#ffffff")
    return s


def icon_hourglass(s, x, y, k=1.0, sand="#ffd84a"):
    s.poly([(x - 10 * k, y - 14 * k), (x + 10 * k, y - 14 * k), (x, y), (x + 10 * k, y + 14 * k),
            (x - 10 * k, y + 14 * k), (x, y)], "#ffffff", "#3a3e46", 2 * k)
    s.poly([(x - 6 * k, y + 11 * k), (x + 6 * k, y + 11 * k), (x, y + 4 * k)], sand)
    s.rect(x - 13 * k, y - 17 * k, 26 * k, 4 * k, "#8a5a2a", rx=1.5 * k)
    s.rect(x - 13 * k, y + 13 * k, 26 * k, 4 * k, "#8a5a2a", rx=1.5 * k)


def icon_shop_press_attack():
    s = Svg(64, 64)
    badge(s, "#c84a2a")
    for r, op in ((24, 0.35), (17, 0.6)):
        s.circle(32, 30, r, None, "#fff2a0", 3, op)
    s.circle(32, 30, 8, "#ffffff", "#8a2a10", 2)
    s.line([(32, 40), (32, 56)], "#ffffff", 5)
    return s


def boost_arrow(s):
    s.poly([(44, 8), (56, 22), (49, 22), (49, 34), (39, 34), (39, 22), (32, 22)], "#7aff6a", "#1a5a12", 2)


def icon_shop_gold_boost():
    s = Svg(64, 64)
    badge(s, "#c8900a")
    s.circle(26, 38, 17, s.linear([(0, "#fff2a0"), (0.5, "#ffc82a"), (1, "#c8860a")]), "#8a5a0a", 2)
    s.poly(star_points(26, 38, 9, 4, 5), "#fff2a0", "#b8800a", 1)
    boost_arrow(s)
    return s


def icon_shop_exp_boost():
    s = Svg(64, 64)
    badge(s, "#2a8a7a")
    s.poly(star_points(26, 38, 18, 8, 5), s.linear([(0, "#d8fff0"), (1, "#3ad8a8")]), "#0a4a3a", 2)
    boost_arrow(s)
    return s


def icon_shop_gem_up():
    s = Svg(64, 64)
    badge(s, "#8a1a3a")
    k = 0.7
    outer = [(16, 8), (48, 8), (60, 24), (32, 58), (4, 24)]
    s.poly([(x * k + 10, y * k + 12) for x, y in outer], s.linear([(0, "#ff8a9a"), (1, "#a8001e")]), "#4a0010", 2)
    s.poly([(x * k + 10, y * k + 12) for x, y in ((16, 8), (48, 8), (40, 24), (24, 24))], "#ffb0ba")
    s.rect(36, 34, 22, 22, "#ffffff", "#4a0010", 2, rx=5)
    s.line([(47, 39), (47, 51)], "#c8102e", 4)
    s.line([(41, 45), (53, 45)], "#c8102e", 4)
    return s


def icon_shop_ticket_refill():
    s = Svg(64, 64)
    badge(s, "#5a4a9a")
    s.path("M10,20 L54,20 L54,28 Q48,32 54,36 L54,44 L10,44 L10,36 Q16,32 10,28 Z",
           s.linear([(0, "#fff2c8"), (1, "#e8c87a")]), "#5a3a0a", 2)
    s.line([(24, 22), (24, 42)], "#c8a05a", 2)
    s.path("M34,32 A8,8 0 1 1 42,40", None, "#3a7a2a", 3)
    s.poly([(40, 36), (46, 40), (40, 44)], "#3a7a2a")
    return s


def icon_shop_rebirth():
    s = Svg(64, 64)
    badge(s, "#3a5ac8")
    s.path("M32,12 A20,20 0 1 1 13,38", None, "#ffffff", 5)
    s.poly([(6, 32), (20, 32), (13, 44)], "#ffffff")
    s.poly(star_points(32, 32, 9, 4, 5), "#ffd84a", "#8a5a0a", 1)
    return s


def coin_pile(s, coins):
    for x, y, r in coins:
        s.circle(x, y, r, s.linear([(0, "#fff2a0"), (0.5, "#ffc82a"), (1, "#c8860a")]), "#8a5a0a", 1.5)
        s.circle(x, y, r * 0.55, None, "#b8800a", 1)


def icon_shop_gold1():
    s = Svg(64, 64)
    s.ellipse(32, 56, 22, 5, "#000000", opacity=0.25)
    s.path("M20,18 Q32,24 44,18 L40,26 Q58,36 52,50 Q46,60 32,60 Q18,60 12,50 Q6,36 24,26 Z",
           s.linear([(0, "#c89a5a"), (1, "#7a4a1a")]), "#3a1e08", 2)
    s.line([(22, 25), (42, 25)], "#ffd84a", 3)
    coin_pile(s, [(32, 14, 7)])
    s.poly(star_points(32, 44, 8, 3.5, 5), "#ffd84a", "#8a5a0a", 1)
    return s


def icon_shop_gold2():
    s = chest("gold")
    # the chest is drawn at 128; the list draws it at its icon size all the same
    return s


def icon_lock():
    s = Svg(64, 64)
    s.path("M20,30 L20,20 Q20,8 32,8 Q44,8 44,20 L44,30", None, "#c8ccd4", 6)
    s.rect(12, 28, 40, 30, s.linear([(0, "#ffd84a"), (1, "#c8860a")]), "#5a3a0a", 2.5, rx=6)
    s.circle(32, 40, 5, "#5a3a0a")
    s.rect(30, 42, 4, 9, "#5a3a0a", rx=1)
    return s


def mark_selected():
    # A ring around the cell with a check in the corner; its middle stays clear for the icon.
    s = Svg(128, 128)
    s.rect(5, 5, 118, 118, None, "#ffd84a", 8, rx=20)
    s.circle(104, 24, 18, "#3ac85a", "#ffffff", 3)
    s.line([(95, 24), (102, 31), (113, 17)], "#ffffff", 5)
    return s


def hold_ring():
    # The sweep over a held buy button: a plain ring the fill draws round.
    s = Svg(96, 96)
    s.circle(48, 48, 40, None, "#ffffff", 10)
    return s


def noti_dot():
    s = Svg(32, 32)
    s.circle(16, 16, 14, s.radial([(0, "#ff8a7a"), (1, "#d8101e")], 0.4, 0.35, 0.7), "#ffffff", 3)
    s.circle(12, 11, 4, "#ffffff", opacity=0.6)
    return s


def icon_free():
    # The gift of a free offer.
    s = Svg(64, 64)
    s.rect(10, 26, 44, 32, s.linear([(0, "#6ae87a"), (1, "#1a8a3a")]), "#0a4a1a", 2, rx=4)
    s.rect(6, 18, 52, 12, s.linear([(0, "#8af09a"), (1, "#2a9a4a")]), "#0a4a1a", 2, rx=3)
    s.rect(28, 18, 8, 40, "#ffd84a", "#8a5a0a", 1.5)
    s.path("M32,18 Q18,4 14,12 Q12,18 32,18 Q46,4 50,12 Q52,18 32,18 Z", "#ffd84a", "#8a5a0a", 2)
    return s


def icon_timer():
    s = Svg(64, 64)
    s.rect(26, 2, 12, 8, "#c8ccd4", "#3a3e46", 2, rx=2)
    s.circle(32, 36, 25, s.linear([(0, "#ffffff"), (1, "#c8d0dc")]), "#3a3e46", 3)
    s.path("M32,36 L32,16 A20,20 0 0 1 50,30 Z", "#6aa8ff", opacity=0.8)
    s.line([(32, 36), (32, 20)], "#3a3e46", 4)
    s.line([(32, 36), (42, 42)], "#3a3e46", 4)
    s.circle(32, 36, 3.5, "#3a3e46")
    return s


def icon_close():
    s = Svg(64, 64)
    s.circle(32, 32, 29, s.linear([(0, "#ff7a6a"), (1, "#b8202a")]), "#5a0a10", 2.5)
    s.line([(21, 21), (43, 43)], "#ffffff", 7)
    s.line([(43, 21), (21, 43)], "#ffffff", 7)
    s.ellipse(24, 16, 12, 5, "#ffffff", opacity=0.3, rot=-20)
    return s


def switch(on):
    s = Svg(112, 56)
    track = s.linear([(0, "#6ae87a"), (1, "#1a9a3a")]) if on else s.linear([(0, "#8a8498"), (1, "#4a4658")])
    s.rect(2, 6, 108, 44, track, "#1a1828", 2.5, rx=22)
    cx = 82 if on else 30
    s.circle(cx, 28, 21, s.linear([(0, "#ffffff"), (1, "#d0d0dc")]), "#2a2838", 2)
    return s


def cell(selected):
    # The book's grid cell: a rounded tile, warmer once selected.
    s = Svg(96, 96)
    top, bottom = ("#8a6a3a", "#4a3418") if selected else ("#3e3a5a", "#26233a")
    s.rect(2, 2, 92, 92, s.linear([(0, top), (1, bottom)]), "#ffd84a" if selected else "#5a5478", 3, rx=16)
    s.rect(8, 8, 80, 30, "#ffffff", opacity=0.06, rx=12)
    return s


# The dungeon's own icons: the entry ticket (no plate: it stands on the ticket button) and the
# trophy of the max-damage entry and its result window.

def icon_ticket():
    s = Svg(64, 64)
    s.path("M6,18 L58,18 L58,27 Q51,32 58,37 L58,46 L6,46 L6,37 Q13,32 6,27 Z",
           s.linear([(0, "#fff2c8"), (1, "#e0b85a")]), "#6a4a10", 2)
    s.line([(22, 21), (22, 43)], "#b08840", 2)
    s.poly(star_points(40, 32, 9, 4, 5), "#c8501a")
    return s


def icon_trophy():
    s = Svg(64, 64)
    gold = s.linear([(0, "#fff0a0"), (0.5, "#ffc83a"), (1, "#b8780a")])
    s.path("M18,12 Q6,12 8,24 Q10,34 22,36", None, "#b8780a", 4)
    s.path("M46,12 Q58,12 56,24 Q54,34 42,36", None, "#b8780a", 4)
    s.path("M16,8 L48,8 L46,28 Q44,40 32,42 Q20,40 18,28 Z", gold, "#6a4206", 2)
    s.rect(28, 42, 8, 8, "#c8901a", "#6a4206", 1.5)
    s.rect(18, 50, 28, 8, s.linear([(0, "#8a5a2a"), (1, "#4a2a10")]), "#2a1806", 1.5, rx=2)
    s.poly(star_points(32, 22, 8, 3.5, 5), "#ffffff", opacity=0.85)
    return s


DUNGEON_ICONS = (("ticket", icon_ticket), ("trophy", icon_trophy))


SCREEN_ICONS = (
    ("forge_critical", icon_forge_critical), ("forge_touch_damage", icon_forge_touch_damage),
    ("forge_extra_gold", icon_forge_extra_gold), ("forge_axe_grade", icon_forge_axe_grade),
    ("forge_fast_attack", icon_forge_fast_attack), ("forge_monster_inc", icon_forge_monster_inc),
    ("forge_fast_fix", icon_forge_fast_fix), ("forge_spawn_axe", icon_forge_spawn_axe),
    ("shop_press_attack", icon_shop_press_attack), ("shop_gold_boost", icon_shop_gold_boost),
    ("shop_exp_boost", icon_shop_exp_boost), ("shop_gem_up", icon_shop_gem_up),
    ("shop_ticket_refill", icon_shop_ticket_refill), ("shop_rebirth", icon_shop_rebirth),
    ("shop_gold1", icon_shop_gold1), ("shop_gold2", icon_shop_gold2),
    ("lock", icon_lock), ("selected", mark_selected), ("noti_dot", noti_dot), ("hold_ring", hold_ring), ("free", icon_free),
    ("timer", icon_timer), ("close", icon_close),
    ("switch_on", lambda: switch(True)), ("switch_off", lambda: switch(False)),
    ("cell_normal", lambda: cell(False)), ("cell_selected", lambda: cell(True)),
)


LOGO_LETTERS = {
    "E": "M50,0 L0,0 L0,90 L50,90 M0,45 L38,45",
    "D": "M0,0 L0,90 L18,90 Q58,90 58,45 Q58,0 18,0 Z",
    "G": "M54,14 Q44,0 29,0 Q0,0 0,45 Q0,90 29,90 Q56,90 58,58 L58,50 L32,50",
    "F": "M50,0 L0,0 L0,90 M0,45 L38,45",
    "A": "M0,90 L29,0 L58,90 M12,58 L46,58",
    "L": "M0,0 L0,90 L48,90",
}


def translate(d, dx, dy, scale=1.0):
    out, nums = [], []
    tokens = d.replace(",", " ").replace("M", " M ").replace("L", " L ").replace("Q", " Q ").replace("Z", " Z ").split()
    idx = 0
    for t in tokens:
        if t in "MLQZ":
            out.append(t)
            idx = 0
        else:
            v = float(t) * scale + (dx if idx % 2 == 0 else dy)
            idx += 1
            out.append(f(v))
    text = " ".join(out)
    return text


def logo():
    s = Svg(640, 320)
    s.ellipse(320, 160, 320, 130, s.radial([(0, "#ffe8a0", 0.45), (1, "#ff9a3a", 0)]))
    # A blade falling through the word, tip down.
    s.poly([(480, 10), (500, 30), (230, 290), (222, 298), (214, 290), (210, 280)],
           s.linear([(0, "#ffffff"), (0.5, "#d8e4f0"), (1, "#8a9ab0")], 0, 0, 1, 1), "#3a4a5a", 3)
    s.poly([(468, 2), (520, 54), (512, 62), (460, 10)], "#ffd84a", "#8a5a0a", 2)
    s.line([(500, 30), (560, -30)], "#5a3a1e", 12)
    s.path("M40,250 Q320,330 610,200", None, "#ffffff", 6, 0.5)
    widths = {"E": 50, "D": 58, "G": 58, "F": 38, "A": 58, "L": 48}
    word = "EDGEFALL"
    gap = 26
    k = 0.85
    total = (sum(widths[ch] for ch in word) + gap * (len(word) - 1)) * k
    x = (640 - total) / 2
    letters = []
    for ch in word:
        letters.append((ch, x))
        x += (widths[ch] + gap) * k
    for ch, lx in letters:
        d = translate(LOGO_LETTERS[ch], lx, 122, k)
        s.path(d, None, "#2a1408", 24)
    for ch, lx in letters:
        d = translate(LOGO_LETTERS[ch], lx, 122, k)
        s.path(d, None, s.linear([(0, "#fff6c0"), (0.5, "#ffc82a"), (1, "#e86a0a")], 0, 118, 0, 204, user=True), 13)
    for ch, lx in letters:
        d = translate(LOGO_LETTERS[ch], lx - 1, 120, k)
        s.path(d, None, "#ffffff", 3, 0.55)
    return s


# --------------------------------------------------------------------------- application icon

def embed(s, sub, transform, tag):
    """Draws another picture into s under a transform, renaming its gradients so two copies coexist."""
    ren = lambda t: re.sub(r'(id="|url\(#)([a-z])(\d+)', lambda m: f"{m.group(1)}{tag}{m.group(2)}{m.group(3)}", t)
    s.defs += [ren(d) for d in sub.defs]
    s.body.append(f'<g transform="{transform}">' + "".join(ren(b) for b in sub.body) + "</g>")


def app_icon():
    # A shield in the book's night purple with a gold rim, two blades crossed over it: the knight's
    # and the golden sword, so the icon reads as the game at 16 px as well as at 256.
    s = Svg(256, 256)
    shield = ("M128,22 Q168,40 214,40 Q220,118 200,160 Q178,206 128,236 "
              "Q78,206 56,160 Q36,118 42,40 Q88,40 128,22 Z")
    s.path(shield, s.linear([(0, "#ffe680"), (1, "#b8760a")]), "#3a2206", 6)
    s.path("M128,38 Q162,54 200,54 Q204,118 188,152 Q170,192 128,218 "
           "Q86,192 68,152 Q52,118 56,54 Q94,54 128,38 Z",
           s.linear([(0, "#5a5480"), (1, "#26233a")]), "#1a1828", 2)
    s.path("M128,38 Q162,54 200,54 Q202,90 196,112 Q160,96 128,100 Q96,96 60,112 Q54,90 56,54 Q94,54 128,38 Z",
           "#ffffff", opacity=0.08)
    k = 0.9
    for g, angle, tag in ((4, -38, "a"), (7, 38, "b")):
        # Scale about the sword's own centre, then turn it about the icon's centre.
        t = f"translate(128 {f(120)}) rotate({angle}) scale({k}) translate({-SW / 2} {-SH / 2})"
        embed(s, draw_sword(g), t, tag)
    s.circle(128, 56, 8, s.radial([(0, "#ffffff"), (0.5, "#ff6a7a"), (1, "#8a0a14")]), "#3a0408", 2)
    return s


# --------------------------------------------------------------------------- tutorial pages

TW, TH = 600, 450   # the tutorial's pictures, 4:3


def field_backdrop(s, bg, seed, top=430):
    """The battle field band of a stage background, as the game shows it between its bars."""
    k = TW / BW
    sub = Svg(BW, BH)
    bg(sub, random.Random(seed))
    embed(s, sub, f"translate(0 {-top * k:.4f}) scale({k:.6f})", "bg")  # f() would round the scale


def tap_mark(s, x, y, rings=2):
    """A fingertip's touch: a bright dot and the ripples it leaves."""
    for i in range(rings, 0, -1):
        s.circle(x, y, 14 + 14 * i, None, "#ffffff", 4 - i, 0.75 - 0.25 * i)
    s.circle(x, y, 14, "#ffffff", "#3a3e46", 2, 0.9)


def place(s, sub, x, y, scale=1.0, angle=0, tag="p"):
    """Another picture centred at (x, y), scaled and turned about its centre."""
    t = (f"translate({f(x)} {f(y)}) rotate({f(angle)}) scale({scale:.4g}) "
         f"translate({f(-sub.w / 2)} {f(-sub.h / 2)})")
    embed(s, sub, t, tag)


def tutorial_strike():
    s = Svg(TW, TH)
    field_backdrop(s, bg_meadow, 1000)
    s.ellipse(380, 352, 90, 18, "#000000", opacity=0.18)
    place(s, draw_enemy("slime_green"), 380, 270, 0.9, tag="e")
    # The touch sword comes down on the slime where the finger taps; the worn blade beside it mends.
    s.path("M150,60 A230,230 0 0 0 330,250", None, "#ffffff", 10, 0.35)
    place(s, draw_sword(3), 255, 150, 0.95, angle=135, tag="s")
    place(s, burst("#fff8c0", "#ffd05a", False), 335, 245, 0.9, tag="b")
    tap_mark(s, 330, 250, 2)
    s.circle(110, 330, 34, s.radial([(0, "#ffffff"), (1, "#c8d0dc")]), "#3a3e46", 3)
    place(s, icon_fix(), 110, 330, 0.8, tag="f")
    return s


def tutorial_fever():
    s = Svg(TW, TH)
    field_backdrop(s, bg_forest, 1001)
    place(s, draw_enemy("bat_purple"), 200, 190, 0.6, tag="e1")
    place(s, draw_enemy("mushroom_red"), 420, 210, 0.65, tag="e2")
    place(s, burst("#ffe0a0", "#ff3a1a", True), 210, 180, 0.8, tag="b1")
    place(s, burst("#ffe0a0", "#ff3a1a", True), 430, 200, 0.9, tag="b2")
    tap_mark(s, 110, 320, 1)
    tap_mark(s, 310, 300, 2)
    tap_mark(s, 500, 330, 1)
    # The gauge along the field's foot, nearly full and glowing.
    s.rect(50, 386, 500, 34, "#1a1828", "#0a0a12", 3, rx=17)
    s.rect(56, 392, 430, 22, s.linear([(0, "#ffd84a"), (0.6, "#ff8a1a"), (1, "#ff3a1a")], 0, 0, 1, 0), rx=11)
    s.rect(56, 392, 430, 9, "#ffffff", opacity=0.35, rx=5)
    s.ellipse(486, 403, 40, 30, s.radial([(0, "#fff2a0", 0.8), (1, "#ff6a1a", 0)]))
    return s


def tutorial_boss():
    s = Svg(TW, TH)
    field_backdrop(s, bg_volcano, 1005)
    s.ellipse(300, 385, 150, 24, "#000000", opacity=0.25)
    place(s, draw_enemy("dragon_red"), 300, 265, 1.25, tag="e")
    # Nine stages cleared, then the boss's.
    for i in range(10):
        x = 60 + i * 44
        if i < 9:
            s.circle(x, 40, 13, s.radial([(0, "#fff2a0"), (1, "#e8a81a")]), "#5a3a0a", 2)
        else:
            s.circle(x, 40, 17, s.radial([(0, "#ff8a6a"), (1, "#b8101a")]), "#3a0408", 2.5)
            s.poly(star_points(x, 40, 10, 4, 5), "#ffffff")
    # The boss's time running out.
    place(s, icon_timer(), 520, 100, 0.9, tag="t")
    s.rect(330, 84, 150, 30, "#1a1828", "#0a0a12", 3, rx=15)
    s.rect(336, 90, 60, 18, s.linear([(0, "#ff6a5a"), (1, "#c8101a")], 0, 0, 1, 0), rx=9)
    return s


def list_row(s, y, icon, button, price_icon, tag, locked=False, level=0.6):
    """One row of a selling list as the game's screens draw it: icon, level bar, price button."""
    s.rect(20, y, 560, 110, "#3a3658" if not locked else "#2a2838", "#5a5478", 2, rx=20)
    square = icon.h == 64   # a row icon; else a sword, four times as tall as it is wide
    place(s, icon, 80, y + 55, 1.25 if square else 0.4, angle=0 if square else 45, tag=tag + "i")
    s.rect(140, y + 26, 220, 18, "#ffffff", opacity=0.85 if not locked else 0.3, rx=9)
    s.rect(140, y + 62, 220, 16, "#1a1828", rx=8)
    s.rect(140, y + 62, 220 * level, 16, s.linear([(0, "#6ae87a"), (1, "#1a9a3a")], 0, 0, 1, 0), rx=8)
    if locked:
        place(s, icon_lock(), 470, y + 55, 1.0, tag=tag + "l")
        return
    s.rect(390, y + 18, 170, 74, s.linear([(0, lighten(button, 0.2)), (1, darken(button, 0.2))]),
           darken(button, 0.5), 2, rx=18)
    place(s, price_icon, 430, y + 55, 0.6, tag=tag + "c")
    s.rect(460, y + 45, 80, 20, "#ffffff", opacity=0.85, rx=10)


def tutorial_armory():
    s = Svg(TW, TH)
    s.rect(0, 0, TW, TH, s.linear([(0, "#26233a"), (1, "#18171c")]))
    list_row(s, 30, draw_sword(5), "#4670c8", coin(), "r1", level=0.8)
    list_row(s, 165, draw_sword(9), "#4670c8", coin(), "r2", level=0.35)
    list_row(s, 300, draw_sword(14), "#4670c8", coin(), "r3", locked=True)
    tap_mark(s, 500, 95, 1)
    return s


def tutorial_forge():
    s = Svg(TW, TH)
    s.rect(0, 0, TW, TH, s.linear([(0, "#26233a"), (1, "#18171c")]))
    list_row(s, 30, icon_forge_critical(), "#4670c8", coin(), "r1", level=0.7)
    list_row(s, 165, icon_forge_touch_damage(), "#4670c8", coin(), "r2", level=0.45)
    list_row(s, 300, icon_forge_axe_grade(), "#c84670", ruby(), "r3", level=0.2)
    tap_mark(s, 500, 230, 1)
    return s


TUTORIAL_PAGES = (tutorial_strike, tutorial_fever, tutorial_boss, tutorial_armory, tutorial_forge)


TRAIL_COLORS = {
    "trail/white": ("#c8d8ff", "#ffffff"), "trail/blue": ("#3a8aff", "#a8e8ff"), "trail/gold": ("#ffb02a", "#fff2a0"),
    "trail/fire": ("#ff3a0a", "#ffd05a"), "trail/purple": ("#8a2aff", "#ff9aff"), "trail/rainbow": ("#ff5aff", "#6affff"),
}


# ---------------------------------------------------------------- focus ring
# The corners of the keyboard and controller focus ring: a quarter circle of the ring's stroke, in
# white for the game to tint. 32 units square for a 16-pixel corner, the stroke 8 units (4 pixels)
# from the outer edge in, so the arcs meet the ring's straight sides flush.
FOCUS_CORNERS = {
    "tl": "M4,32 A28,28 0 0 1 32,4",
    "tr": "M0,4 A28,28 0 0 1 28,32",
    "br": "M28,0 A28,28 0 0 1 0,28",
    "bl": "M32,28 A28,28 0 0 1 4,0",
}


def focus_corner(which):
    s = Svg(32, 32)
    s.body.append(f'<path d="{FOCUS_CORNERS[which]}" fill="none" stroke="#ffffff" stroke-width="8"/>')
    return s


def main():
    written = []
    for i, fn in enumerate(BACKGROUNDS):
        s = Svg(BW, BH)
        fn(s, random.Random(1000 + i))
        written.append(write(f"bg/stage_{i:02d}", s))
    for g in range(make_content.SWORD_GRADES):
        written.append(write(f"sword/grade_{g:02d}", draw_sword(g)))
    for _name, kind, *_ in make_content.ENEMIES:
        written.append(write(f"enemy/{kind}", draw_enemy(kind)))
    for key, cols in TRAIL_COLORS.items():
        written.append(write(key, trail(cols, 1.2 if key == "trail/rainbow" else 1.0)))
    written.append(write("effect/hit_spark", burst("#fff8c0", "#ffd05a", False)))
    written.append(write("effect/hit_critical", burst("#ffe0a0", "#ff3a1a", True)))
    written.append(write("ui/coin", coin()))
    written.append(write("ui/ruby", ruby()))
    written.append(write("ui/logo", logo()))
    for name, fn in (("tab_forge", icon_hammer), ("tab_armory", icon_armory), ("tab_shop", icon_shop),
                     ("tab_dungeon", icon_dungeon), ("tab_book", icon_book), ("settings", icon_gear),
                     ("tab_statistics", icon_statistics), ("fix", icon_fix)):
        written.append(write(f"ui/{name}", fn()))
    for name, fn in SCREEN_ICONS:
        written.append(write(f"ui/{name}", fn()))
    for name, fn in DUNGEON_ICONS:
        written.append(write(f"ui/{name}", fn()))
    written.append(write("item/gold_box", chest("gold")))
    written.append(write("item/ruby_box", chest("ruby")))
    written.append(write("icon/edgefall", app_icon()))
    for i, fn in enumerate(TUTORIAL_PAGES):
        written.append(write(f"tutorial/page_{i + 1}", fn()))
    for which in FOCUS_CORNERS:
        written.append(write(f"ui/focus_corner_{which}", focus_corner(which)))
    # Every asset key named by the tables must have its picture.
    keys = set()
    for row in make_content.sword_rows():
        keys |= {row["icon"], row["prefab"], row["trailEffect"], row["attackEffect"], row["criticalEffect"]}
    for row in make_content.enemy_rows():
        keys |= {row["icon"], row["prefab"]}
    for row in make_content.stage_rows():
        keys.add(row["backgroundPrefab"])
    # ... and so must every icon of the authored lists.
    for name in ("forge", "shop"):
        with open(os.path.join(ROOT, "content", "lists", name + ".json"), encoding="utf-8") as fh:
            keys |= {row["icon"] for row in json.load(fh)["rows"]}
    missing = sorted(keys - set(written))
    assert not missing, f"tables name assets that were not drawn: {missing}"
    print(f"wrote {len(written)} SVG files to assets/")


if __name__ == "__main__":
    main()
