#!/usr/bin/env python3
"""What the hunter sees from each region's start, from the level design alone (make_levels.py): for
every spawn point, its bearing off the way the hunter faces at the start, its distance, and the
clearance of the line of sight from the eye to a small animal's body over the designed ground and
through the cover. Negative clearance: a rise or a piece of cover stands in the way. For designing;
the game's own test of the same property (tests/app/level_start_test.cpp) looks through the bot's
senses at the built scene.

    python3 tools/sight_lines.py
"""
import math
import sys

from make_levels import DESIGN, cover_of, features_of, height, polar
from regions import REGIONS

EYE = 1.8    # the player's eye over the ground it stands on
BODY = 0.45  # the middle of the smallest animal's body (a cheetah) over its ground
STEPS = 400


def cover_spheres(name, d, start, features, points):
    """The cover's colliders as (x, z, bottom, top, radius): enough to tell whether a line passes."""
    shapes = []
    for item in cover_of(name, d, start, features, points)["children"]:
        x, y, z = item["position"]
        for c in item["components"]:
            f = c["fields"]
            r = f["radius"]
            half = max(f.get("height", 2 * r) / 2, r)
            cy = y + f["center"][1]
            shapes.append((x, z, cy - half, cy + half, r))
    return shapes


def clearance(features, shapes, eye, body):
    """The least height of the line over the ground between eye and body, or -1 where cover cuts it."""
    (ex, ey, ez), (bx, by, bz) = eye, body
    least = math.inf
    # The last few units are the animal's own ground: what it stands on does not hide it.
    last = 1 - 3 / max(math.dist((ex, ez), (bx, bz)), 3)
    for i in range(1, STEPS):
        t = i / STEPS
        x, y, z = ex + (bx - ex) * t, ey + (by - ey) * t, ez + (bz - ez) * t
        if t < last:
            least = min(least, y - height(features, x, z))
        for cx, cz, bottom, top, r in shapes:
            if bottom <= y <= top and math.hypot(x - cx, z - cz) < r:
                return -1.0
    return least


def report(name):
    d = DESIGN[name]
    start = polar((0, 0), d["start_bearing"], d["start_distance"])
    spawns = [polar(start, b, dist * d["spread"]) for b, dist in d["spawns"]]
    targets = [polar(start, b, dist * d["spread"]) for b, dist in d["targets"]]
    features = features_of(name, d, start)
    shapes = cover_spheres(name, d, start, features, spawns + targets + [start])
    eye = (start[0], height(features, *start) + EYE, start[1])
    print(f"{name}: start ground {height(features, *start):.1f}")
    for i, p in enumerate(spawns):
        bearing = (math.degrees(math.atan2(p[0] - start[0], p[1] - start[1])) + 180) % 360 - 180
        body = (p[0], height(features, *p) + BODY, p[1])
        c = clearance(features, shapes, eye, body)
        print(f"  spawn {i + 1:2}: bearing {bearing:6.0f}  distance {math.dist(p, start):5.0f}  "
              f"ground {body[1] - BODY:5.1f}  clearance {c:5.1f}  {'in sight' if c > 0.3 else 'hidden'}")


def main():
    for r in REGIONS:
        report(r.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
