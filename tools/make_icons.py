#!/usr/bin/env python3
"""Draws the game's application icon: a rifle scope's view of a low sun over a ridge, in the sizes a
desktop asks for, into packaging/icons/hicolor/NxN/apps/hunt.png. Standard library only; always the
same files.

    python3 tools/make_icons.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_textures import Image, coverage, lerp, rounded_rect_distance  # noqa: E402

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "icons", "hicolor")
SIZES = (16, 24, 32, 48, 64, 128, 256)


def icon(s):
    """Drawn on a 256 grid and scaled to `s` pixels."""
    img = Image(s, s)
    k = s / 256.0
    c = 128

    def at(fn):
        return lambda x, y: fn(x / k, y / k) * k

    tile = at(lambda x, y: rounded_rect_distance(x, y, (8, 8, 248, 248), 44))
    lens = at(lambda x, y: math.hypot(x - c, y - c) - 92)
    ring = at(lambda x, y: abs(math.hypot(x - c, y - c) - 100) - 12)
    sun = at(lambda x, y: math.hypot(x - 150, y - 112) - 30)

    def ridge_height(x):
        return 150 + 18 * math.sin(x / 23.0) + 10 * math.sin(x / 9.0 + 1.3)

    ridge = at(lambda x, y: max(ridge_height(x) - y, math.hypot(x - c, y - c) - 92))
    # The reticle: thin cross hairs with thick posts towards the rim, a gap in the middle.
    def reticle(x, y):
        dx, dy = abs(x - c), abs(y - c)
        thin = max(min(dx, dy) - 2.2, 14 - max(dx, dy), max(dx, dy) - 92)
        post = max(min(dx, dy) - 6, 58 - max(dx, dy), max(dx, dy) - 92)
        return min(thin, post)

    img.shade(lambda x, y: (lerp((52, 40, 28), (24, 18, 12), y / s), coverage(tile(x, y))))
    img.shade(lambda x, y: (lerp((238, 150, 70), (120, 60, 60), (y / k - 40) / 120), coverage(lens(x, y))))
    img.shade(lambda x, y: ((255, 226, 140), coverage(sun(x, y))))
    img.shade(lambda x, y: ((34, 48, 30), coverage(ridge(x, y))))
    img.shade(lambda x, y: ((12, 12, 12), coverage(at(reticle)(x, y))))
    img.shade(lambda x, y: ((210, 30, 24), coverage(at(lambda x, y: math.hypot(x - c, y - c) - 5)(x, y))))
    img.shade(lambda x, y: ((18, 18, 20), coverage(ring(x, y))))
    return img


def main():
    for s in SIZES:
        folder = os.path.join(OUT_DIR, "%dx%d" % (s, s), "apps")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "hunt.png")
        with open(path, "wb") as f:
            f.write(icon(s).png())
        print("%-4d %s" % (s, os.path.relpath(path)))


if __name__ == "__main__":
    main()
