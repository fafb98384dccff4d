#!/usr/bin/env python3
"""Draws the game's textures into assets/textures/NAME.png (8-bit RGBA); the texture NAME is the file name.

Python 3 standard library only (the PNG is written with zlib), and deterministic:

    python3 tools/make_textures.py              # every texture, the classic screens' too
    python3 tools/make_textures.py Crosshair    # only the ones named
    python3 tools/make_textures.py --check      # fails when a committed texture differs from what it draws

It also draws the classic screens' pictures; their names, words and sizes are the classic scenes' own,
in tools/make_classic_scenes.py, which this script asks for them (that one draws nothing).

Shapes are drawn from distance functions, so edges come out smooth at any size. Buttons carry their
label in the picture, because the screens draw their buttons with an empty text.
"""

import math
import os
import random
import struct
import sys
import zlib

import make_classic_scenes
from scene_json import assets, run

# Slow (minutes): the check of generated files leaves it out.
SLOW = True


# --------------------------------------------------------------------------------------------------
# Images and PNG files

class Image:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, rgb, alpha):
        """Paints `rgb` over the pixel with coverage `alpha` in [0, 1] (straight alpha, 'over')."""
        if alpha <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        alpha = min(1.0, alpha)
        p = self.px[y * self.w + x]
        da = p[3] / 255.0
        oa = alpha + da * (1 - alpha)
        for c in range(3):
            p[c] = (rgb[c] * alpha + p[c] * da * (1 - alpha)) / oa if oa > 0 else 0
        p[3] = oa * 255.0

    def shade(self, fn, box=None):
        """Calls fn(x, y) -> (rgb, alpha) or None for each pixel centre in the box (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                r = fn(x + 0.5, y + 0.5)
                if r:
                    self.blend(x, y, r[0], r[1])

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for p in self.px[y * self.w:(y + 1) * self.w]:
                raw.extend(max(0, min(255, int(round(v)))) for v in p)

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
            chunk(b"IEND", b"")


def coverage(distance):
    """Alpha of a pixel whose centre is `distance` pixels outside an edge (negative: inside)."""
    return max(0.0, min(1.0, 0.5 - distance))


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def rounded_rect_distance(x, y, box, radius):
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(dx, 0), max(dy, 0))
    return outside + min(max(dx, dy), 0) - radius


# --------------------------------------------------------------------------------------------------
# A small font: 5 x 7 cells, drawn as round strokes between neighbouring cells.

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    " ": ["00000"] * 7,
}


def glyph_strokes(ch, cache={}):
    """The glyph as round-ended strokes between neighbouring cells (cell centres in cell units).
    A diagonal joins two cells only where no straight neighbour already does, so corners stay crisp."""
    if ch in cache:
        return cache[ch]
    rows = FONT[ch]
    on = lambda x, y: 0 <= x < 5 and 0 <= y < 7 and rows[y][x] == "1"
    segs = []
    for y in range(7):
        for x in range(5):
            if not on(x, y):
                continue
            segs.append((x + 0.5, y + 0.5, x + 0.5, y + 0.5))
            for dx, dy in ((1, 0), (0, 1), (1, 1), (-1, 1)):
                if not on(x + dx, y + dy):
                    continue
                if dx and dy and (on(x + dx, y) or on(x, y + dy)):
                    continue
                segs.append((x + 0.5, y + 0.5, x + dx + 0.5, y + dy + 0.5))
    cache[ch] = segs
    return segs


def segment_distance(px, py, seg):
    ax, ay, bx, by = seg
    vx, vy = bx - ax, by - ay
    length2 = vx * vx + vy * vy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / length2))
    return math.hypot(px - ax - t * vx, py - ay - t * vy)


def text_alpha_fn(text, cx, cy, height, grow=0.0):
    """A function (x, y) -> coverage of `text` centred at (cx, cy), `height` pixels tall.
    `grow` thickens the strokes (in cells), for outlines and shadows."""
    cell = height / 7.0
    advance = 6 * cell
    width = len(text) * advance - cell
    left, top = cx - width / 2, cy - height / 2
    half = 0.48 + grow

    def fn(x, y):
        i = int((x - left + cell / 2) // advance)
        best = 1e9
        for j in (i - 1, i, i + 1):
            if 0 <= j < len(text):
                gx = (x - left - j * advance) / cell
                gy = (y - top) / cell
                for seg in glyph_strokes(text[j]):
                    best = min(best, segment_distance(gx, gy, seg))
        return coverage((best - half) * cell)

    return fn, (left - 2 * cell, top - 2 * cell, left + width + 2 * cell, top + height + 2 * cell)


def fit_height(text, height, width):
    """The text height, at most `height`, at which `text` fits in `width` pixels."""
    cells = max(1, 6 * len(text) - 1)
    return min(height, width * 7.0 / cells)


def draw_text(img, text, cx, cy, height, colour, outline=(20, 14, 8), shadow=True, weight=0.0):
    if shadow:
        fn, box = text_alpha_fn(text, cx + height * 0.05, cy + height * 0.07, height, grow=weight + 0.2)
        img.shade(lambda x, y: ((0, 0, 0), 0.55 * fn(x, y)), box)
    fn, box = text_alpha_fn(text, cx, cy, height, grow=weight + 0.16)
    img.shade(lambda x, y: (outline, fn(x, y)), box)
    fn, box = text_alpha_fn(text, cx, cy, height, grow=weight)
    top = cy - height / 2
    img.shade(lambda x, y: (lerp(colour, tuple(c * 0.7 for c in colour), (y - top) / height), fn(x, y)), box)


# --------------------------------------------------------------------------------------------------
# The hunt: crosshair and scope

def crosshair():
    s = 128
    img = Image(s, s)
    c = s / 2
    gap, arm, thick = 10, 44, 2.2

    def lines(x, y, width):
        dx, dy = abs(x - c), abs(y - c)
        d_h = max(dx - arm, gap - dx, dy - width / 2)  # the horizontal arms
        d_v = max(dy - arm, gap - dy, dx - width / 2)
        d_dot = math.hypot(x - c, y - c) - width * 0.9
        return min(d_h, d_v, d_dot)

    img.shade(lambda x, y: ((0, 0, 0), 0.6 * coverage(lines(x, y, thick + 2.5))))
    img.shade(lambda x, y: ((235, 245, 235), coverage(lines(x, y, thick))))
    # A thin broken ring marks the centre at a glance.
    def ring(x, y):
        r = math.hypot(x - c, y - c)
        ang = math.atan2(y - c, x - c)
        if abs(math.sin(2 * ang)) < 0.35:
            return None
        return (235, 245, 235), 0.8 * coverage(abs(r - 30) - 0.9)
    img.shade(ring)
    return img


# The HUD's top bar (84 of the 800 design units) stays clear in the scope picture, so the time and the
# count are never hidden by the rim or cut by the reticle; the glass fits between the bar and the
# bottom, round the middle of the screen where the rifle aims.
SCOPE_TOP_BAR = 84


def hit_marker(head):
    """Four short strokes round the aim point, pointing at it: white for a hit, larger and red for a
    head shot. The middle stays clear, so the marker never hides what was hit."""
    s = 96
    img = Image(s, s)
    c = s / 2
    inner, outer, width = (14, 40, 3.4) if head else (12, 30, 2.6)
    colour = (255, 70, 50) if head else (250, 250, 245)

    def strokes(x, y, w):
        # Along the diagonals: distance to the nearer diagonal, limited to the stroke's length.
        u, v = (x - c + y - c) / math.sqrt(2), (x - c - (y - c)) / math.sqrt(2)
        best = 1e9
        for along, across in ((u, v), (v, u)):
            a = abs(along)
            best = min(best, max(abs(across) - w / 2, inner - a, a - outer))
        return best

    img.shade(lambda x, y: ((0, 0, 0), 0.7 * coverage(strokes(x, y, width + 3))))
    img.shade(lambda x, y: (colour, coverage(strokes(x, y, width))))
    return img


def scope_view():
    w, h = 1280, 800
    img = Image(w, h)
    cx, cy = w / 2, h / 2
    radius = cy - SCOPE_TOP_BAR - 8

    def lens(x, y):
        r = math.hypot(x - cx, y - cy)
        outside = r - radius
        if outside > 1:
            # The body of the scope: black, with a faint sheen on the tube near the glass.
            sheen = max(0.0, 1 - outside / 40) * 28
            return (sheen, sheen, sheen), 1.0
        # Inside: clear glass with a dark vignette towards the rim and a faint blue-green tint.
        t = max(0.0, r / radius)
        dark = t ** 6 * 0.85
        a = max(dark, 0.06)
        rgb = (4, 12, 10) if dark > 0.06 else (30, 60, 55)
        return rgb, a * coverage(outside) + (1 - coverage(outside))

    img.shade(lens)

    def reticle(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        if r > radius:
            return None
        thin = 1.1
        # Thick posts from the rim, fine cross hairs in the middle.
        post = radius * 0.55
        d_posts = min(max(abs(dy) - 4.5, post - abs(dx)), max(abs(dx) - 4.5, post - abs(dy)))
        d_fine = min(abs(dy) - thin / 2, abs(dx) - thin / 2)
        d = min(d_posts, d_fine)
        # Mil dots along both hairs.
        for k in range(1, 5):
            step = k * 40
            d = min(d, math.hypot(abs(dx) - step, dy) - 2.6, math.hypot(dx, abs(dy) - step) - 2.6)
        return (0, 0, 0), coverage(d)

    img.shade(reticle, (cx - radius, cy - radius, cx + radius, cy + radius))
    # A thin bright ring where the glass meets the tube.
    img.shade(lambda x, y: ((90, 90, 80), 0.5 * coverage(abs(math.hypot(x - cx, y - cy) - radius) - 1.2)),
              (cx - radius - 4, cy - radius - 4, cx + radius + 4, cy + radius + 4))
    for y in range(SCOPE_TOP_BAR):
        for x in range(w):
            img.px[y * w + x][3] = 0
    return img


def scope_side():
    """The scope's black body, drawn beside its picture on screens wider or narrower than it."""
    return Image(4, 4, (0, 0, 0, 255))


# --------------------------------------------------------------------------------------------------
# The classic screens: backgrounds, panels, buttons, titles

def menu_background(seed="MenuBackground"):
    """Dusk over pine-covered hills, 1280 x 800 (the design space); `seed` moves the hills and trees."""
    w, h = 1280, 800
    img = Image(w, h, (0, 0, 0, 255))
    rng = random.Random(seed)
    # Dusk: deep blue overhead, orange at the horizon.
    for y in range(h):
        t = y / h
        sky = lerp((18, 24, 52), (214, 120, 60), min(1.0, t / 0.62) ** 1.6)
        for x in range(w):
            p = img.px[y * w + x]
            p[0], p[1], p[2] = sky
    # The moon, low on the left, with a soft glow.
    mx, my, mr = 300, 210, 46
    img.shade(lambda x, y: ((255, 230, 190), 0.35 * math.exp(-max(0.0, math.hypot(x - mx, y - my) - mr) / 60)),
              (mx - 300, my - 300, mx + 300, my + 300))
    img.shade(lambda x, y: ((250, 240, 215), coverage(math.hypot(x - mx, y - my) - mr)), (mx - 60, my - 60, mx + 60, my + 60))
    # Three ridges of hills, each darker and nearer.
    ridges = [(470, 60, (70, 48, 58), 0.004), (545, 45, (40, 30, 38), 0.007), (630, 35, (16, 12, 16), 0.011)]
    for base, amp, colour, freq in ridges:
        phase = rng.uniform(0, TAU_())
        def ridge(x, y, base=base, amp=amp, colour=colour, freq=freq, phase=phase):
            top = base - amp * (math.sin(x * freq + phase) * 0.6 + math.sin(x * freq * 2.7 + phase * 2) * 0.4)
            return colour, coverage(top - y)
        img.shade(ridge, (0, base - amp - 2, w, h))
    # Pines along the nearest ridge.
    for _ in range(70):
        tx = rng.uniform(0, w)
        th = rng.uniform(50, 140)
        base = 640 + rng.uniform(-10, 30)
        def pine(x, y, tx=tx, th=th, base=base):
            t = (base - y) / th
            if t < 0 or t > 1:
                return None
            half = (1 - t) * th * 0.22 * (0.75 + 0.25 * math.sin(t * 28))
            return (8, 8, 10), coverage(abs(x - tx) - half)
        img.shade(pine, (tx - th * 0.25, base - th, tx + th * 0.25, base + 1))
    # Stars in the dark part of the sky.
    for _ in range(160):
        sx, sy = rng.uniform(0, w), rng.uniform(0, 300)
        b = rng.uniform(0.3, 1.0) * (1 - sy / 330)
        img.shade(lambda x, y, sx=sx, sy=sy, b=b: ((255, 255, 240), b * coverage(math.hypot(x - sx, y - sy) - 0.9)),
                  (sx - 2, sy - 2, sx + 2, sy + 2))
    return img


def TAU_():
    return 2 * math.pi


def panel(w, h, title=None, tint=(58, 40, 26)):
    """A dark wooden panel with a brass border, translucent at its edges."""
    img = Image(w, h)
    rng = random.Random("panel%dx%d" % (w, h))
    box = (6, 6, w - 6, h - 6)
    grain = [rng.uniform(0, TAU_()) for _ in range(4)]

    def body(x, y):
        d = rounded_rect_distance(x, y, box, 26)
        a = coverage(d)
        if a <= 0:
            # A soft shadow around the panel.
            return (0, 0, 0), 0.35 * math.exp(-d / 5)
        wood = 0.85 + 0.1 * math.sin(y * 0.09 + 3 * math.sin(x * 0.011 + grain[0])) + 0.05 * math.sin(y * 0.31 + grain[1])
        rgb = tuple(c * wood for c in tint)
        return rgb, 0.94 * a

    img.shade(body)
    img.shade(lambda x, y: ((196, 160, 88), coverage(abs(rounded_rect_distance(x, y, box, 26) + 6) - 2.2)))
    img.shade(lambda x, y: ((120, 92, 50), 0.8 * coverage(abs(rounded_rect_distance(x, y, box, 26) + 12) - 0.8)))
    if title:
        size = fit_height(title, min(56, h * 0.16), w * 0.82)
        draw_text(img, title, w / 2, 30 + max(40, h * 0.1), size, (250, 222, 150))
    return img


def button(label, pressed=False, w=320, h=96, colour=(66, 112, 46)):
    img = Image(w, h)
    box = (4, 4, w - 4, h - 4)
    top_rgb = lerp(colour, (255, 255, 255), 0.25)
    bottom_rgb = lerp(colour, (0, 0, 0), 0.35)
    if pressed:
        top_rgb, bottom_rgb = bottom_rgb, lerp(colour, (0, 0, 0), 0.1)

    def body(x, y):
        d = rounded_rect_distance(x, y, box, h * 0.3)
        a = coverage(d)
        if a <= 0:
            return (0, 0, 0), 0.4 * math.exp(-d / 2.5)
        return lerp(top_rgb, bottom_rgb, (y - box[1]) / (box[3] - box[1])), a

    img.shade(body)
    # A gloss on the upper half and a light rim.
    img.shade(lambda x, y: ((255, 255, 255), 0.18 * coverage(rounded_rect_distance(x, y, (14, 10, w - 14, h * 0.48), h * 0.2))
                            if not pressed else 0))
    img.shade(lambda x, y: ((230, 215, 160), 0.9 * coverage(abs(rounded_rect_distance(x, y, box, h * 0.3) + 2) - 1.3)))
    draw_text(img, label, w / 2, h / 2 + (3 if pressed else 0), fit_height(label, h * 0.38, w * 0.8), (255, 248, 225))
    return img


def lock(s=96):
    """A brass padlock; drawn on a 96-pixel grid and scaled to `s`."""
    img = Image(s, s)
    k = s / 96.0
    c = 48
    body = (22, 44, 74, 84)

    def shape(x, y):
        shackle = max(abs(math.hypot(x - c, y - 40) - 16) - 5, y - 46)
        legs = max(min(abs(x - (c - 16)), abs(x - (c + 16))) - 5, abs(y - 50) - 6)
        return min(shackle, legs)

    def at(fn):
        # Evaluates a shape of the 96 grid at pixel (x, y), its distance back in pixels.
        return lambda x, y: fn(x / k, y / k) * k

    shadow = at(lambda x, y: min(shape(x - 2, y - 3), rounded_rect_distance(x - 2, y - 3, body, 8)) - 1)
    metal = at(shape)
    case = at(lambda x, y: rounded_rect_distance(x, y, body, 8))
    hole = at(lambda x, y: min(math.hypot(x - c, y - 60) - 5, max(abs(x - c) - 2, abs(y - 68) - 7)))
    img.shade(lambda x, y: ((0, 0, 0), 0.45 * coverage(shadow(x, y))))
    img.shade(lambda x, y: ((170, 170, 178), coverage(metal(x, y))))
    img.shade(lambda x, y: (lerp((230, 190, 80), (150, 105, 30), (y / k - body[1]) / (body[3] - body[1])),
                            coverage(case(x, y))))
    img.shade(lambda x, y: ((60, 40, 10), coverage(hole(x, y))))
    return img


def title(text, w=900, h=200, colour=(250, 214, 120)):
    img = Image(w, h)
    draw_text(img, text, w / 2, h / 2, fit_height(text, h * 0.5, w * 0.9), colour, weight=0.12)
    return img


def hud_bar(w=1280, h=84):
    """The hunt's top bar: dark and see-through, with a thin gold line along its foot."""
    img = Image(w, h)
    img.shade(lambda x, y: ((8, 12, 9), 0.7))
    img.shade(lambda x, y: ((220, 190, 120), 0.8 * coverage(abs(y - (h - 1.5)) - 0.9)), (0, h - 4, w, h))
    return img


def help_background(w=600, h=340):
    img = Image(w, h)
    box = (2, 2, w - 2, h - 2)
    img.shade(lambda x, y: ((10, 16, 12), 0.72 * coverage(rounded_rect_distance(x, y, box, 14))))
    img.shade(lambda x, y: ((150, 190, 140), 0.7 * coverage(abs(rounded_rect_distance(x, y, box, 14) + 2) - 0.8)))
    return img


# --------------------------------------------------------------------------------------------------
# The classic screens' pictures. Their names, words, colours and sizes are the scenes' own and live in
# tools/make_classic_scenes.py, whose tables classic_tables() reads; this file gives them their look.

def _rgb(colour):
    return tuple(colour[:3])


def health_bar(w, h, colour):
    img = Image(w, h)
    box = (1, 1, w - 1, h - 1)
    top, bottom = lerp(_rgb(colour), (255, 255, 255), 0.3), lerp(_rgb(colour), (0, 0, 0), 0.3)
    img.shade(lambda x, y: (lerp(top, bottom, y / h), coverage(rounded_rect_distance(x, y, box, h / 2 - 1))))
    img.shade(lambda x, y: ((255, 255, 255), 0.25 * coverage(rounded_rect_distance(x, y, (h / 2, 3, w - h / 2, h * 0.42), 2))))
    img.shade(lambda x, y: ((40, 10, 10), 0.8 * coverage(abs(rounded_rect_distance(x, y, box, h / 2 - 1)) - 0.8)))
    return img


def classic_picture(name, words, colour, size):
    """Picks the look from what the picture is: a landscape, a panel, a title, a lock or a gauge."""
    w, h = size[0] * 2, size[1] * 2  # drawn at twice the size the scenes give, for sharp edges
    words = words.upper()
    if name.endswith("Background"):
        return menu_background(seed=name)
    if name == "Lock":
        return lock(min(w, h))
    if name == "HealthBar":
        return health_bar(w, h, colour)
    if name.endswith("Title"):
        ink = {(183, 28, 28): (240, 110, 80), (46, 125, 50): (190, 235, 150)}.get(_rgb(colour), (250, 214, 120))
        return title(words, w, h, ink)
    return panel(w, h, words or None, tint=lerp(_rgb(colour), (40, 28, 18), 0.4))


def classic_tables():
    """The classic screens' buttons and pictures, as the classic scenes name them."""
    for build in (make_classic_scenes.main_manu, make_classic_scenes.level_selection, make_classic_scenes.wolf_level):
        build()
    return make_classic_scenes.BUTTONS, make_classic_scenes.PICTURES


def write_classic(folder, buttons, pictures):
    """buttons: texture -> (words, colour); pictures: texture -> (words, colour, (width, height)).
    A button gets three looks: TEXTURE, TEXTUREHover and TEXTUREPressed."""
    os.makedirs(folder, exist_ok=True)
    for texture, (words, colour) in sorted(buttons.items()):
        base = _rgb(colour)
        save(folder, texture, button(words.upper(), colour=base))
        save(folder, texture + "Hover", button(words.upper(), colour=lerp(base, (255, 255, 255), 0.18)))
        save(folder, texture + "Pressed", button(words.upper(), True, colour=base))
    for texture, (words, colour, size) in sorted(pictures.items()):
        save(folder, texture, classic_picture(texture, words, colour, size))


# --------------------------------------------------------------------------------------------------
# The game's own textures: name -> maker. The README lists them.

TEXTURES = {
    "Crosshair": crosshair,
    "ScopeView": scope_view,
    "ScopeSide": scope_side,
    "HitMarker": lambda: hit_marker(False),
    "HitMarkerHead": lambda: hit_marker(True),
    "HelpBackground": help_background,
    "HudBar": hud_bar,
}


def save(folder, name, img):
    path = os.path.join(folder, name + ".png")
    with open(path, "wb") as f:
        f.write(img.png())
    print("%-24s %4d x %-4d %s" % (name, img.w, img.h, os.path.relpath(path)))


def main(*names):
    unknown = [n for n in names if n not in TEXTURES]
    if unknown:
        sys.stderr.write("make_textures: no texture named %s (the classic screens' are make_classic_scenes.py's)\n"
                         % ", ".join(unknown))
        return 2
    out = str(assets() / "textures")
    os.makedirs(out, exist_ok=True)
    for name in names or TEXTURES:
        save(out, name, TEXTURES[name]())
    if not names:
        write_classic(out, *classic_tables())
    return 0


if __name__ == "__main__":
    sys.exit(run("make_textures.py", main, sys.argv[1:]))
