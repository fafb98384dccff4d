#!/usr/bin/env python3
"""Writes the options screen, assets/templates/OptionsPanel.json: the player's own settings (volumes,
look, fullscreen, vsync, touch controls, focus pause), one row each with a value and - / + buttons
bound to the OptionsScreen component's commands. The main menu's and the pause panel's Options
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
]
PANEL = [220, 84, 840, 692]
TOP, PITCH = 160, 60
BUTTON = (0.28, 0.22, 0.12, 0.95)


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def button(name, text, command, rect, font=30):
    return obj(name, [comp("Button", rect=rect, text=text, fontSize=font, color=list(BUTTON),
                           onClick=[{"target": ROOT, "call": "OptionsScreen." + command}])])


def row(i, name, words, less, more):
    y = TOP + i * PITCH
    return obj(name, children=[
        obj("Name", [comp("Label", rect=[270, y, 400, 48], text=words, fontSize=28)]),
        button("Less", "-", less, [680, y, 56, 48]),
        obj("Value", [comp("Label", rect=[744, y, 160, 48], text="", fontSize=28, align="center")]),
        button("More", "+", more, [912, y, 56, 48]),
    ])


def panel():
    rows = [row(i, *r) for i, r in enumerate(ROWS)]
    back = button("Back", "Back", "Close", [540, PANEL[1] + PANEL[3] - 84, 200, 60])
    return obj(ROOT, [comp("Panel", rect=PANEL, title="Options"), {"type": "OptionsScreen"}],
               rows + [back])


def generate():
    path = assets() / "templates" / (ROOT + ".json")
    write(path, panel())
    print(path)


if __name__ == "__main__":
    sys.exit(run("make_options_panel.py", generate, sys.argv[1:]))
