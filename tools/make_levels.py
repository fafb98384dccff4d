#!/usr/bin/env python3
"""The level design of the hunt, as data: per region of assets/scenes/main/PlayGame.json the ground's
relief (engine Terrain: hills, ridges, hollows), the cover that stops sight and bullets (trees, rocks,
boulders, cacti, drifts with colliders), the player's start point, the ten spawn points and the
wander targets. The looks of each region (colours, sky, fog, far scenery) are scene_looks.py's
region_look(); this script puts them on the land it shapes.

How a region plays, from its table below:
- spawn points 1-3 (level 1, and the first of every later level) stand 88-136 units from the start,
  all round it; point 1, which every level uses, stands in the open within 30 degrees of the way the
  hunter faces at the start (north) and 88-105 units out, so every level opens with an animal in sight
  (tools/sight_lines.py prints each line of sight); in the Mountain and the Snow a low ridge close to
  the start hides another of the first three;
- spawn point 4 (from level 2 on) lies 215-260 units out, too far for a sure shot, so every level
  after the first asks for a walk; points 5-10 lie 160-480 units out, several behind a ridge, in a
  hollow or in a wood, and point 10 (the sixth level only) is the farthest of all;
- in the Mountain and the Snow the points only the last levels add (9 and 10; in the Snow also 8)
  lie the farthest, behind ridges, so those levels' hunts get longer as they get more crowded, and
  the Snow's point 7 (from its fourth level on) is nearer, so the seven cheetahs there are not yet
  the hardest hunt of the region;
- the targets lie between them, so that wandering animals cross open ground and cover;
- cover keeps a clear ring round the start, and a few open lanes.

    python3 tools/make_levels.py            # rewrites the regions of PlayGame.json
    python3 tools/make_levels.py --check    # fails when the committed scene differs
"""
import math
import os
import random
import sys

from regions import REGIONS
from scene_json import assets, load, run, write
from scene_looks import REGIONS as LOOKS, mesh, region_look

GROUND_SIZE = 1000
GROUND_RESOLUTION = 128
# What a player walks through unseen: below this, a feature is a rise of the ground, not a hill.
START_CLEAR = 18

# Spawn points as (bearing in degrees from north, clockwise; distance from the start), 1 to 10.
# Targets as the same. Ridges as (bearing, distance, length, across-bearing, height, width); hollows and
# hills as (bearing, distance, radius, height). Cover as (kind, count, nearest, farthest).
DESIGN = {
    "Jungle": dict(
        start_bearing=250, start_distance=60,
        spawns=[(30, 95), (150, 110), (265, 120), (80, 250), (200, 190), (330, 210), (120, 270), (20, 300),
                (240, 320), (300, 350)],
        targets=[(60, 95), (170, 120), (285, 110), (350, 180), (220, 230)],
        ridges=[(80, 120, 90, 170, 9, 26), (20, 250, 120, 110, 11, 30), (240, 260, 110, 150, 10, 28)],
        mounds=[(200, 190, 40, -7), (120, 270, 45, -8), (300, 140, 50, 8), (150, 360, 70, 14)],
        cover=[("tree", 18, 25, 380), ("bush", 6, 14, 340), ("rock", 4, 20, 360)],
        roughness=(40, 2.0), spread=1.0),
    "Desert": dict(
        start_bearing=250, start_distance=60,
        spawns=[(10, 100), (130, 115), (250, 125), (60, 240), (180, 210), (300, 230), (100, 290), (0, 360),
                (220, 340), (320, 300)],
        targets=[(40, 110), (150, 140), (270, 130), (340, 220), (200, 260)],
        ridges=[(60, 130, 110, 150, 8, 30), (0, 260, 140, 95, 12, 34), (220, 280, 130, 130, 11, 32),
                (300, 180, 90, 30, 7, 24)],
        mounds=[(100, 290, 55, -9), (180, 210, 45, -6), (140, 60, 40, 6), (330, 380, 80, 18)],
        cover=[("boulder", 16, 30, 400), ("rock", 14, 16, 380), ("cactus", 12, 14, 380)],
        roughness=(36, 2.5), spread=1.05),
    "Mountain": dict(
        start_bearing=250, start_distance=60,
        spawns=[(345, 110), (110, 150), (220, 160), (40, 290), (160, 220), (280, 240), (80, 230), (330, 250),
                (200, 340), (70, 500)],
        targets=[(20, 120), (130, 150), (250, 140), (180, 270)],
        ridges=[(220, 45, 60, 130, 5, 14), (70, 370, 90, 160, 10, 24), (30, 140, 120, 120, 14, 30), (150, 160, 100, 60, 12, 28), (280, 170, 110, 10, 13, 30),
                (330, 270, 140, 60, 16, 34), (200, 290, 120, 110, 15, 32)],
        mounds=[(80, 300, 55, -10), (250, 380, 60, -11), (60, 60, 35, 7), (120, 420, 90, 30), (300, 430, 90, 34),
                (70, 425, 45, -12)],
        cover=[("pine", 16, 22, 400), ("boulder", 10, 25, 400), ("rock", 6, 16, 380)],
        roughness=(46, 3.5), spread=0.85),
    "Snow": dict(
        start_bearing=250, start_distance=60,
        spawns=[(15, 110), (180, 150), (300, 160), (10, 270), (130, 260), (250, 280), (90, 200), (330, 340),
                (190, 360), (60, 600)],
        targets=[(30, 130), (140, 150), (260, 140), (350, 240), (200, 260)],
        ridges=[(300, 45, 60, 30, 5, 14), (0, 140, 120, 100, 10, 28), (120, 170, 110, 40, 11, 30), (240, 180, 120, 160, 12, 30),
                (60, 300, 150, 150, 13, 32)],
        mounds=[(90, 310, 50, -8), (190, 350, 55, -9), (330, 330, 50, -8), (300, 60, 35, 6)],
        cover=[("pine", 16, 22, 400), ("rock", 6, 16, 380), ("drift", 8, 18, 380)],
        roughness=(44, 2.5), spread=0.8),
}

# A rim of high hills round each region's square, where the far scenery stands.
RIM = dict(count=14, distance=470, radius=120, height=(30, 55))


def polar(origin, bearing, distance):
    a = math.radians(bearing)
    return (origin[0] + math.sin(a) * distance, origin[1] + math.cos(a) * distance)


def smooth(t):
    return t * t * (3 - 2 * t)


def lift(feature, x, z):
    (ax, az), (bx, bz) = feature["from"], feature.get("to", feature["from"])
    abx, abz, apx, apz = bx - ax, bz - az, x - ax, z - az
    length2 = abx * abx + abz * abz
    t = min(1.0, max(0.0, (apx * abx + apz * abz) / length2)) if length2 > 0 else 0.0
    d = math.hypot(apx - abx * t, apz - abz * t)
    return 0.0 if d >= feature["radius"] else feature["height"] * smooth(1 - d / feature["radius"])


def height(features, x, z):
    """The designed height, as the engine's Terrain sums it (the drawn grid differs by centimetres)."""
    return sum(lift(f, x, z) for f in features)


def rounded(p):
    return [round(v, 2) for v in p]


def features_of(name, d, start):
    rng = random.Random("relief " + name)
    feats = []
    for bearing, distance, length, across, h, width in d["ridges"]:
        mid = polar(start, bearing, distance)
        a, b = polar(mid, across, length / 2), polar(mid, across + 180, length / 2)
        feats.append({"from": rounded(a), "to": rounded(b), "radius": width, "height": h})
    for bearing, distance, radius, h in d["mounds"]:
        feats.append({"from": rounded(polar(start, bearing, distance)), "radius": radius, "height": h})
    for i in range(RIM["count"]):
        p = polar((0, 0), i * 360 / RIM["count"] + rng.uniform(-8, 8), RIM["distance"] + rng.uniform(-20, 30))
        feats.append({"from": rounded(p), "radius": RIM["radius"], "height": round(rng.uniform(*RIM["height"]), 1)})
    count, amplitude = d["roughness"]
    for _ in range(count):
        p = polar((0, 0), rng.uniform(0, 360), 420 * math.sqrt(rng.random()))
        if math.dist(p, start) < START_CLEAR + 25:
            continue
        feats.append({"from": rounded(p), "radius": round(rng.uniform(14, 34), 1),
                      "height": round(rng.uniform(-amplitude, amplitude), 2)})
    return feats


# Cover: what each kind is made of, from primitives with a collider each (centre y, size) at scale 1.
def tree(s, colour, trunk):
    return [("cylinder", trunk, (0, 1.6 * s, 0), (0.5 * s, 3.2 * s, 0.5 * s), ("capsule", 0.28 * s, 3.2 * s)),
            ("sphere", colour, (0, 4.2 * s, 0), (3.6 * s, 3.0 * s, 3.6 * s), ("sphere", 1.6 * s))]


def pine(s, colour, trunk):
    return [("cylinder", trunk, (0, 1.2 * s, 0), (0.45 * s, 2.4 * s, 0.45 * s), ("capsule", 0.25 * s, 2.4 * s)),
            ("cone", colour, (0, 3.6 * s, 0), (3.4 * s, 4.2 * s, 3.4 * s), ("capsule", 1.1 * s, 4.2 * s)),
            ("cone", colour, (0, 6.0 * s, 0), (2.2 * s, 3.0 * s, 2.2 * s), None)]


def bush(s, colour, _):
    return [("sphere", colour, (0, 0.6 * s, 0), (2.2 * s, 1.4 * s, 2.2 * s), ("sphere", 0.75 * s))]


def rock(s, colour, _):
    return [("sphere", colour, (0, 0.5 * s, 0), (2.2 * s, 1.4 * s, 1.8 * s), ("sphere", 0.8 * s))]


def boulder(s, colour, _):
    return [("sphere", colour, (0, 1.4 * s, 0), (5.0 * s, 3.4 * s, 4.2 * s), ("sphere", 1.9 * s))]


def cactus(s, colour, _):
    return [("capsule", colour, (0, 1.7 * s, 0), (0.6 * s, 1.7 * s, 0.6 * s), ("capsule", 0.3 * s, 3.4 * s)),
            ("capsule", colour, (0.55 * s, 2.0 * s, 0), (0.35 * s, 0.5 * s, 0.35 * s), None)]


def drift(s, colour, _):
    return [("sphere", colour, (0, 0.2 * s, 0), (4.0 * s, 1.8 * s, 2.6 * s), ("sphere", 0.95 * s))]


KINDS = {"tree": tree, "pine": pine, "bush": bush, "rock": rock, "boulder": boulder, "cactus": cactus, "drift": drift}
COLOURS = {
    "Jungle": dict(tree=((0.16, 0.42, 0.14), (0.36, 0.25, 0.14)), bush=((0.2, 0.44, 0.15), None),
                   rock=((0.45, 0.44, 0.4), None)),
    "Desert": dict(boulder=((0.7, 0.5, 0.34), None), rock=((0.72, 0.54, 0.38), None), cactus=((0.32, 0.5, 0.26), None)),
    "Mountain": dict(pine=((0.14, 0.3, 0.18), (0.3, 0.22, 0.15)), boulder=((0.5, 0.5, 0.5), None),
                     rock=((0.55, 0.55, 0.53), None)),
    "Snow": dict(pine=((0.2, 0.32, 0.26), (0.28, 0.22, 0.18)), rock=((0.36, 0.37, 0.42), None),
                 drift=((0.95, 0.96, 1.0), None)),
}


def collider(shape, centre):
    kind = shape[0]
    if kind == "sphere":
        return {"type": "SphereCollider", "fields": {"center": rounded(centre), "radius": round(shape[1], 2)}}
    return {"type": "CapsuleCollider", "fields": {"center": rounded(centre), "radius": round(shape[1], 2),
                                                  "height": round(shape[2], 2)}}


def cover_item(name, kind, position, yaw, s, colour, trunk):
    parts = KINDS[kind](s, colour, trunk)
    children, colliders = [], []
    for i, (shape, col, centre, size, solid) in enumerate(parts):
        children.append({"name": f"Part{i}", "position": rounded(centre), "scale": rounded(size),
                         "components": [mesh(shape, col)]})
        if solid:
            colliders.append(collider(solid, centre))
    return {"name": name, "position": rounded(position), "rotation": [0, round(yaw, 1), 0],
            "components": colliders, "children": children}


def cover_of(name, d, start, features, points):
    rng = random.Random("cover " + name)
    items = []
    for kind, count, nearest, farthest in d["cover"]:
        colour, trunk = COLOURS[name][kind]
        placed = 0
        while placed < count:
            p = polar((0, 0), rng.uniform(0, 360), math.sqrt(rng.uniform(nearest ** 2, farthest ** 2)))
            # Clear of the start and of the points animals stand and wander to.
            if math.dist(p, start) < START_CLEAR or any(math.dist(p, q) < 6 for q in points):
                continue
            placed += 1
            s = rng.uniform(0.8, 1.4)
            items.append(cover_item(f"{kind.capitalize()}{placed}", kind, (p[0], height(features, *p) - 0.15, p[1]),
                                    rng.uniform(0, 360), s, colour, trunk))
    return {"name": "Cover", "children": items}


def region_objects(r):
    d = DESIGN[r.name]
    cx, cz = r.centre
    start = polar((0, 0), d["start_bearing"], d["start_distance"])
    spread = d["spread"]
    spawns = [polar(start, b, dist * spread) for b, dist in d["spawns"]]
    targets = [polar(start, b, dist * spread) for b, dist in d["targets"]]
    features = features_of(r.name, d, start)

    def at(name, p, lift_by=0.0):
        return {"name": name, "position": rounded((cx + p[0], height(features, *p) + lift_by, cz + p[1]))}

    objs = [at(f"{r.name}Pos", start, 0.2)]
    # Each animal starts facing the start point, as if it had just heard something.
    for i, p in enumerate(spawns):
        o = at(f"{r.letter}Spawnpoints{i + 1}", p, 0.3)
        o["rotation"] = [0, round(math.degrees(math.atan2(start[0] - p[0], start[1] - p[1])), 1), 0]
        objs.append(o)
    objs += [at(f"{r.letter}Target{i + 1}", p) for i, p in enumerate(targets)]
    land = region_look(r.name, LOOKS[r.name])
    land["components"][0]["fields"].update({"groundSize": GROUND_SIZE, "hills": 0, "flatRadius": 0})
    land["components"][1:1] = [
        {"type": "Terrain", "fields": {"size": GROUND_SIZE, "resolution": GROUND_RESOLUTION, "features": features}},
        {"type": "GroundCollider"}]
    # The scattered scenery is only far away now, on the rim and past it: a scatter has no colliders, and
    # nothing should hide an animal that does not stop a bullet. Grass hides nothing.
    for child in land["children"]:
        f = child["components"][0]["fields"]
        if f["kind"] != "grass":
            f["innerRadius"] = max(f["innerRadius"], 440)
            f["outerRadius"] = max(f["outerRadius"], 520)
    land["children"].append(cover_of(r.name, d, start, features, spawns + targets + [start]))
    return objs + [land]


def generate():
    path = os.path.join(assets(), "scenes", "main", "PlayGame.json")
    scene = load(path)
    regions = next(o for o in scene["objects"] if o["name"] == "Regions")
    for r in REGIONS:
        obj = next(c for c in regions["children"] if c["name"] == r.name)
        obj["children"] = region_objects(r)
    # Outside the four regions' grounds, a floor far below, so nothing falls for ever.
    ground = next(o for o in scene["objects"] if o["name"] == "Ground")
    ground["position"] = [0, -60, 0]
    write(path, scene)


if __name__ == "__main__":
    sys.exit(run("make_levels.py", generate, sys.argv[1:]))
