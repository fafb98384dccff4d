"""What makes the classic wolf hunt playable with a mouse, added to each wolf level that
make_classic_scenes.py writes: the sights and rounds on screen (kitHud), a scope that zooms with the
mouse wheel (scopeZoom), a breath to hold (breathHold), and a second weapon of the kit, a shotgun, to
switch to with Q (weaponSwitch). The help overlay lists these controls; here they come true.

    from classic_kit import playable_kit
    playable_kit(level_scene)
"""
import copy

CAMERA = "Player/MainCamera"
ROOT = CAMERA + "/WeaponRoot"


def child(o, name):
    return next(c for c in o.get("children", []) if c["name"] == name)


def fields_of(o, type_name):
    return next(c for c in o["components"] if c["type"] == type_name).setdefault("fields", {})


def shotgun(rifle):
    """The rifle's object made over as a pump shotgun: eight pellets a shot, short reach, six shells."""
    gun = copy.deepcopy(rifle)
    gun["name"] = "Shotgun"
    gun["active"] = False
    base = ROOT + "/Shotgun"
    f = fields_of(gun, "genericShooter")
    f.update({"myAudioSource": base, "fireAudioSource": base + "/FireAudio", "muzzle": base + "/Muzzle",
              "shellPos": base + "/ShellPos", "clipShell": base + "/Clip",
              "projectilecount": 8, "damage": 16, "range": 40, "force": 300,
              "spreadNormal": 0.1, "spreadAim": 0.05, "ammoToReload": 6, "currentammo": 6, "ammo": 48,
              "aimFOV": 45, "fireAnimSpeed": 1})
    next(c for c in gun["components"] if c["type"] == "Animation")["fields"]["clips"] = [
        {"name": "ready", "length": 0.6, "loop": False}, {"name": "reload", "length": 2.0, "loop": False},
        {"name": "fire", "length": 0.8, "loop": False}]
    gun["components"] = [c for c in gun["components"] if c["type"] != "scopeZoom"]
    return gun


def playable_kit(scene):
    by_name = {o["name"]: o for o in scene["objects"]}
    camera = child(by_name["Player"], "MainCamera")
    root = child(camera, "WeaponRoot")
    rifle = child(root, "Weapon")
    # Through the scope the rifle zooms closer than at the hip, and further with the wheel.
    fields_of(rifle, "genericShooter").update({"aimFOV": 25, "weaponaimFOV": 20})
    rifle["components"] = [c for c in rifle["components"] if c["type"] != "scopeZoom"] + [
        {"type": "scopeZoom", "fields": {"minFOV": 6, "maxFOV": 45, "step": 0.15}}]
    root["children"] = [c for c in root["children"] if c["name"] != "Shotgun"] + [shotgun(rifle)]
    root["components"] = [c for c in root["components"] if c["type"] != "weaponSwitch"] + [
        {"type": "weaponSwitch", "fields": {"weapons": [ROOT + "/Weapon", ROOT + "/Shotgun"],
                                            "names": ["Rifle", "Shotgun"], "key": "Q"}}]
    camera["components"] = [c for c in camera["components"] if c["type"] != "breathHold"] + [
        {"type": "breathHold", "fields": {"sway": 0.8, "period": 4, "holdFor": 5, "button": "Breath"}}]
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "KitHud"] + [
        {"name": "KitHud", "components": [
            {"type": "Label", "fields": {"rect": [900, 724, 350, 56], "fontSize": 34, "align": "right",
                                         "color": [1, 0.95, 0.8, 1]}},
            {"type": "kitHud", "fields": {"weaponCamera": CAMERA + "/WeaponCamera", "ammoLabel": "KitHud"}}]}]
    return scene
