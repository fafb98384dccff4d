"""What the hunt gives back to the player, added to the data files the other generators write: the
animals' calls and footsteps (positional sound), and later the hit and death feedback and the HUD's
markers. Each function takes the object it works on and replaces what it added before, so running a
generator twice gives the same file.

    from hunt_feedback import add_animal_sounds
    add_animal_sounds(template, "Gazelle")
"""
import os
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SOUNDS = os.path.join(ROOT, "assets", "sounds")


def clip(name):
    """A clip as the data names it: its name and its length, read from the WAV file."""
    with wave.open(os.path.join(SOUNDS, name + ".wav")) as w:
        return {"name": name, "length": round(w.getnframes() / w.getframerate(), 3)}


# Each species' call, and how often it calls (least and most seconds between calls): the big and the
# hunting animals call less often but carry further.
ANIMAL_CALLS = {
    "Gazelle": ("GazelleCall", (5, 11)),
    "Zebra": ("ZebraCall", (5, 11)),
    "Lion": ("LionRoar", (8, 16)),
    "Tiger": ("TigerRoar", (8, 16)),
    "cheetah": ("CheetahCall", (6, 13)),
    "Elephant": ("ElephantTrumpet", (8, 15)),
    "Rhino": ("RhinoSnort", (6, 12)),
    "Wolf_Walk": ("WolfHowl", (7, 14)),
}
STEPS = ["StepGrass1", "StepGrass2", "StepGrass3"]
# Heard at full loudness within minDistance, falling off beyond, gone past maxDistance (beyond the
# fog's end in every region, so a call leads to an animal not yet seen).
CALL_REACH = {"minDistance": 12, "maxDistance": 450}


def animal_sound_components(species):
    call, pause = ANIMAL_CALLS[species]
    source = {"type": "AudioSource", "fields": dict(
        {"clip": None, "playOnAwake": False, "spatialBlend": 1}, **CALL_REACH)}
    sounds = {"type": "AnimalSounds", "fields": {
        "calls": [clip(call)], "callPause": list(pause), "steps": [clip(s) for s in STEPS],
        "stride": 1.6, "stepVolume": 0.35, "stepReach": 80}}
    return [source, sounds]


def add_animal_sounds(template, species):
    """The animal's calls and footsteps on its root object, in place of what was there before."""
    if species not in ANIMAL_CALLS:
        return
    kept = [c for c in template.get("components", []) if c["type"] not in ("AudioSource", "AnimalSounds")]
    template["components"] = kept + animal_sound_components(species)
