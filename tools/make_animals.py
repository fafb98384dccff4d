#!/usr/bin/env python3
"""Writes the main build's animal templates whole, from one table of species and the regions of
regions.py: assets/templates/SPECIES.json and its three dead bodies SPECIESDead1..3.json.

Every animal carries all four region behaviours, switched off; the AreaSwitch turns on the one of the
region it is spawned in. Its body is a box collider with the body hit zone, its head a sphere with the
head hit zone; the damage receiver holds its health. The looks (the meshes under "Model") are
scene_looks.py's, built from the same table.

    python3 tools/make_animals.py            # writes the templates
    python3 tools/make_animals.py --check    # fails when a committed template differs
"""
import sys

from hunt_feedback import add_animal_sounds, add_fall, add_hit_reactions
from regions import REGIONS, box
from scene_json import assets, run, write
from scene_looks import animal_model, dead_model

ENEMY_LAYER = 8

# Body (width, height, length) and head position follow the animal's shape; health is level design: a
# rifle bullet does 40, a head hit three times that. The small and fast ones fall to one body hit; the
# big ones stand after it and are left to the kill flag's five seconds, unless hit in the head.
SPECIES = {
    "Gazelle": dict(size=(0.5, 1.1, 1.3), head=(0, 0.94, 0.65), head_radius=0.17, mass=40, health=30,
                    coat=(0.72, 0.52, 0.3), belly=(0.93, 0.88, 0.8), leg=0.55, extras="horns"),
    "Zebra": dict(size=(0.7, 1.4, 2.0), head=(0, 1.19, 1.0), head_radius=0.24, mass=300, health=50,
                  coat=(0.93, 0.93, 0.9), belly=(0.93, 0.93, 0.9), leg=0.7, extras="stripes", mark=(0.08, 0.08, 0.08)),
    "Lion": dict(size=(0.8, 1.1, 2.0), head=(0, 0.94, 1.0), head_radius=0.28, mass=190, health=60,
                 coat=(0.78, 0.6, 0.34), belly=(0.86, 0.72, 0.5), leg=0.5, extras="mane", mark=(0.42, 0.25, 0.1)),
    "Tiger": dict(size=(0.8, 1.1, 2.2), head=(0, 0.94, 1.1), head_radius=0.28, mass=220, health=60,
                  coat=(0.88, 0.46, 0.12), belly=(0.95, 0.92, 0.85), leg=0.5, extras="stripes", mark=(0.08, 0.06, 0.05)),
    "cheetah": dict(size=(0.6, 0.9, 1.8), head=(0, 0.77, 0.9), head_radius=0.21, mass=60, health=40,
                    coat=(0.88, 0.72, 0.4), belly=(0.95, 0.9, 0.78), leg=0.5, extras="spots", mark=(0.1, 0.08, 0.06)),
    "Elephant": dict(size=(1.8, 3.0, 4.0), head=(0, 2.55, 2.0), head_radius=0.63, mass=5000, health=120,
                     coat=(0.52, 0.51, 0.53), belly=(0.48, 0.47, 0.5), leg=1.3, extras="trunk"),
    "Rhino": dict(size=(1.2, 1.7, 3.2), head=(0, 1.44, 1.6), head_radius=0.42, mass=2000, health=100,
                  coat=(0.47, 0.45, 0.42), belly=(0.42, 0.4, 0.38), leg=0.65, extras="horn"),
}

CLIPS = [{"name": "idle1", "length": 2.0}, {"name": "walk", "length": 1.0}, {"name": "run", "length": 0.6},
         {"name": "getHit", "length": 0.8, "loop": False}, {"name": "death", "length": 1.5, "loop": False}]
BODY_SOUNDS = [{"name": "HitFlesh1", "length": 0.4}, {"name": "HitFlesh2", "length": 0.5}]
HEAD_SOUNDS = [{"name": "HitHead", "length": 0.4}]


def area_switch():
    return {"type": "AreaSwitch", "fields": {"areas": [dict(box(r), enable=r.behaviour) for r in REGIONS]}}


def animal(name, s):
    w, h, l = s["size"]
    components = [area_switch()] + [{"type": r.behaviour, "enabled": False} for r in REGIONS] + [
        {"type": "NavMeshAgent", "fields": {"speed": 2, "acceleration": 8, "angularSpeed": 240, "stoppingDistance": 0.5}},
        {"type": "Animation", "fields": {"clips": CLIPS}},
        {"type": "Rigidbody", "fields": {"mass": s["mass"]}},
        {"type": "BoxCollider", "fields": {"center": [0, round(h / 2, 3), 0], "size": [w, h, l]}},
        {"type": "DeathStag"},
        {"type": "Hit_Body", "fields": {"hitSounds": BODY_SOUNDS}},
        {"type": "DamageReceiver", "fields": {"health": s["health"],
                                              "deadBodies": [f"{name}Dead{i}" for i in (1, 2, 3)]}},
    ]
    head = {"name": "Head", "layer": ENEMY_LAYER, "position": list(s["head"]), "components": [
        {"type": "SphereCollider", "fields": {"radius": s["head_radius"]}},
        {"type": "Hit_Head", "fields": {"hitSounds": HEAD_SOUNDS}}]}
    return {"name": name, "tag": "Enemy", "layer": ENEMY_LAYER, "components": components,
            "children": [head, animal_model(s)]}


def dead_body(name, s):
    # Lying on its side: as wide as the animal was high, as high as it was wide. Not tagged "Enemy".
    w, h, l = s["size"]
    return {"name": name, "layer": ENEMY_LAYER, "components": [
        {"type": "BoxCollider", "fields": {"center": [0, round(w / 2, 3), 0], "size": [h, w, l]}}],
        "children": [dead_model(s)]}


def generate():
    folder = assets() / "templates"
    for name, s in SPECIES.items():
        live = animal(name, s)
        add_animal_sounds(live, name)
        add_hit_reactions(live, dead_model(s))
        write(folder / f"{name}.json", live)
        for i in (1, 2, 3):
            dead = dead_body(f"{name}Dead{i}", s)
            add_fall(dead)
            write(folder / f"{name}Dead{i}.json", dead)


if __name__ == "__main__":
    sys.exit(run("make_animals.py", generate, sys.argv[1:]))
