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


# ---------------------------------------------------------------------------------------------------
# Hits and deaths
# ---------------------------------------------------------------------------------------------------

def lying_pose(model):
    """The dead body's pose (its model lies on its side) as a fall's end."""
    return {"toRotation": model.get("rotation", [0, 0, 0]), "toPosition": model.get("position", [0, 0, 0])}


def add_hit_reactions(template, dead_model):
    """A hit shows on the animal: HitReaction before each hit zone (the body's also lets it fall when
    its kill flag goes up), and its model flinches and can fall over into the dead body's pose."""
    def before(obj, zone, head):
        comps = [c for c in obj.get("components", []) if c["type"] != "HitReaction"]
        at = next((i for i, c in enumerate(comps) if c["type"] == zone), None)
        if at is None:
            return
        comps.insert(at, {"type": "HitReaction", "fields": {"head": head, "puff": "HitPuff"}})
        obj["components"] = comps
    before(template, "Hit_Body", False)
    for child in template.get("children", []):
        before(child, "Hit_Head", True)
    model = next((c for c in template.get("children", []) if c["name"] == "Model"), None)
    if model is None:
        return
    model["components"] = [c for c in model.get("components", []) if c["type"] not in ("Flinch", "FallOver")] + [
        {"type": "Flinch", "fields": {"angle": 10, "push": 0.12, "duration": 0.35}},
        {"type": "FallOver", "fields": dict(lying_pose(dead_model), duration=0.8)}]


def add_fall(dead_template):
    """A dead body falls into its pose instead of appearing in it."""
    model = next((c for c in dead_template.get("children", []) if c["name"] == "Model"), None)
    if model is None:
        return
    model["components"] = [c for c in model.get("components", []) if c["type"] != "FallOver"] + [
        {"type": "FallOver", "fields": dict(lying_pose(model), duration=0.7, playOnStart=True)}]


def hit_puff():
    """The puff where a bullet strikes an animal: blood and dust bursting out and fading."""
    def ball(name, colour, position, size):
        return {"name": name, "position": position, "scale": [size, size, size], "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": colour}}]}
    return {"name": "HitPuff", "components": [{"type": "Burst", "fields": {"growTo": 3.5, "duration": 0.45}}],
            "children": [ball("Blood", [0.55, 0.08, 0.05, 0.95], [0, 0, 0], 0.22),
                         ball("Spray", [0.7, 0.15, 0.1, 0.7], [0.08, 0.1, -0.05], 0.16),
                         ball("Dust", [0.78, 0.68, 0.52, 0.55], [-0.06, 0.05, 0.04], 0.2)]}


# ---------------------------------------------------------------------------------------------------
# The HUD
# ---------------------------------------------------------------------------------------------------

TOP_BAR = 84  # design units: the time, the count and the pause button sit in it; the scope picture
             # (make_textures.py) leaves it clear


def hud_feedback(hud):
    """The HUD's dark top bar, the hit marker, the countdown's last ten seconds, and the hint for a
    trigger pulled with the scope down."""
    names = ("TopBar", "ScopeHint")
    hud["children"] = [c for c in hud["children"] if c["name"] not in names]
    # A picture, not a panel: a panel on screen would free the pointer the hunt looks with.
    hud["children"].insert(0, {"name": "TopBar", "components": [{"type": "Image", "fields": {
        "rect": [0, 0, 1280, TOP_BAR], "texture": "HudBar"}}]})
    caption = next(c for c in hud["children"] if c["name"] == "StagesCaption")
    caption["components"][0]["fields"]["color"] = [1, 1, 1, 1]  # full white on the dark bar
    hud["children"].append({"name": "ScopeHint", "components": [
        {"type": "Label", "fields": {"text": "", "rect": [240, 610, 800, 48], "anchor": "bottom", "fontSize": 30,
                                     "align": "center", "color": [0.98, 0.88, 0.55, 1]}},
        {"type": "ScopeHint", "fields": {"hint": "Raise the scope to shoot: right mouse button", "seconds": 2}}]})
    hud["components"] = [c for c in hud.get("components", []) if c["type"] != "HitMarker"] + [
        {"type": "HitMarker", "fields": {"rect": [604, 364, 72, 72], "texture": "HitMarker",
                                         "headTexture": "HitMarkerHead", "duration": 0.3}}]
    time = next(c for c in hud["children"] if c["name"] == "Time")
    time["components"] = [c for c in time["components"] if c["type"] != "CountdownAlarm"] + [
        {"type": "CountdownAlarm", "fields": {"from": 10, "color": [1, 0.3, 0.22, 1], "swell": 1.3}}]

