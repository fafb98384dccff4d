"""The JSON the generators share: obj() for a scene object, and the reader and writer of the data files.

dumps() writes two-space indents and keeps lists of plain values (numbers, words, flags) on one line,
so positions and colours read at a glance.
"""
import contextlib
import io
import json
import os
import pathlib
import shutil
import sys
import tempfile


def obj(name, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def dumps(v, indent=0):
    """JSON as our data files write it: two-space indents, lists of plain values on one line."""
    pad = "  " * indent
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {dumps(x, indent + 1)}' for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        return "[\n" + ",\n".join(pad + "  " + dumps(x, indent + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v)


def load(path):
    with open(path) as f:
        return json.load(f)


def write(path, data):
    """Writes data to path in dumps()'s layout, making the folder if it is missing."""
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dumps(data) + "\n")


# --------------------------------------------------------------------------------------------------
# Where the generators write, and their --check mode

REPO_ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
ASSETS_ENV = "HUNT_GENERATE_INTO"


def assets():
    """The assets folder the generators write into: the repository's, or the scratch copy of --check."""
    return pathlib.Path(os.environ.get(ASSETS_ENV) or REPO_ASSETS)


def _tree(root):
    return {p.relative_to(root).as_posix(): p for p in root.rglob("*") if p.is_file()}


def differences(committed, regenerated):
    """The files that differ between two assets folders, missing ones included, sorted."""
    a, b = _tree(pathlib.Path(committed)), _tree(pathlib.Path(regenerated))
    return sorted(name for name in a.keys() | b.keys()
                  if name not in a or name not in b or a[name].read_bytes() != b[name].read_bytes())


def run(name, generate, argv):
    """A generator's command line. Plain: generate() writes into assets/. With --check: generate() writes
    into a scratch copy of assets/, and the exit code says whether any committed file differs (each
    one is named on stderr), so a stale generated file fails the check."""
    if "--check" not in argv:
        return generate(*[a for a in argv if a != "--check"]) or 0
    with tempfile.TemporaryDirectory(prefix="hunt-generate-") as scratch:
        copy = pathlib.Path(scratch) / "assets"
        shutil.copytree(REPO_ASSETS, copy)
        os.environ[ASSETS_ENV] = str(copy)
        try:
            with contextlib.redirect_stdout(io.StringIO()):
                code = generate(*[a for a in argv if a != "--check"]) or 0
        finally:
            del os.environ[ASSETS_ENV]
        stale = differences(REPO_ASSETS, copy)
    for f in stale:
        sys.stderr.write(f"{name}: assets/{f} differs from what the generator writes now; run tools/{name}\n")
    return code or (1 if stale else 0)
