"""Draws the classic build's GUI pictures as PNG files: flat panels and buttons with their words in a
small block font. Used by make_classic_scenes.py, which knows every picture the scenes name."""
import pathlib
import struct
import zlib

# 5 x 7 block letters, one string of five bits per row.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10011 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 11011 10001", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10011 10101 10101 10101 11001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "01110 10000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00001 01110",
    " ": "00000 00000 00000 00000 00000 00000 00000", "!": "00100 00100 00100 00100 00100 00000 00100",
    "?": "01110 10001 00001 00010 00100 00000 00100",
}


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def shade(colour, factor):
    return tuple(min(255, max(0, int(c * factor))) for c in colour[:3]) + (colour[3],)


def picture(width, height, colour, words="", ink=(255, 255, 255, 255), border=4):
    edge = shade(colour, 0.55)
    rows = [[edge if min(x, y, width - 1 - x, height - 1 - y) < border else colour for x in range(width)]
            for y in range(height)]
    words = words.upper()
    if words:
        scale = max(1, min((width - 2 * border - 8) // max(1, 6 * len(words)), (height - 2 * border) // 10))
        text_w, text_h = (6 * len(words) - 1) * scale, 7 * scale
        left, top = (width - text_w) // 2, (height - text_h) // 2
        for i, ch in enumerate(words):
            glyph = FONT.get(ch, FONT["?"]).split()
            for gy, line in enumerate(glyph):
                for gx, bit in enumerate(line):
                    if bit != "1":
                        continue
                    for dy in range(scale):
                        for dx in range(scale):
                            x, y = left + (6 * i + gx) * scale + dx, top + gy * scale + dy
                            if 0 <= x < width and 0 <= y < height:
                                rows[y][x] = ink
    return png(width, height, rows)


def write_button(folder, texture, words, colour):
    """The three looks of a button: normal, hover (lighter), pressed (darker)."""
    for suffix, factor in (("", 1.0), ("Hover", 1.25), ("Pressed", 0.7)):
        (folder / f"{texture}{suffix}.png").write_bytes(picture(256, 96, shade(colour, factor), words))


def write_picture(folder, texture, words, colour, size=(256, 160)):
    (folder / f"{texture}.png").write_bytes(picture(size[0], size[1], colour, words))


def write_all(folder: pathlib.Path, buttons, pictures):
    folder.mkdir(parents=True, exist_ok=True)
    for texture, (words, colour) in sorted(buttons.items()):
        write_button(folder, texture, words, colour)
    for texture, (words, colour, size) in sorted(pictures.items()):
        write_picture(folder, texture, words, colour, size)
