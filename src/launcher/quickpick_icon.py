"""Draws Quickpick's application icon and writes it as a Windows .ico file.

The drawing is the icon's source: a small menu card with one highlighted entry, and the mouse
pointer resting on that entry, picking it. Shapes are laid out on a 16-unit grid, so
they fall on whole pixels at 16, 32, 48, 64 and 256 pixels, and are filled with 4 x 4 samples per
pixel for smooth edges at every other size.

    python3 quickpick_icon.py OUT.ico [--png-dir DIR]

writes OUT.ico holding every size in SIZES (32-bit BMP entries, the 256 entry PNG-compressed as
Windows Vista and later read it), and with --png-dir also one PNG per size, to look at.
Only the standard library is used, and the output depends on nothing but this file.
"""
import argparse
import os
import struct
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
SUBSAMPLES = 4

# Colours as (red, green, blue, alpha).
POINTER_EDGE = (255, 255, 255, 255)
POINTER = (20, 20, 24, 255)
CARD_EDGE = (52, 58, 70, 255)
CARD = (255, 255, 255, 255)
ENTRY = (150, 156, 168, 255)
HIGHLIGHT = (38, 110, 214, 255)
HIGHLIGHT_TEXT = (255, 255, 255, 255)

# The pointer: the usual arrow, drawn with its tip at (0, 0) and 12 units tall.
ARROW = [(0.0, 0.0), (0.0, 10.5), (2.5, 8.1), (4.4, 12.1), (6.1, 11.3), (4.3, 7.5), (7.7, 7.5)]


def Rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def Placed(polygon, scale, x, y):
    return [(x + px * scale, y + py * scale) for px, py in polygon]


# What is drawn, bottom to top: (polygon in grid units, colour, outline width in grid units).
# A shape with an outline width is first filled in the outline colour grown by that width.
# The menu card has three entries, the middle one highlighted, and the pointer rests on it.
def Shapes():
    return [
        (Rect(1.0, 1.0, 14.0, 15.0), CARD_EDGE, 0),
        (Rect(2.0, 2.0, 13.0, 14.0), CARD, 0),
        (Rect(4.0, 4.0, 11.0, 5.0), ENTRY, 0),
        (Rect(2.0, 6.0, 13.0, 9.0), HIGHLIGHT, 0),
        (Rect(4.0, 7.0, 10.0, 8.0), HIGHLIGHT_TEXT, 0),
        (Rect(4.0, 11.0, 9.0, 12.0), ENTRY, 0),
        (Placed(ARROW, 0.6, 9.0, 7.6), POINTER, 0.7),
    ]


def Spans(polygon, y):
    """The [x0, x1) intervals of a polygon's inside on the horizontal line y (even-odd rule)."""
    crossings = []
    count = len(polygon)
    for i in range(count):
        (ax, ay), (bx, by) = polygon[i], polygon[(i + 1) % count]
        if (ay <= y < by) or (by <= y < ay):
            crossings.append(ax + (y - ay) * (bx - ax) / (by - ay))
    crossings.sort()
    return list(zip(crossings[0::2], crossings[1::2]))


def Coverage(polygons, size):
    """Per pixel, the share of its SUBSAMPLES x SUBSAMPLES samples inside any of the polygons."""
    scale = size / 16.0
    cover = [0.0] * (size * size)
    step = 1.0 / SUBSAMPLES
    weight = step * step
    for row in range(size):
        for sub_row in range(SUBSAMPLES):
            y = (row + (sub_row + 0.5) * step) / scale
            inside = [False] * (size * SUBSAMPLES)
            for polygon in polygons:
                for x0, x1 in Spans(polygon, y):
                    first = max(0, int(round(x0 * scale * SUBSAMPLES)))
                    last = min(size * SUBSAMPLES, int(round(x1 * scale * SUBSAMPLES)))
                    for sample in range(first, last):
                        inside[sample] = True
            for sample, hit in enumerate(inside):
                if hit:
                    cover[row * size + sample // SUBSAMPLES] += weight
    return cover


def Grown(polygon, width):
    """The polygon moved by `width` in 16 directions: together they fill an outline around it."""
    copies = []
    for k in range(16):
        dx = width * [1, 0.92, 0.71, 0.38, 0, -0.38, -0.71, -0.92][k % 8] * (1 if k < 8 else -1)
        dy = width * [0, 0.38, 0.71, 0.92, 1, 0.92, 0.71, 0.38][k % 8] * (1 if k < 8 else -1)
        copies.append([(x + dx, y + dy) for x, y in polygon])
    return copies


def Draw(size):
    """The icon at `size` x `size` pixels: a list of (r, g, b, a) rows, top row first."""
    pixels = [(0.0, 0.0, 0.0, 0.0)] * (size * size)  # premultiplied colour, alpha

    def Paint(polygons, colour):
        cover = Coverage(polygons, size)
        r, g, b, a = (c / 255.0 for c in colour)
        for i, c in enumerate(cover):
            if c > 0:
                c = min(c, 1.0) * a
                pr, pg, pb, pa = pixels[i]
                pixels[i] = (r * c + pr * (1 - c), g * c + pg * (1 - c), b * c + pb * (1 - c),
                             c + pa * (1 - c))

    for polygon, colour, outline in Shapes():
        if outline:
            Paint(Grown(polygon, outline), POINTER_EDGE)
        Paint([polygon], colour)

    rows = []
    for row in range(size):
        line = []
        for r, g, b, a in pixels[row * size:(row + 1) * size]:
            if a > 0:
                line.append((round(r / a * 255), round(g / a * 255), round(b / a * 255),
                             round(a * 255)))
            else:
                line.append((0, 0, 0, 0))
        rows.append(line)
    return rows


def Png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for pixel in line for v in pixel) for line in rows)

    def Chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            Chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            Chunk(b"IDAT", zlib.compress(raw, 9)) + Chunk(b"IEND", b""))


def Dib(rows):
    """A 32-bit icon image: BITMAPINFOHEADER (height doubled), BGRA rows bottom-up, AND mask."""
    size = len(rows)
    mask_stride = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for line in reversed(rows) for r, g, b, a in line)
    mask = bytearray()
    for line in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(line):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def Ico(images):
    """An .ico file from {size: image bytes}."""
    entries = b""
    data = b""
    offset = 6 + 16 * len(images)
    for size, image in sorted(images.items()):
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                               offset + len(data))
        data += image
    return struct.pack("<HHH", 0, 1, len(images)) + entries + data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", help="the .ico file to write")
    parser.add_argument("--png-dir", help="also write one PNG per size into this folder")
    args = parser.parse_args()

    drawings = {size: Draw(size) for size in SIZES}
    images = {size: Png(rows) if size >= 256 else Dib(rows) for size, rows in drawings.items()}
    with open(args.output, "wb") as f:
        f.write(Ico(images))
    if args.png_dir:
        os.makedirs(args.png_dir, exist_ok=True)
        for size, rows in drawings.items():
            with open(os.path.join(args.png_dir, f"quickpick-{size}.png"), "wb") as f:
                f.write(Png(rows))


if __name__ == "__main__":
    main()
