#!/usr/bin/env python3
"""Writes the looks of the hunt into its data files: each region's colours, sky and scenery (placed on
the land by make_levels.py), the sun, the
HUD layout, the rifle in the gun view, bullets, shells and muzzle flashes, and the animals' bodies
built from primitives in their species' shapes and colours (the main build's animal templates are
written whole by make_animals.py, which calls animal_model and dead_model here). Run it again after
changing a table below; it replaces what it wrote before and leaves everything else in the files as
it is.

    tools/scene_looks.py    # writes assets/scenes/main/{PlayGame,menu,GunStore}.json,
                            # assets/scenes/classic/WolfLevel*.json and assets/templates/*.json
    tools/scene_looks.py --check    # fails when a committed file differs from what it writes now
"""
import os
import sys

from hunt_feedback import add_animal_sounds, hit_puff, hud_feedback
from scene_json import assets, load, run, write


def mesh(mesh, color, **fields):
    f = {"mesh": mesh, "color": list(color) + ([1] if len(color) == 3 else [])}
    f.update(fields)
    return {"type": "MeshRenderer", "fields": f}


def part(name, shape, color, position, scale, rotation=None, children=None, extra=None, **fields):
    o = {"name": name, "position": [round(v, 3) for v in position]}
    if rotation:
        o["rotation"] = rotation
    o["scale"] = [round(v, 3) for v in scale]
    o["components"] = [mesh(shape, color, **fields)] + (extra or [])
    if children:
        o["children"] = children
    return o


def pivot(name, position, children, components=None, rotation=None):
    o = {"name": name, "position": [round(v, 3) for v in position]}
    if rotation:
        o["rotation"] = rotation
    if components:
        o["components"] = components
    o["children"] = children
    return o


# ---------------------------------------------------------------------------------------------------
# Regions
# ---------------------------------------------------------------------------------------------------

REGIONS = {
    "Jungle": dict(centre=(0, 0), ground=(0.24, 0.42, 0.15), hills=35,
                   sky=(0.38, 0.6, 0.85), horizon=(0.68, 0.78, 0.7), ambient=(0.38, 0.45, 0.38), fog=(70, 460),
                   props=[("Trees", "tree", 260, 70, 470, (0.14, 0.4, 0.13), (0.35, 0.24, 0.14), 0.9, 1.5),
                          ("Palms", "palm", 90, 60, 420, (0.22, 0.5, 0.18), (0.45, 0.33, 0.2), 0.8, 1.3),
                          ("Bushes", "bush", 160, 15, 300, (0.18, 0.42, 0.14), (0.3, 0.2, 0.1), 0.6, 1.4),
                          ("Grass", "grass", 900, 0, 140, (0.3, 0.55, 0.18), (0.3, 0.5, 0.2), 0.8, 1.6)]),
    "Desert": dict(centre=(2000, 0), ground=(0.86, 0.72, 0.48), hills=28,
                   sky=(0.35, 0.58, 0.9), horizon=(0.93, 0.86, 0.72), ambient=(0.5, 0.46, 0.4), fog=(120, 700),
                   props=[("Cacti", "cactus", 120, 20, 450, (0.32, 0.5, 0.26), (0.3, 0.45, 0.25), 0.7, 1.3),
                          ("Rocks", "rock", 140, 12, 420, (0.72, 0.52, 0.36), (0.6, 0.45, 0.3), 0.6, 1.8),
                          ("Boulders", "boulder", 40, 110, 480, (0.7, 0.48, 0.32), (0.6, 0.42, 0.3), 1.0, 2.4),
                          ("DryGrass", "grass", 500, 0, 160, (0.72, 0.62, 0.35), (0.6, 0.5, 0.3), 0.7, 1.3)]),
    "Mountain": dict(centre=(0, 2000), ground=(0.42, 0.46, 0.36), hills=70,
                     sky=(0.45, 0.62, 0.82), horizon=(0.74, 0.8, 0.85), ambient=(0.4, 0.42, 0.45), fog=(90, 620),
                     props=[("Pines", "pine", 280, 70, 470, (0.14, 0.3, 0.18), (0.3, 0.22, 0.15), 0.9, 1.6),
                            ("Boulders", "boulder", 70, 60, 450, (0.5, 0.5, 0.5), (0.45, 0.45, 0.45), 0.8, 2.2),
                            ("Rocks", "rock", 180, 10, 300, (0.55, 0.55, 0.53), (0.5, 0.5, 0.5), 0.5, 1.5),
                            ("Grass", "grass", 600, 0, 130, (0.36, 0.48, 0.25), (0.3, 0.4, 0.2), 0.7, 1.3)]),
    "Snow": dict(centre=(2000, 2000), ground=(0.9, 0.93, 0.97), hills=45,
                 sky=(0.6, 0.72, 0.86), horizon=(0.86, 0.89, 0.94), ambient=(0.55, 0.58, 0.65), fog=(50, 400),
                 props=[("Pines", "pine", 260, 70, 470, (0.2, 0.32, 0.26), (0.28, 0.22, 0.18), 0.9, 1.6),
                        ("Rocks", "rock", 120, 12, 380, (0.36, 0.37, 0.42), (0.3, 0.3, 0.35), 0.6, 1.6),
                        ("Drifts", "snowdrift", 120, 10, 400, (0.96, 0.97, 1.0), (0.9, 0.9, 0.95), 0.7, 1.8)]),
}


def region_look(name, r):
    cx, cz = r["centre"]
    children = []
    for i, (pname, kind, count, inner, outer, color, trunk, lo, hi) in enumerate(r["props"]):
        children.append({"name": pname, "position": [0, 0, 0], "components": [{"type": "PropScatter", "fields": {
            "kind": kind, "count": count, "innerRadius": inner, "outerRadius": outer,
            "minScale": lo, "maxScale": hi, "color": list(color) + [1], "trunk": list(trunk) + [1],
            "seed": 11 + i + 17 * list(REGIONS).index(name)}}]})
    env = {"type": "Environment", "fields": {
        "min": [cx - 500, -100, cz - 500], "max": [cx + 500, 600, cz + 500],
        "sky": list(r["sky"]) + [1], "horizon": list(r["horizon"]) + [1], "ambient": list(r["ambient"]) + [1],
        "fogStart": r["fog"][0], "fogEnd": r["fog"][1]}}
    return {"name": "Land", "position": [cx, 0, cz],
            "components": [mesh("ground", r["ground"], groundSize=1000, hills=r["hills"], flatRadius=110), env],
            "children": children}


# ---------------------------------------------------------------------------------------------------
# HUD
# ---------------------------------------------------------------------------------------------------

GOLD = [0.98, 0.88, 0.55, 1]
PANEL_BUTTON = {"color": [0.28, 0.22, 0.12, 0.95], "fontSize": 30}

# The HUD keeps its shape on every screen: the screen stretches the design space's x while text grows
# with the height, so each element is held by its place on the screen (engine/design_space.h) instead:
# the pause button with the count of animals left by the top left corner, the countdown by the top's
# middle, the panels by the middle. The dark bar behind them spans the screen (hunt_feedback.py).
HUD_LAYOUT = {
    "Time": {"rect": [540, 12, 200, 64], "anchor": "top", "fontSize": 48, "align": "center"},
    "Stages": {"rect": [120, 12, 120, 64], "anchor": "top-left", "fontSize": 48, "align": "left", "color": GOLD},
    "PauseButton": {"rect": [24, 16, 76, 56], "anchor": "top-left", "text": "II", "fontSize": 30, "shortcut": "P"},
}
PANELS = {
    "Pause": ("Paused", ["Resume", "Options", "Restart", "Menu", "Rate", "More", "StoreApps"],
              {"StoreApps": "Our games", "More": "More games", "Rate": "Rate us"}),
    "NextLevelPanel": ("Level complete!", ["Next", "Restart", "Menu"], {"Next": "Next level"}),
    "Gameover": ("Time is up", ["Restart", "Menu"], {}),
    "Escape": ("Leave the hunt?", ["Yes", "No"], {}),
}


def set_fields(obj, type_name, fields):
    for c in obj.get("components", []):
        if c["type"] == type_name:
            c.setdefault("fields", {}).update(fields)
            return
    obj.setdefault("components", []).append({"type": type_name, "fields": dict(fields)})


def layout_hud(hud):
    by_name = {c["name"]: c for c in hud["children"]}
    set_fields(by_name["Time"], "Label", HUD_LAYOUT["Time"])
    set_fields(by_name["Stages"], "Label", HUD_LAYOUT["Stages"])
    set_fields(by_name["PauseButton"], "Button", HUD_LAYOUT["PauseButton"])
    # A caption for the count of animals left, on its line and before it: "Left: 3". It ends where the
    # number starts, so the two read as one whatever the width of the caption's letters.
    hud["children"] = [c for c in hud["children"] if c["name"] != "StagesCaption"]
    hud["children"].insert(2, {"name": "StagesCaption", "components": [{"type": "Label", "fields": {
        "text": "Left:", "rect": [104, 16, 96, 56], "anchor": "top-left", "fontSize": 32, "align": "right",
        "color": [1, 1, 1, 0.9]}}]})
    by_name["Stages"]["components"][0]["fields"]["rect"] = [206, 12, 120, 60]
    for name, (title, buttons, texts) in PANELS.items():
        panel = by_name[name]
        # A long panel packs its buttons closer, so its title stays clear of the countdown above it.
        pitch = 84 if len(buttons) <= 5 else 74
        height = 130 + pitch * len(buttons)
        top = (800 - height) / 2
        set_fields(panel, "Panel", {"rect": [440, top, 400, height], "anchor": "center", "title": title})
        for i, child in enumerate(c for c in panel["children"] if c["name"] in buttons):
            fields = dict(PANEL_BUTTON)
            fields.update({"rect": [490, top + 100 + pitch * i, 300, 64], "anchor": "center",
                           "text": texts.get(child["name"], child["name"])})
            set_fields(child, "Button", fields)


# ---------------------------------------------------------------------------------------------------
# Rifle, bullets, shells, muzzle flashes
# ---------------------------------------------------------------------------------------------------

WOOD, METAL, GLASS = (0.42, 0.26, 0.13), (0.16, 0.17, 0.18), (0.1, 0.14, 0.2)


def rifle_model():
    o = dict(overlay=True)
    # A little smaller than life: the gun view's narrow field of view makes it large on screen.
    return {"name": "Model", "position": [0.02, 0.03, 0], "scale": [0.75, 0.75, 0.75], "children": [
        part("Stock", "box", WOOD, (0, -0.05, -0.18), (0.07, 0.11, 0.42), **o),
        part("Grip", "box", WOOD, (0, -0.1, 0.02), (0.05, 0.12, 0.06), rotation=[20, 0, 0], **o),
        part("Receiver", "box", METAL, (0, 0, 0.1), (0.06, 0.07, 0.26), **o),
        part("Barrel", "cylinder", METAL, (0, 0.01, 0.5), (0.03, 0.6, 0.03), rotation=[90, 0, 0], **o),
        part("Forend", "box", WOOD, (0, -0.02, 0.33), (0.06, 0.06, 0.22), **o),
        part("Scope", "cylinder", METAL, (0, 0.075, 0.1), (0.045, 0.32, 0.045), rotation=[90, 0, 0], **o),
        part("ScopeFront", "cylinder", METAL, (0, 0.075, 0.27), (0.06, 0.06, 0.06), rotation=[90, 0, 0], **o),
        part("ScopeLens", "cylinder", GLASS, (0, 0.075, 0.301), (0.05, 0.005, 0.05), rotation=[90, 0, 0], **o),
        part("Mount", "box", METAL, (0, 0.045, 0.1), (0.02, 0.03, 0.08), **o),
    ]}


def shotgun_model():
    """The classic kit's second weapon: a short pump gun, dark wood and blued steel, no scope."""
    o = dict(overlay=True)
    return {"name": "Model", "position": [0.02, 0.1, 0], "scale": [0.75, 0.75, 0.75], "children": [
        part("Stock", "box", (0.3, 0.18, 0.1), (0, -0.06, -0.2), (0.07, 0.12, 0.36), **o),
        part("Receiver", "box", METAL, (0, 0, 0.06), (0.065, 0.08, 0.2), **o),
        part("Barrel", "cylinder", METAL, (0, 0.02, 0.38), (0.04, 0.46, 0.04), rotation=[90, 0, 0], **o),
        part("Tube", "cylinder", METAL, (0, -0.025, 0.34), (0.035, 0.38, 0.035), rotation=[90, 0, 0], **o),
        part("Pump", "box", (0.3, 0.18, 0.1), (0, -0.03, 0.3), (0.07, 0.06, 0.16), **o),
        part("Bead", "sphere", (0.85, 0.8, 0.6), (0, 0.045, 0.6), (0.012, 0.012, 0.012), **o),
    ]}


def bullet_model():
    # A tracer's streak: long enough to be seen for the frame or two it is on screen.
    return part("Model", "capsule", (1.0, 0.9, 0.55), (0, 0, -0.6), (0.035, 0.6, 0.035), rotation=[90, 0, 0], unlit=True)


def shell_model():
    # Drawn with the rifle by the gun view, so a shell is never seen inside the scope picture.
    return part("Model", "cylinder", (0.85, 0.65, 0.25), (0, 0, 0), (0.02, 0.06, 0.02), rotation=[90, 0, 0],
                overlay=True)


def muzzle_model():
    # Drawn with the rifle by the gun view, as a shell is. In the scene's own view the flash would hang
    # before the eye whenever time stops with one alive (the level-complete panel comes at the shot).
    return {"name": "Model", "position": [0, 0, 0], "children": [
        part("Core", "sphere", (1.0, 0.97, 0.8, 0.95), (0, 0, 0.04), (0.14, 0.14, 0.18), unlit=True, overlay=True),
        part("Flash", "sphere", (1.0, 0.75, 0.3, 0.55), (0, 0, 0.08), (0.32, 0.32, 0.42), unlit=True, overlay=True),
        part("Spike", "cone", (1.0, 0.6, 0.2, 0.6), (0, 0, 0.4), (0.12, 0.55, 0.12), rotation=[90, 0, 0], unlit=True,
             overlay=True),
    ]}


# ---------------------------------------------------------------------------------------------------
# Animals
# ---------------------------------------------------------------------------------------------------

# The looks of an animal from its species' entry: the main build's species are tools/make_animals.py's
# table, which writes their templates whole; the classic build's wolf is here.
WOLF = dict(coat=(0.45, 0.44, 0.42), belly=(0.75, 0.73, 0.7), size=(0.5, 0.9, 1.4), head=(0, 0.8, 0.8),
            leg=0.45, extras="ears")


def animal_model(s):
    w, h, l = s["size"]
    coat, belly = s["coat"], s["belly"]
    leg = s["leg"]
    body_h = max(h - leg - 0.1 * h, 0.3 * h)
    body_y = leg + body_h / 2
    hx, hy, hz = s["head"]
    head_r = max(0.17, 0.18 * h)
    stride = leg * 1.8
    legs = []
    for i, (x, z, ph) in enumerate([(-1, 1, 0), (1, 1, 180), (-1, -1, 180), (1, -1, 0)]):
        name = ["LegFL", "LegFR", "LegBL", "LegBR"][i]
        thick = max(0.07, 0.2 * w) if s["extras"] != "trunk" else 0.42 * w
        legs.append(pivot(name, (x * w * 0.3, leg + 0.05 * h, z * l * 0.34), [
            part("Upper", "capsule", coat, (0, -leg * 0.5, 0), (thick, leg * 0.5, thick)),
            part("Hoof", "box", (0.15, 0.12, 0.1), (0, -leg + 0.03, 0.01), (thick * 1.05, 0.06, thick * 1.2))],
            components=[{"type": "LimbSwing", "fields": {"angle": 28, "stride": round(stride, 2), "phase": ph}}]))
    body = [part("Body", "capsule", coat, (0, body_y, 0), (w, l * 0.5, body_h), rotation=[90, 0, 0]),
            part("Belly", "capsule", belly, (0, body_y - body_h * 0.18, 0), (w * 0.85, l * 0.42, body_h * 0.7),
                 rotation=[90, 0, 0])]
    neck_len = ((hy - body_y) ** 2 + (hz - l * 0.35) ** 2) ** 0.5
    neck = part("Neck", "capsule", coat, (0, (body_y + hy) / 2, (l * 0.35 + hz) / 2),
                (max(0.12, w * 0.38), max(0.1, neck_len * 0.6), max(0.12, w * 0.38)),
                rotation=[round(90 - 57.3 * __import__("math").atan2(hy - body_y, hz - l * 0.35), 1), 0, 0])
    head = [part("Head", "sphere", coat, (hx, hy, hz), (head_r * 2, head_r * 1.8, head_r * 2.4)),
            part("Snout", "capsule", belly if s["extras"] in ("horns",) else coat, (hx, hy - head_r * 0.3, hz + head_r * 1.05),
                 (head_r * 0.9, head_r * 0.6, head_r * 0.9), rotation=[90, 0, 0]),
            part("EyeL", "sphere", (0.05, 0.04, 0.03), (hx - head_r * 0.6, hy + head_r * 0.3, hz + head_r * 0.7),
                 (0.06 + head_r * 0.1,) * 3),
            part("EyeR", "sphere", (0.05, 0.04, 0.03), (hx + head_r * 0.6, hy + head_r * 0.3, hz + head_r * 0.7),
                 (0.06 + head_r * 0.1,) * 3)]
    tail = part("Tail", "capsule", coat, (0, body_y + body_h * 0.2, -l * 0.5 - 0.1 * l), (0.06 + 0.03 * w, 0.18 * l, 0.06 + 0.03 * w),
                rotation=[150, 0, 0])
    extras = []
    e = s["extras"]
    mark = s.get("mark", (0.1, 0.1, 0.1))
    if e == "stripes":
        for i in range(7):
            z = -l * 0.36 + i * l * 0.12
            extras.append(part(f"Stripe{i}", "box", mark, (0, body_y + body_h * 0.05, z), (w * 1.02, body_h * 0.92, l * 0.035)))
    if e == "spots":
        for i in range(14):
            z = -l * 0.35 + (i % 7) * l * 0.11
            side = -1 if i < 7 else 1
            extras.append(part(f"Spot{i}", "sphere", mark, (side * w * 0.47, body_y + ((i * 37) % 5 - 2) * body_h * 0.1, z),
                               (0.05, 0.07, 0.07)))
    if e == "mane":
        extras.append(part("Mane", "sphere", mark, (hx, hy - head_r * 0.1, hz - head_r * 0.5), (head_r * 3.2, head_r * 3.2, head_r * 2.4)))
        extras.append(part("TailTuft", "sphere", mark, (0, body_y - body_h * 0.3, -l * 0.5 - 0.28 * l), (0.14, 0.14, 0.14)))
    if e == "horns":
        for x in (-1, 1):
            extras.append(part(f"Horn{'L' if x < 0 else 'R'}", "cone", (0.2, 0.17, 0.12), (hx + x * head_r * 0.45, hy + head_r * 1.4, hz - head_r * 0.2),
                               (0.05, 0.4, 0.05), rotation=[-25, 0, x * 10]))
    if e == "horn":
        extras.append(part("Horn", "cone", (0.75, 0.7, 0.62), (hx, hy + head_r * 0.2, hz + head_r * 1.4), (0.16, 0.42, 0.16), rotation=[30, 0, 0]))
        extras.append(part("Horn2", "cone", (0.75, 0.7, 0.62), (hx, hy + head_r * 0.45, hz + head_r * 0.8), (0.1, 0.22, 0.1), rotation=[20, 0, 0]))
    if e == "trunk":
        extras.append(part("Trunk", "capsule", coat, (hx, hy - head_r * 1.1, hz + head_r * 0.9), (0.22, 0.7, 0.22), rotation=[-15, 0, 0]))
        for x in (-1, 1):
            extras.append(part(f"Ear{'L' if x < 0 else 'R'}", "box", belly, (hx + x * head_r * 1.05, hy, hz - head_r * 0.3),
                               (0.08, 1.0, 0.8), rotation=[0, x * 25, 0]))
            extras.append(part(f"Tusk{'L' if x < 0 else 'R'}", "cone", (0.95, 0.93, 0.85), (hx + x * 0.25, hy - head_r * 0.9, hz + head_r * 0.9),
                               (0.1, 0.6, 0.1), rotation=[-70, 0, 0]))
    if e == "ears":
        for x in (-1, 1):
            extras.append(part(f"Ear{'L' if x < 0 else 'R'}", "cone", coat, (hx + x * head_r * 0.5, hy + head_r * 1.1, hz - head_r * 0.2), (0.1, 0.18, 0.06)))
    # The whole body bobs in step with the legs.
    body_group = pivot("Torso", (0, 0, 0), body + [neck, tail] + head + extras,
                       components=[{"type": "LimbSwing", "fields": {"angle": 0, "bob": round(0.03 * h, 3), "stride": round(stride / 2, 2)}}])
    return pivot("Model", (0, 0, 0), [body_group] + legs)


def dead_model(s):
    m = animal_model(s)
    # Lying on its side on the ground, legs out, no gait.
    m["rotation"] = [0, 0, 90]
    m["position"] = [s["size"][1] * 0.45 - s["leg"] * 0.2, 0.05, 0]

    def strip(o):
        o["components"] = [c for c in o.get("components", []) if c["type"] != "LimbSwing"]
        if not o["components"]:
            del o["components"]
        for c in o.get("children", []):
            strip(c)
    strip(m)
    return m


# ---------------------------------------------------------------------------------------------------
# Writing
# ---------------------------------------------------------------------------------------------------

def at_path(obj, path):
    """The object at a path of child names below obj, or None."""
    for name in path.split("/"):
        obj = next((c for c in obj.get("children", []) if c["name"] == name), None)
        if obj is None:
            return None
    return obj


def replace_child(obj, child):
    kids = [c for c in obj.get("children", []) if c["name"] != child["name"]]
    kids.append(child)
    obj["children"] = kids


def replace_objects(scene, *objs):
    """Drops the scene's top-level objects named as any of objs, then appends objs in their order."""
    names = {o["name"] for o in objs}
    scene["objects"] = [o for o in scene["objects"] if o["name"] not in names] + list(objs)


def sun(rotation, color, intensity):
    return {"name": "Sun", "rotation": rotation, "components": [
        {"type": "Sun", "fields": {"color": color, "intensity": intensity}}]}


def play_game():
    path = os.path.join(assets(), "scenes", "main", "PlayGame.json")
    scene = load(path)
    objects = {o["name"]: o for o in scene["objects"]}
    layout_hud(objects["HUD"])
    hud_feedback(objects["HUD"])
    # The regions' land (its looks from region_look, its ground, cover and points) is make_levels.py's.
    rifle = objects["Player"]["children"][0]["children"]
    for c in rifle:
        if c["name"] == "Rifle":
            replace_child(c, rifle_model())
    replace_objects(scene, sun([48, -35, 0], [1, 0.95, 0.85, 1], 1.05))
    write(path, scene)


# ---------------------------------------------------------------------------------------------------
# Menu and showroom
# ---------------------------------------------------------------------------------------------------

def button(rect, text, size=30, **more):
    f = {"rect": rect, "text": text, "fontSize": size}
    f.update(more)
    return ("Button", f)


BIG = {"color": [0.36, 0.24, 0.1, 0.95]}
MENU_LAYOUT = {
    "Canvas/MainMenu/Play": [button([490, 330, 300, 96], "PLAY", 52, **BIG)],
    "Canvas/MainMenu/Showroom": [button([490, 446, 300, 64], "Gun showroom")],
    "Canvas/MainMenu/Settings": [button([490, 526, 300, 64], "Settings")],
    "Canvas/MainMenu/Options": [button([490, 606, 300, 64], "Options")],
    "Canvas/MainMenu/Rate": [button([40, 716, 150, 56], "Rate us", 24)],
    "Canvas/MainMenu/More": [button([206, 716, 180, 56], "More games", 24)],
    "Canvas/MainMenu/Store": [button([402, 716, 170, 56], "Our games", 24)],
    "Canvas/MainMenu/Exit": [button([1090, 716, 150, 56], "Exit", 24)],
    "Canvas/MainMenu/Sound": [button([1110, 24, 146, 52], "On / Off", 22)],
    "Canvas/MainMenu/SoundON": [button([1110, 84, 146, 52], "On", 22)],
    "Canvas/MainMenu/SoundOFF": [button([1110, 84, 146, 52], "Off", 22)],
    "Canvas/MainMenu/SoundsLabel": [("Label", {"rect": [940, 24, 160, 52], "fontSize": 24, "align": "right"})],
    "Canvas/MainMenu/MusicLabel": [("Label", {"rect": [940, 84, 160, 52], "fontSize": 24, "align": "right"})],
    "Canvas/LevelSelection/Buttons-scene/Hunt": [button([490, 352, 300, 96], "HUNT", 52, **BIG)],
    "Canvas/LevelSelection/Buttons-scene/Back": [button([40, 716, 160, 56], "Back", 24)],
    "Canvas/LevelSelection/HuntingStart/Next": [button([1130, 370, 100, 100], ">", 56)],
    "Canvas/LevelSelection/HuntingStart/Prev": [button([50, 370, 100, 100], "<", 56)],
    "Canvas/LevelSelection/HuntingStart/Button-Jungle": [button([170, 150, 220, 64], "Jungle")],
    "Canvas/LevelSelection/HuntingStart/Button-Desert": [button([410, 150, 220, 64], "Desert")],
    "Canvas/LevelSelection/HuntingStart/Button-Mountain": [button([650, 150, 220, 64], "Mountain")],
    "Canvas/LevelSelection/HuntingStart/Button-Snow": [button([890, 150, 220, 64], "Snow")],
    "Canvas/LevelSelection/HuntingStart/Button-Swap": [button([1090, 716, 150, 56], "Turn", 24)],
    "Canvas/LevelSelection/HuntingStart/Back": [button([40, 716, 160, 56], "Back", 24)],
    "Canvas/Escape": [("Panel", {"rect": [440, 250, 400, 300], "title": ""})],
    "Canvas/Escape/Question": [("Label", {"rect": [440, 300, 400, 60], "fontSize": 36, "align": "center"})],
    "Canvas/Escape/Yes": [button([470, 430, 160, 64], "Yes")],
    "Canvas/Escape/NO": [button([650, 430, 160, 64], "No")],
    "Canvas/LoadingPanel": [("Panel", {"rect": [0, 0, 1280, 800], "color": [0.04, 0.06, 0.04, 0.92], "title": ""})],
    "Canvas/LoadingPanel/Text": [("Label", {"rect": [0, 360, 1280, 80], "fontSize": 48, "align": "center"})],
    "Canvas/GunChange": [("Panel", {"rect": [0, 0, 1280, 800], "color": [0.04, 0.06, 0.04, 0.92], "title": ""})],
    "Canvas/GunChange/Text": [("Label", {"rect": [0, 360, 1280, 80], "fontSize": 48, "align": "center"})],
}
for region in ["Jungle", "Desert", "Mountain", "Snow"]:
    for i in range(6):
        MENU_LAYOUT[f"Canvas/LevelSelection/HuntingStart/{region}-Levels/{region[0]}Level{i + 1}"] = [
            button([225 + i * 140, 330, 120, 120], "", 30, color=[0.3, 0.22, 0.1, 0.95])]
        MENU_LAYOUT[f"Canvas/LevelSelection/HuntingStart/{region}-Levels/{region[0]}Level{i + 1}/Number"] = [
            ("Label", {"rect": [225 + i * 140, 330, 120, 120], "fontSize": 56, "align": "center"})]
        # A padlock hanging on the locked button's lower right corner; the number stays readable.
        MENU_LAYOUT[f"Canvas/LevelSelection/HuntingStart/{region}-Levels/{region[0]}Lock{i + 1}"] = [
            ("Image", {"rect": [225 + i * 140 + 62, 330 + 58, 72, 72], "texture": "Lock"})]

STORE_LAYOUT = {
    "Canvas/Next": [button([1110, 350, 120, 100], ">", 56)],
    "Canvas/Prev": [button([50, 350, 120, 100], "<", 56)],
    "Canvas/Back": [button([40, 716, 160, 56], "Back", 24)],
}
for name in ["M24Des", "M24_SemiDes", "SniperDes", "AwpDes", "FutusDes"]:
    STORE_LAYOUT["Canvas/" + name] = [("Label", {"fontSize": 34, "align": "center", "color": [0.98, 0.9, 0.65, 1]})]

# The showroom's rifles: (barrel length, stock colour, metal colour, scope).
GUNS = {"M24": (0.6, WOOD, METAL, True), "M24_Semi": (0.55, (0.2, 0.2, 0.2), METAL, True),
        "Sniper": (0.85, (0.3, 0.33, 0.25), METAL, True), "awp": (0.75, (0.25, 0.35, 0.2), (0.12, 0.12, 0.12), True),
        "futuristic": (0.7, (0.85, 0.85, 0.9), (0.2, 0.45, 0.75), False)}


def showroom_gun(length, stock, metal, scope):
    parts = [part("Stock", "box", stock, (0, -0.05, -0.3), (0.08, 0.14, 0.5)),
             part("Receiver", "box", metal, (0, 0, 0.05), (0.07, 0.09, 0.35)),
             part("Barrel", "cylinder", metal, (0, 0.01, 0.22 + length / 2), (0.035, length, 0.035), rotation=[90, 0, 0]),
             part("Magazine", "box", metal, (0, -0.1, 0.08), (0.05, 0.12, 0.08))]
    if scope:
        parts += [part("Scope", "cylinder", METAL, (0, 0.09, 0.05), (0.055, 0.36, 0.055), rotation=[90, 0, 0]),
                  part("ScopeFront", "cylinder", METAL, (0, 0.09, 0.24), (0.075, 0.06, 0.075), rotation=[90, 0, 0])]
    # The pivot sits at the middle of the rifle's length, so it turns on the spot instead of swinging.
    middle = (-0.55 + 0.22 + length) / 2
    for p in parts:
        p["position"][2] = round(p["position"][2] - middle, 3)
    # Turned side-on to the camera, so the showroom shows each rifle's profile.
    m = pivot("Model", (0, 0, 0), parts, rotation=[0, 90, 0])
    m["scale"] = [1.5, 1.5, 1.5]
    return m


def lay_out(objects, layout):
    by_path = {}

    def walk(o, path):
        p = path + "/" + o["name"] if path else o["name"]
        by_path[p] = o
        for c in o.get("children", []):
            walk(c, p)
    for o in objects:
        walk(o, "")
    for path, comps in layout.items():
        if path not in by_path:
            print(f"scene_looks: no object {path}; its layout is skipped", file=sys.stderr)
            continue
        for type_name, fields in comps:
            set_fields(by_path[path], type_name, fields)
    return by_path


def menu_land(name, centre, r):
    look = region_look(name, r)
    look["position"] = [centre[0], 0, centre[1]]
    look["components"][0]["fields"].update({"groundSize": 320, "hills": r["hills"] * 0.5, "flatRadius": 40})
    env = look["components"][1]["fields"]
    env["min"], env["max"] = [centre[0] - 100, -100, centre[1] - 100], [centre[0] + 100, 600, centre[1] + 100]
    for child, (_, kind, count, inner, outer, *rest) in zip(look["children"], r["props"]):
        f = child["components"][0]["fields"]
        f.update({"count": max(20, count // 3), "innerRadius": 14, "outerRadius": 150})
    look["name"] = name + "Land"
    return look


def menu():
    path = os.path.join(assets(), "scenes", "main", "menu.json")
    scene = load(path)
    lay_out(scene["objects"], MENU_LAYOUT)
    objects = {o["name"]: o for o in scene["objects"]}
    main_menu = next(c for c in objects["Canvas"]["children"] if c["name"] == "MainMenu")
    replace_child(main_menu, {"name": "Title", "components": [{"type": "Label", "fields": {
        "text": "HUNT", "rect": [340, 120, 600, 160], "fontSize": 140, "align": "center", "color": [0.98, 0.9, 0.62, 1]}}]})
    looks = {"name": "Looks", "children": [menu_land(n, c, REGIONS[n]) for n, c in
                                           [("Jungle", (0, 0)), ("Desert", (200, 0)), ("Mountain", (0, 200)), ("Snow", (200, 200))]]}
    replace_objects(scene, looks, sun([40, -30, 0], [1, 0.93, 0.8, 1], 1.05))
    write(path, scene)


# Where the showroom's rifles float, in front of its camera at (0, 1.2, 0): close enough that each
# fills half the screen's width.
SHOWCASE_Z = 2.2


def gun_store():
    path = os.path.join(assets(), "scenes", "main", "GunStore.json")
    scene = load(path)
    by_path = lay_out(scene["objects"], STORE_LAYOUT)
    for name, gun in GUNS.items():
        if "Showroom/" + name in by_path:
            replace_child(by_path["Showroom/" + name], showroom_gun(*gun))
            by_path["Showroom/" + name]["position"] = [0, 1.1, SHOWCASE_Z]
    room = {"name": "Room", "components": [{"type": "Environment", "fields": {
        "sky": [0.16, 0.14, 0.12, 1], "horizon": [0.2, 0.17, 0.14, 1], "ambient": [0.5, 0.46, 0.42, 1],
        "fogStart": 30, "fogEnd": 80}}], "children": [
        part("Floor", "box", (0.32, 0.22, 0.14), (0, -0.05, 4), (12, 0.1, 12)),
        # A pale wall, so dark metal and stocks stand out against it.
        part("Wall", "box", (0.62, 0.55, 0.44), (0, 2, 6), (12, 5, 0.2)),
        # The rifle floats over a rug: the rifle is the show, not the furniture.
        part("Rug", "cylinder", (0.45, 0.12, 0.1), (0, 0.01, SHOWCASE_Z + 0.6), (4, 0.02, 3))]}
    replace_objects(scene, room, sun([50, 20, 0], [1, 0.9, 0.75, 1], 1.1))
    write(path, scene)


# The classic build's wolf hunts: a pine forest in the hills at dusk-grey light.
WOLF_LAND = dict(centre=(0, 0), ground=(0.36, 0.4, 0.27), hills=40,
                 sky=(0.5, 0.6, 0.72), horizon=(0.72, 0.74, 0.74), ambient=(0.42, 0.43, 0.45), fog=(50, 420),
                 props=[("Pines", "pine", 240, 45, 450, (0.15, 0.3, 0.2), (0.3, 0.22, 0.15), 0.9, 1.7),
                        ("Rocks", "rock", 120, 8, 300, (0.48, 0.47, 0.45), (0.4, 0.4, 0.4), 0.5, 1.6),
                        ("Grass", "grass", 700, 0, 120, (0.4, 0.48, 0.26), (0.3, 0.4, 0.2), 0.7, 1.4)])


def wolf_levels():
    folder = os.path.join(assets(), "scenes", "classic")
    for i in range(1, 6):
        path = os.path.join(folder, f"WolfLevel{i}.json")
        if not os.path.exists(path):
            continue
        scene = load(path)
        look = region_look("Jungle", WOLF_LAND)
        look["name"] = "Looks"
        look["components"][0]["fields"]["flatRadius"] = 90
        for child in look["children"]:
            child["components"][0]["fields"]["seed"] += 100 * i
        # The kit's weapon carries the same rifle the main hunt shows in its gun view.
        weapon = at_path({"children": scene["objects"]}, "Player/MainCamera/WeaponRoot/Weapon")
        if weapon:
            model = rifle_model()
            model["position"] = [0, 0.1, 0]  # the kit holds its weapon lower than the main hunt's gun view
            replace_child(weapon, model)
        shotgun = at_path({"children": scene["objects"]}, "Player/MainCamera/WeaponRoot/Shotgun")
        if shotgun:
            replace_child(shotgun, shotgun_model())
        replace_objects(scene, look, sun([35, 60, 0], [1, 0.9, 0.78, 1], 0.95))
        write(path, scene)


def templates():
    folder = os.path.join(assets(), "templates")
    for name, build in [("Wolf_Walk", lambda: animal_model(WOLF)), ("GoodBullet", bullet_model), ("Shell", shell_model),
                        ("Muzzle", muzzle_model)]:
        path = os.path.join(folder, name + ".json")
        if not os.path.exists(path):
            continue
        t = load(path)
        replace_child(t, build())
        if name == "Wolf_Walk":
            add_animal_sounds(t, name)
        write(path, t)
    write(os.path.join(folder, "HitPuff.json"), hit_puff())


def generate():
    play_game()
    menu()
    gun_store()
    wolf_levels()
    templates()


if __name__ == "__main__":
    sys.exit(run("scene_looks.py", generate, sys.argv[1:]))
