#!/usr/bin/env python3
"""Draws the rifle's overlay pictures into assets/textures: the crosshair and the scope's view (black
around a clear circle with a thin reticle). Run: python3 tools/make_rifle_overlay.py"""
import pathlib

from classic_textures import png

FOLDER = pathlib.Path(__file__).resolve().parent.parent / "assets" / "textures"
CLEAR, BLACK, INK = (0, 0, 0, 0), (0, 0, 0, 255), (20, 20, 20, 230)


def crosshair(size=64, gap=6, thick=2):
    mid = size // 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            on_h = abs(y - mid) < thick and abs(x - mid) > gap
            on_v = abs(x - mid) < thick and abs(y - mid) > gap
            row.append((255, 255, 255, 230) if on_h or on_v else CLEAR)
        rows.append(row)
    return png(size, size, rows)


def scope_view(width=320, height=200):
    cx, cy, r = width / 2, height / 2, height * 0.46
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d > r:
                row.append(BLACK)
            elif abs(x - cx) < 0.8 or abs(y - cy) < 0.8:
                row.append(INK)
            else:
                row.append(CLEAR)
        rows.append(row)
    return png(width, height, rows)


if __name__ == "__main__":
    FOLDER.mkdir(parents=True, exist_ok=True)
    (FOLDER / "Crosshair.png").write_bytes(crosshair())
    (FOLDER / "ScopeView.png").write_bytes(scope_view())
