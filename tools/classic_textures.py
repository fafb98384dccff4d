"""The classic build's GUI pictures. make_classic_scenes.py names them (texture, words, colour, size) as
it writes the scenes; tools/make_textures.py draws them, so the classic screens share the game's look."""
from make_textures import write_classic


def write_all(folder, buttons, pictures):
    write_classic(str(folder), buttons, pictures)
