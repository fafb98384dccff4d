"""The JSON the generators share: obj() for a scene object, and the reader and writer of the data files.

dumps() writes two-space indents and keeps lists of plain values (numbers, words, flags) on one line,
so positions and colours read at a glance.
"""
import json
import pathlib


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
