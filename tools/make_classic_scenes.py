#!/usr/bin/env python3
"""Writes the classic build's scenes and templates (assets/scenes/classic, assets/templates).

The five wolf levels share one layout; the level controller picks the wolves and the time by the
scene's build index. The pictures they name (BUTTONS, PICTURES below) are drawn into assets/textures
by make_textures.py, which reads those tables; this script draws nothing. It runs scene_looks.py's
pass over the wolf levels and templates (the land, the wolves' bodies, the weapon), so its files come
out whole. Run it after changing the layout: python3 tools/make_classic_scenes.py (--check: fails when
a committed file differs from what it writes now)
"""
import json
import sys

from classic_kit import playable_kit
from scene_json import assets, obj, run

PLAYER_LAYER = 8
ALL_BUT_PLAYER = 0xFFFFFFFF & ~(1 << PLAYER_LAYER)


BUTTONS = {}   # texture -> (words, colour)
PICTURES = {}  # texture -> (words, colour, size)
GREEN, BROWN, RED, GREY, DARK = (46, 125, 50, 255), (121, 85, 58, 255), (183, 28, 28, 255), (90, 90, 90, 255), \
    (30, 40, 30, 255)


def style(texture, name, colour=GREEN):
    """A button look: the picture for normal, hover and pressed, and the words it shows."""
    BUTTONS[texture] = (name, colour)
    return {"normal": texture, "hover": texture + "Hover", "active": texture + "Pressed", "name": name}


def pic(texture, words="", colour=DARK, size=(256, 160)):
    """A picture the scenes draw, with the words it shows."""
    PICTURES[texture] = (words, colour, size)
    return texture


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def music(name, length):
    return comp("AudioSource", clip={"name": name, "length": length}, loop=True, volume=0.6)


# The classic files keep json's own indented layout, every list spread over lines; the ones the looks
# pass touches come out in scene_json's layout after it.
def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=2) + "\n")


EXIT_PANEL = dict(EscapeBGText=pic("ExitPanel", "Quit the game?", BROWN, (300, 200)), EscapeR=[340, 200, 600, 400],
                  YesStyel=style("ButtonYes", "Yes"), yesR=[420, 460, 180, 80],
                  noStyle=style("ButtonNo", "No"), noR=[680, 460, 180, 80])


def main_manu():
    fields = dict(
        BackGroundTex=pic("MenuBackground", "", DARK, (320, 200)), BackGroundR=[0, 0, 1280, 800],
        titleText=pic("MenuTitle", "Wolf Hunt", BROWN, (300, 80)), titleR=[340, 60, 600, 160],
        playStyle=style("ButtonPlay", "Play"), playR=[490, 280, 300, 100],
        soundOnStyle=style("ButtonSoundOn", "Sound On"), soundOnR=[390, 430, 220, 80],
        soundOffStyle=style("ButtonSoundOff", "Sound Off"), soundOffR=[390, 430, 220, 80],
        musicOnStyle=style("ButtonMusicOn", "Music On"), musicOnR=[670, 430, 220, 80],
        musicOffStyle=style("ButtonMusicOff", "Music Off"), musicOffR=[670, 430, 220, 80],
        moreStyle=style("ButtonMore", "More"), moreR=[540, 560, 200, 80],
        **EXIT_PANEL)
    return {"objects": [obj("MainManu", [comp("MainManu", **fields), music("MenuMusic", 64)])]}


def level_selection():
    fields = dict(mainBg1Tex=pic("LevelsBackground", "", DARK, (320, 200)), mainBg1R=[0, 0, 1280, 800],
                  LevelBg1Tex=pic("LevelsPanel", "Choose a level", BROWN, (450, 260)), LevelBg1R=[190, 120, 900, 520],
                  menuTex=style("ButtonMenu", "Menu"), menuR=[60, 680, 200, 80],
                  nextText=style("ButtonNext", "Next"), nextR=[1020, 680, 200, 80])
    for k in range(1, 6):
        rect = [240 + (k - 1) * 165, 310, 140, 140]
        fields[f"GL{k}Tex"] = style(f"ButtonLevel{k}", f"Level {k}")
        fields[f"GL{k}R"] = rect
        if k > 1:
            fields[f"lockTex{k}"] = pic("Lock", "Locked", GREY, (140, 140))
            fields[f"lockR{k}"] = rect
    return {"objects": [obj("LevelSelection_D", [comp("LevelSelection_D", **fields), music("MenuMusic", 64)])]}


def game_master():
    hunt = dict(pauseStyle=style("ButtonPause", "Pause"), pauseR=[1180, 20, 80, 80],
                pauseBGText=pic("PausePanel", "", BROWN, (250, 250)), PausebgR=[390, 150, 500, 500],
                GpauseText=pic("PauseTitle", "Paused", BROWN, (300, 100)), GpauseR=[490, 180, 300, 100],
                MainMenuStyel=style("ButtonMainMenu", "Main Menu"), MainMenuR=[490, 310, 300, 80],
                ResumeStyle=style("ButtonResume", "Resume"), ResumeR=[490, 410, 300, 80],
                RestartStyel=style("ButtonRestart", "Restart"), RestartR=[490, 510, 300, 80],
                **EXIT_PANEL)
    result = dict(healthR=[40, 740, 300, 24], TotalTime=60,
                  gameOverBackgroundT=pic("ResultPanel", "", BROWN, (300, 250)), gameOverBackgroundR=[340, 150, 600, 500],
                  gameOverText=pic("GameOverTitle", "Game Over", RED, (400, 120)), gameOverR=[440, 190, 400, 120],
                  restartStyle=style("ButtonRestart", "Restart"), restartR=[390, 480, 240, 90],
                  mainMenuStyle=style("ButtonMainMenu", "Main Menu"), mainMenuR=[650, 480, 240, 90],
                  levelcompletedText=pic("LevelCompletedTitle", "Level Completed", GREEN, (500, 150)), levelcompletedR=[390, 200, 500, 150],
                  mainMenuStyle1=style("ButtonMainMenu", "Main Menu"), mainMenuR1=[390, 480, 240, 90],
                  nextLevelStyle=style("ButtonNextLevel", "Next Level"), nextLevelR=[650, 480, 240, 90],
                  GamecompletedText=pic("GameCompletedTitle", "All wolves hunted!", GREEN, (600, 300)), GamecompletedR=[340, 200, 600, 300])
    return obj("GameMaster", [comp("PlayerHealthBar", barTex=pic("HealthBar", "", RED, (300, 24))), comp("GameMaster1", **hunt),
                              comp("LevelCompeletedOrGameOver", **result), comp("HowTo"),
                              music("HuntMusic", 96)])


def clip(name, length):
    return {"name": name, "length": length}


def player():
    base = "Player/MainCamera"
    weapon = base + "/WeaponRoot/Weapon"
    shooter = comp(
        "genericShooter",
        normalposition=[0.25, -0.3, 0.5], aimposition=[0, -0.2, 0.4], retractPos=[0.3, -0.6, 0.2], speed=2,
        weaponcamera=base + "/WeaponCamera", player="Player", weaponRoot=base + "/WeaponRoot", twohanded=True,
        myAudioSource=weapon, fireAudioSource=weapon + "/FireAudio",
        readySound=clip("RifleReady", 0.6), reloadSound=clip("RifleReload", 1.5),
        fireSound=clip("RifleShot", 0.6), emptySound=clip("RifleEmpty", 0.2),
        readyAnim="ready", reloadAnim="reload", fireAnim="fire",
        muzzle=weapon + "/Muzzle", rayfirer=base + "/rayfirer", shell="KitShell",
        shellPos=weapon + "/ShellPos", shellejectdelay=0.3, clipShell=weapon + "/Clip")
    animation = comp("Animation", clips=[{"name": "ready", "length": 0.6, "loop": False},
                                         {"name": "reload", "length": 1.5, "loop": False},
                                         {"name": "fire", "length": 0.3, "loop": False}])
    firer = comp("raycastfire", mask=ALL_BUT_PLAYER, impactnormal="ImpactDust", impactblood="ImpactBlood",
                 impactwood="ImpactDust", impactconcrete="ImpactDust", impactmetal="ImpactDust")
    weapon_obj = obj("Weapon", [shooter, animation, comp("weaponSway", myCamera=base),
                                comp("AudioSource", playOnAwake=False)],
                     [obj("FireAudio", [comp("AudioSource", playOnAwake=False)]),
                      obj("Muzzle", [comp("ParticleSystem", lifetime=0.05)],
                          [obj("MuzzleSmoke", [comp("ParticleSystem", lifetime=0.6)])], position=[0, 0.05, 0.6]),
                      obj("ShellPos", position=[0.05, 0.05, 0.2]),
                      obj("Clip", position=[0, -0.1, 0.1])],
                     position=[0.25, -0.3, 0.5])
    camera = obj("MainCamera", [comp("Camera", fieldOfView=65), comp("camerarotate")],
                 [obj("WeaponCamera", [comp("Camera", fieldOfView=32)]),
                  obj("rayfirer", [firer]),
                  obj("WeaponRoot", [comp("Animator")], [weapon_obj])],
                 tag="MainCamera", position=[0, 1.6, 0])
    controller = comp("playercontroller", mycamera=base, weaponRoot=base + "/WeaponRoot", myAudioSource="Player",
                      footSounds=[clip("StepGrass1", 0.3), clip("StepGrass2", 0.3), clip("StepGrass3", 0.3)])
    return obj("Player", [comp("FirstPersonInput"), comp("CharacterController"), controller,
                          comp("AudioSource", playOnAwake=False), comp("playerrotate")],
               [camera], tag="Player", layer=PLAYER_LAYER)


# Wolves come from ahead and both sides, 26 to 40 units out: a wolf senses the player at 18.
SPAWN_POINTS = [[0, 0, 30], [-14, 0, 28], [14, 0, 28], [-24, 0, 20], [24, 0, 20],
                [-8, 0, 38], [8, 0, 38], [-30, 0, 8], [30, 0, 8], [0, 0, 40]]


def wolf_level():
    spawns = [obj(f"spawnpoint_{i + 1}", position=p, rotation=[0, 180, 0]) for i, p in enumerate(SPAWN_POINTS)]
    return playable_kit({"objects": [game_master(),
                                     obj("BulletCamera", [comp("BulletCamera", presets=["Side", "Follow", "Orbit"])]),
                                     obj("Ground", [comp("GroundCollider")]),
                                     player(),
                                     obj("SpawnPoints", children=spawns)]})


def wolf_walk():
    animation = comp("Animation", clips=[{"name": "Walk", "length": 1.0, "loop": True},
                                         {"name": "Run", "length": 0.6, "loop": True},
                                         {"name": "Bite", "length": 0.5, "loop": False},
                                         {"name": "Death", "length": 1.5, "loop": False}])
    body = obj("Body", [comp("BoxCollider", size=[0.6, 0.8, 1.4])], tag="enemy", position=[0, 0.5, 0])
    return obj("Wolf_Walk", [comp("Wolf"), animation], [body], tag="wolf")


def impact(name):
    return obj(name, [comp("ParticleSystem", lifetime=0.5), comp("bulletdestry")])


def kit_shell():
    return obj("KitShell", [comp("Rigidbody", mass=0.01), comp("BoxCollider", size=[0.02, 0.02, 0.05]),
                            comp("AudioSource", playOnAwake=False),
                            comp("shell", myAudioSource="KitShell",
                                 shellsounds=[clip("ShellClink1", 0.2), clip("ShellClink2", 0.2)])])


def generate():
    root = assets()
    scenes = root / "scenes" / "classic"
    write(scenes / "MainManu.json", main_manu())
    write(scenes / "LevelSelection_D.json", level_selection())
    for k in range(1, 6):
        write(scenes / f"WolfLevel{k}.json", wolf_level())
    templates = root / "templates"
    write(templates / "Wolf_Walk.json", wolf_walk())
    write(templates / "ImpactDust.json", impact("ImpactDust"))
    write(templates / "ImpactBlood.json", impact("ImpactBlood"))
    write(templates / "KitShell.json", kit_shell())
    import scene_looks
    scene_looks.wolf_levels()
    scene_looks.templates()


if __name__ == "__main__":
    sys.exit(run("make_classic_scenes.py", generate, sys.argv[1:]))
