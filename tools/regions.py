"""The four hunting regions of the main build, written once: where each lies in the hunt scene and which
animal behaviour its animals switch on there. The hunt scene holds all four at once, 2000 units apart,
each a square of 1000 units round its centre."""
from collections import namedtuple

Region = namedtuple("Region", "name letter centre behaviour")

REGIONS = [
    Region("Jungle", "J", (0, 0), "JungleSTAG"),
    Region("Desert", "D", (2000, 0), "DesertStag"),
    Region("Mountain", "M", (0, 2000), "MountSTAG"),
    Region("Snow", "S", (2000, 2000), "SnowStag"),
]
HALF_SIZE = 500


def region(name):
    return next(r for r in REGIONS if r.name == name)


def box(r, low=-50, high=50):
    """The region's square, from low to high in height."""
    cx, cz = r.centre
    return {"min": [cx - HALF_SIZE, low, cz - HALF_SIZE], "max": [cx + HALF_SIZE, high, cz + HALF_SIZE]}
