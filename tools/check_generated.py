#!/usr/bin/env python3
"""Fails when a committed generated file differs from what its generator writes now: runs every
generator's --check (each regenerates into a scratch copy of assets/ and compares). The generators
marked SLOW (textures, sounds: minutes each) are left out unless --all is given.

    python3 tools/check_generated.py          # what ./check runs
    python3 tools/check_generated.py --all    # the slow ones too
"""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_json import run  # noqa: E402

GENERATORS = ["make_menu_scenes", "make_classic_scenes", "make_animals", "scene_looks", "make_options_panel",
              "make_textures",
              "make_sounds"]


def main(argv):
    everything = "--all" in argv
    failed = []
    for name in GENERATORS:
        module = importlib.import_module(name)
        if getattr(module, "SLOW", False) and not everything:
            print(f"{name}.py: left out (slow; --all runs it)")
            continue
        generate = getattr(module, "generate", None) or module.main
        code = run(f"{name}.py", generate, ["--check"])
        print(f"{name}.py: {'current' if code == 0 else 'STALE'}")
        if code:
            failed.append(name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
