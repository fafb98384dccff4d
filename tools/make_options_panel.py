#!/usr/bin/env python3
"""Writes the options screen, assets/templates/OptionsPanel.json: the player's own settings (volumes,
look, fullscreen, vsync, touch controls, focus pause, keeping the last session), one row each with a
value and - / + buttons bound to the OptionsScreen component's commands, and beside them a row for
each key the player can rebind (its key, and a Set button). The main menu's and the pause panel's Options
buttons open it (OptionsButton). Edit this script, not the JSON.

    python3 tools/make_options_panel.py            # rewrites the template
    python3 tools/make_options_panel.py --check    # exit 1 when the committed template is stale
"""

import sys

from scene_json import assets, obj, run, write

ROOT = "OptionsPanel"
# (row, words, command for -, command for +); a switch's two buttons both flip it.
ROWS = [
    ("Master", "Master volume", "MasterDown", "MasterUp"),
    ("Music", "Music volume", "MusicDown", "MusicUp"),
    ("Effects", "Effects volume", "EffectsDown", "EffectsUp"),
    ("Sensitivity", "Look sensitivity", "SensitivityDown", "SensitivityUp"),
    ("InvertY", "Invert looking up and down", "InvertY", "InvertY"),
    ("Fullscreen", "Fullscreen (F11)", "Fullscreen", "Fullscreen"),
    ("Vsync", "Vsync", "Vsync", "Vsync"),
    ("TouchControls", "Touch controls", "TouchControls", "TouchControls"),
    ("PauseOnFocusLoss", "Pause when unfocused", "PauseOnFocusLoss", "PauseOnFocusLoss"),
    ("KeepLastSession", "Keep the last session", "KeepLastSession", "KeepLastSession"),
]
# The keys, in a column of their own: (row, words); the row's Set button calls Bind<row>, and the
# screen then waits for the key to bind (Set again lets it be).
KEY_ROWS = [
    ("Forward", "Walk forward"),
    ("Backward", "Walk back"),
    ("Left", "Step left"),
    ("Right", "Step right"),
    ("Run", "Run"),
    ("Jump", "Jump"),
    ("Breath", "Hold the breath"),
    ("Weapon", "Switch weapons"),
    ("Pause", "Pause"),
    ("Leave", "Leave the hunt"),
    ("Help", "Classic help page"),
]
PANEL = [40, 40, 1200, 720]
TOP, PITCH, HEIGHT, FONT = 118, 52, 44, 24
BUTTON = (0.28, 0.22, 0.12, 0.95)


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def button(name, text, command, rect, font=28):
    return obj(name, [comp("Button", rect=rect, text=text, fontSize=font, color=list(BUTTON),
                           onClick=[{"target": ROOT, "call": "OptionsScreen." + command}])])


def label(name, text, rect, **fields):
    return obj(name, [comp("Label", rect=rect, text=text, fontSize=FONT, **fields)])


def row(i, name, words, less, more):
    y = TOP + i * PITCH
    return obj(name, children=[
        label("Name", words, [70, y, 330, HEIGHT]),
        button("Less", "-", less, [404, y, 48, HEIGHT]),
        label("Value", "", [458, y, 130, HEIGHT], align="center"),
        button("More", "+", more, [594, y, 48, HEIGHT]),
    ])


def key_row(i, name, words):
    y = TOP + i * PITCH
    return obj(name, children=[
        label("Name", words, [680, y, 270, HEIGHT]),
        label("Value", "", [950, y, 170, HEIGHT], align="center"),
        button("Set", "Set", "Bind" + name, [1126, y, 90, HEIGHT], font=FONT),
    ])


def panel():
    rows = [row(i, *r) for i, r in enumerate(ROWS)]
    keys = [key_row(i, *r) for i, r in enumerate(KEY_ROWS)]
    back = button("Back", "Back", "Close", [540, PANEL[1] + PANEL[3] - 72, 200, 56])
    return obj(ROOT, [comp("Panel", rect=PANEL, title="Options"), {"type": "OptionsScreen"}],
               rows + keys + [back])


def generate():
    path = assets() / "templates" / (ROOT + ".json")
    write(path, panel())
    print(path)


if __name__ == "__main__":
    sys.exit(run("make_options_panel.py", generate, sys.argv[1:]))
