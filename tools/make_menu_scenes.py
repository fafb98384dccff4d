#!/usr/bin/env python3
"""Writes the menu-side scenes of the main build: "menu", "GunStore", "Settings" and "LoadingScreen".

The menu holds 24 level buttons and their lock markers, wired to the launcher and the lock display;
writing them by hand invites a wrong binding, so they come from here. Run from the repository root:

    tools/make_menu_scenes.py          # rewrites assets/scenes/main/{menu,GunStore,Settings,LoadingScreen}.json

The looks of the menu and the showroom (layout, title, lands, sun, rifles) are scene_looks.py's; this
script runs that pass over what it wrote, so its files come out whole.
"""
import sys

from scene_json import assets, obj, run, write as write_json

REGIONS = [("J", "Jungle"), ("D", "Desert"), ("M", "Mountain"), ("S", "Snow")]
CLICK = {"name": "Click", "length": 0.2}


def comp(type_, fields=None, **extra):
    c = {"type": type_}
    c.update(extra)
    if fields:
        c["fields"] = fields
    return c


def button(name, *bindings, interactable=True, children=None, extra=None, **more):
    fields = {"onClick": list(bindings)}
    if not interactable:
        fields["interactable"] = False
    comps = [comp("Widget"), comp("Button", fields)] + (extra or [])
    return obj(name, comps, children, **more)


def call(target, command):
    return {"target": target, "call": command}


def active(target, value):
    return {"target": target, "setActive": value}


def label(name, text, **more):
    return obj(name, [comp("WidgetLabel", {"text": text})], **more)


# ------------------------------------------------------------------------------------------------
# menu
# ------------------------------------------------------------------------------------------------

HUNTING = "Canvas/LevelSelection/HuntingStart"


def region_panel(letter, region):
    path = f"{HUNTING}/{region}-Levels"
    children = []
    for n in range(1, 7):
        children.append(button(f"{letter}Level{n}", call("GameMaster", f"GameMaster.{letter}Level{n}"),
                               interactable=False, children=[label("Number", str(n))]))
    # One lock per level, lock K over level K of the region.
    for n in range(1, 7):
        children.append(obj(f"{letter}Lock{n}", [comp("Widget")]))
    return obj(f"{region}-Levels", children=children, active=(letter == "J")), path


def menu_scene():
    panels = []
    buttons, locks = [], []
    for letter, region in REGIONS:
        panel, path = region_panel(letter, region)
        panels.append(panel)
        buttons += [f"{path}/{letter}Level{n}" for n in range(1, 7)]
        locks += [f"{path}/{letter}Lock{n}" for n in range(1, 7)]

    main_menu = obj("MainMenu", [comp("Widget")], [
        button("Play", call("MenuManager", "MenuManager.Play")),
        button("Exit", call("MenuManager", "MenuManager.exit")),
        button("Rate", call("MenuManager", "MenuManager.Rate")),
        button("More", call("MenuManager", "MenuManager.MORE")),
        button("Store", call("MenuManager", "MenuManager.StoreApps")),
        button("Sound", call("MenuManager", "MenuManager.Sound")),
        button("SoundON", call("MenuManager", "MenuManager.MusicOnn")),
        button("SoundOFF", call("MenuManager", "MenuManager.MusicOfff"), active=False),
        button("Showroom", call("MenuManager", "MenuManager.GunShow")),
        button("Settings", call("Canvas/MainMenu/Settings", "SceneLink.Load"),
               extra=[comp("SceneLink", {"scene": "Settings"})]),
        # The player's own settings (tools/make_options_panel.py), over the main menu.
        button("Options", call("Canvas/MainMenu/Options", "OptionsButton.Open"),
               extra=[comp("OptionsButton", {"cover": "Canvas/MainMenu"})]),
        label("SoundsLabel", "Sound"),
        label("MusicLabel", "Music"),
    ])
    hunting_start = obj("HuntingStart", children=panels + [
        button("Next", call("MenuManager", "MenuManager.NextLevel")),
        button("Prev", call("MenuManager", "MenuManager.PrevLevel")),
    ] + [
        # Each region's button is lit while its levels are the ones shown.
        button(f"Button-{region}", call("Main Camera", f"CamRotate.{region}"),
               extra=[comp("RegionTab", {"panel": f"{HUNTING}/{region}-Levels"})])
        for _, region in REGIONS
    ] + [
        button("Button-Swap", call("Main Camera", "CamRotate.SwapeCamPos")),
        button("Back", call("MenuManager", "MenuManager.BackFromHunt"),
               active(HUNTING, False), active("Canvas/LevelSelection/Buttons-scene", True)),
    ], active=False)
    level_selection = obj("LevelSelection", children=[
        obj("Buttons-scene", children=[
            button("Hunt", call("MenuManager", "MenuManager.GorForHunt")),
            button("Back", call("MenuManager", "MenuManager.BackMenu"),
                   active("Canvas/LevelSelection", False), active("Canvas/MainMenu", True)),
        ]),
        hunting_start,
    ], active=False)
    canvas = obj("Canvas", children=[
        main_menu,
        level_selection,
        obj("Escape", [comp("Widget")], [
            label("Question", "Leave the hunt?"),
            button("Yes", call("MenuManager", "MenuManager.Yes")),
            button("NO", call("MenuManager", "MenuManager.NO")),
        ], active=False),
        obj("GunChange", children=[label("Text", "Opening the showroom...")], active=False),
        obj("LoadingPanel", children=[label("Text", "Loading...")], active=False),
    ])

    c = "Canvas"
    return {"objects": [
        obj("MenuManager", [
            comp("MenuManager", {
                "Menu": f"{c}/MainMenu", "ExitPanel": f"{c}/Escape",
                "SoundsLabel": f"{c}/MainMenu/SoundsLabel", "MusicLabel": f"{c}/MainMenu/MusicLabel",
                "Buttonscene": f"{c}/LevelSelection/Buttons-scene", "LevelSelection": f"{c}/LevelSelection",
                "HuntingStart": HUNTING, "GunChange": f"{c}/GunChange",
                "Jungle": f"{HUNTING}/Jungle-Levels", "Desert": f"{HUNTING}/Desert-Levels",
                "Mountain": f"{HUNTING}/Mountain-Levels", "Snow": f"{HUNTING}/Snow-Levels",
                "SoundON": f"{c}/MainMenu/SoundON", "SoundOFF": f"{c}/MainMenu/SoundOFF",
            }),
            comp("SoundPlayerScript", {"buttonSound": CLICK}),
            comp("AudioSource", {"clip": {"name": "MenuMusic", "length": 64}, "loop": True}),
        ]),
        obj("GameMaster", [
            comp("GameMaster", {"LoadingPanel": f"{c}/LoadingPanel"}),
            comp("SoundPlayerScript", {"buttonSound": CLICK}),
            comp("AudioSource", {"playOnAwake": False}),
        ]),
        obj("UIManager", [comp("UIManager", {"levelButtons": buttons, "lckedImage": locks}),
                          comp("LevelSelection")]),
        obj("Main Camera", [
            comp("Camera"),
            comp("CamRotate", {"target1": "Regions/DesertTarget", "target4": "Regions/SnowTarget",
                               "MountainPos": "Regions/MountainPoint", "SnowPos": "Regions/SnowPoint"}),
        ], tag="menuCam", position=[100, 30, -100]),
        obj("Regions", children=[
            obj("JunglePos", position=[0, 12, -30]),
            obj("CamP2", position=[0, 2, 0]),
            obj("DesertPos", position=[200, 12, -30]),
            obj("DesertTarget", position=[200, 2, 0]),
            obj("MountainPoint", position=[0, 20, 170]),
            obj("CamP3", position=[0, 5, 200]),
            obj("SnowPoint", position=[200, 15, 170]),
            obj("SnowTarget", position=[200, 2, 200]),
        ]),
        canvas,
        # A wild boar roams the backdrop.
        obj("Boar", [
            comp("Animation", {"clips": [{"name": "Run", "length": 0.7}]}),
            comp("Enemy", {"Myself": "Boar", "Speed": 3}),
        ], position=[0, 0, 0]),
    ]}


def sound_switches(scene):
    """The sound button says where the switch stands. (The splash sets both switches on a fresh
    install, before any menu shows.)"""
    main_menu = next(c for c in scene["objects"] if c["name"] == "Canvas")["children"][0]
    sound = next(b for b in main_menu["children"] if b["name"] == "Sound")
    sound["components"] = [c for c in sound["components"] if c["type"] != "SwitchLabel"]
    sound["components"].append(comp("SwitchLabel", {"key": "SoundOn", "onText": "On", "offText": "Off"}))
    return scene


# ------------------------------------------------------------------------------------------------
# GunStore
# ------------------------------------------------------------------------------------------------

RIFLES = [("M24", "M24Des", "M24: the bolt-action classic."),
          ("M24_Semi", "M24_SemiDes", "M24 Semi: faster follow-up shots."),
          ("Sniper", "SniperDes", "Sniper: long barrel, long reach."),
          ("awp", "AwpDes", "AWP: heavy round, one shot."),
          ("futuristic", "FutusDes", "Futuristic: a rifle from tomorrow.")]


# Where a description waits, left of the screen: far enough that even the longest line, centred on
# that spot, shows no letter.
OFF_SCREEN = -1500


def gun_store_scene():
    tween = {"duration": 0.4}
    rifles = [obj(name, [comp("TweenScale", dict(tween, **{"from": [0, 0, 0], "to": [1, 1, 1]})),
                         comp("GunRotate")], position=[0, 1, 3], scale=[0, 0, 0])
              for name, _, _ in RIFLES]
    descriptions = [obj(des, [comp("Widget"), comp("WidgetLabel", {"text": text}),
                              comp("TweenPosition", dict(tween, **{"from": [OFF_SCREEN, -300, 0], "to": [0, -300, 0]}))],
                        position=[OFF_SCREEN, -300, 0])
                    for _, des, text in RIFLES]
    return {"objects": [
        obj("GunStoreManager", [comp("GunStoreManager")]),
        obj("Main Camera", [comp("Camera")], tag="MainCamera", position=[0, 1.2, 0]),
        obj("Showroom", children=rifles),
        obj("Canvas", children=descriptions + [
            button("Next", call("GunStoreManager", "GunStoreManager.Next")),
            button("Prev", call("GunStoreManager", "GunStoreManager.Prev")),
            button("Back", call("GunStoreManager", "GunStoreManager.BackMenu")),
        ]),
    ]}


# ------------------------------------------------------------------------------------------------
# Settings (the widget menu) and the loading screen
# ------------------------------------------------------------------------------------------------

def panel(name, shown, children):
    return obj(name, [comp("Widget"), comp("TweenScale", {"duration": 0.3, "factor": 1 if shown else 0})],
               children, scale=[1, 1, 1] if shown else [0, 0, 0])


def laid(o, rect, text, size=30, **more):
    """Gives a generated button its place and words in the 1280 x 800 design space."""
    for c in o["components"]:
        if c["type"] == "Button":
            c["fields"].update({"rect": rect, "text": text, "fontSize": size, **more})
    return o


def text_label(name, text, rect, size, **more):
    return obj(name, [comp("Label", {"text": text, "rect": rect, "fontSize": size, "align": "center", **more})])


def backdrop(o, rect, title):
    o["components"].insert(1, comp("Panel", {"rect": rect, "title": title}))
    return o


BIG = {"color": [0.36, 0.24, 0.1, 0.95]}


def settings_scene():
    w = "WidgetMenu"
    main = "Canvas/Main-Menu"
    return {"objects": [
        obj(w, [comp("WidgetMenu"),
                comp("AudioSource", {"clip": {"name": "MenuMusic", "length": 64}, "loop": True})]),
        obj("Canvas", children=[
            panel("Main-Menu", True, [
                text_label("Title", "SETTINGS", [340, 80, 600, 120], 96, color=[0.98, 0.9, 0.62, 1]),
                laid(button("Button-play", call(w, "WidgetMenu.PlayGame")), [490, 240, 300, 88], "Play", 44, **BIG),
                # Each switch is two buttons in one place; the one for the state it is not in is faded out.
                laid(button("Button-music-on", call(w, "WidgetMenu.MusicOn")), [330, 370, 300, 64], "Music: on"),
                laid(button("Button-music-off", call(w, "WidgetMenu.MusicOff")), [330, 370, 300, 64], "Music: off"),
                laid(button("Button-sound-on", call(w, "WidgetMenu.SoundOn")), [650, 370, 300, 64], "Sound: on"),
                laid(button("Button-sound-off", call(w, "WidgetMenu.SoundOff")), [650, 370, 300, 64], "Sound: off"),
                laid(button("Button-help", call(w, "WidgetMenu.HelpGame")), [330, 460, 300, 64], "Help"),
                laid(button("Button-more", call(w, "WidgetMenu.MoreGames")), [650, 460, 300, 64], "More games"),
                laid(button("Button-quit", call("Canvas/Panel-quit", "TweenScale.PlayForward"),
                            call(main, "TweenScale.PlayReverse")), [1090, 716, 150, 56], "Quit", 24),
                laid(button("Button-menu", call(main + "/Button-menu", "SceneLink.Load"),
                            extra=[comp("SceneLink", {"scene": "LoadingScreen"})]), [40, 716, 240, 56], "Back to menu", 24),
            ]),
            backdrop(panel("Panel-Help", False, [
                text_label("Text", "Pick a region, hunt every animal before the time runs out.", [160, 330, 960, 80], 28),
                laid(button("Button-back", call(w, "WidgetMenu.Back")), [540, 470, 200, 64], "Back"),
            ]), [140, 220, 1000, 360], "Help"),
            backdrop(panel("Panel-quit", False, [
                laid(button("Button-yes", call(w, "WidgetMenu.QuitTheGame")), [420, 430, 200, 64], "Yes"),
                laid(button("Button-no", call(w, "WidgetMenu.noQuit")), [660, 430, 200, 64], "No"),
            ]), [390, 250, 500, 300], "Quit the game?"),
        ]),
    ]}


def loading_screen_scene():
    return {"objects": [
        obj("LoadingScreen", [comp("LoadMenu")]),
        obj("Canvas", children=[label("Text", "Loading...")]),
    ]}


def initial_fades(scene):
    # The off buttons start faded out; the commands re-fade them from then on.
    for o in scene["objects"][1]["children"][0]["children"]:
        if o["name"] in ("Button-music-off", "Button-sound-off"):
            o["components"][0]["fields"] = {"alpha": 0}
    return scene


def write(name, scene):
    write_json(assets() / "scenes" / "main" / f"{name}.json", scene)


def generate():
    write("menu", sound_switches(menu_scene()))
    write("GunStore", gun_store_scene())
    write("Settings", initial_fades(settings_scene()))
    write("LoadingScreen", loading_screen_scene())
    import scene_looks
    scene_looks.menu()
    scene_looks.gun_store()


if __name__ == "__main__":
    sys.exit(run("make_menu_scenes.py", generate, sys.argv[1:]))
