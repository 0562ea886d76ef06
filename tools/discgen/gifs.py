#!/usr/bin/python3
"""Makes the sample disc's GIF pictures.

disc/Data/logo.gif: the band's name on a transparent ground, for the
section start pages. disc/Disks/new.gif: a blinking "new" marker (animated,
looping) for the latest album. disc/Disks/record.gif: a record turning on a
transparent ground (animated, looping, each frame restoring the background).

Edges are smoothed against the pages' paper colour and then cut to one bit
of transparency, as a GIF keeps it. The output is deterministic.
"""

import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw

sys.path.insert(0, str(Path(__file__).resolve().parent))
from discgen import font  # noqa: E402  (the disc's fonts, or a clear stop)

ROOT = Path(__file__).resolve().parents[2]
DISC = ROOT / "disc"

PAPER = (255, 248, 236)     # the pages' BGCOLOR
WINE = (107, 18, 56)
ORANGE = (255, 152, 44)
EMBER = (255, 104, 24)
GOLD = (255, 214, 90)
INK = (20, 16, 24)
GROOVE = (58, 52, 62)
LABEL = (78, 28, 84)
WHITE = (255, 255, 255)

TRANSPARENT = 0   # palette index of the transparent colour


def to_gif_frame(rgba, colors=64):
    """An RGBA picture as a paletted frame: partly transparent edges laid on
    the paper colour, clear pixels put on index 0."""
    ground = Image.new("RGB", rgba.size, PAPER)
    ground.paste(rgba, mask=rgba.getchannel("A"))
    quant = ground.quantize(colors=colors - 1, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = quant.getpalette()[: 3 * (colors - 1)]
    # Shift every index up by one so that 0 is free for the transparent colour.
    shifted = quant.point(lambda i: i + 1)
    out = Image.new("P", rgba.size, TRANSPARENT)
    out.putpalette([255, 0, 255] + palette + [0] * (3 * (256 - colors)))
    alpha = rgba.getchannel("A").point(lambda a: 255 if a >= 96 else 0)
    out.paste(shifted, mask=alpha)
    return out


def shared_palette(frames_rgba, colors=64):
    """Frames quantised to one palette (so the animation keeps its colours)."""
    w, h = frames_rgba[0].size
    sheet = Image.new("RGBA", (w, h * len(frames_rgba)))
    for i, f in enumerate(frames_rgba):
        sheet.paste(f, (0, i * h))
    big = to_gif_frame(sheet, colors)
    return [big.crop((0, i * h, w, (i + 1) * h)) for i in range(len(frames_rgba))]


def save_animation(path, frames, delays_ms, disposal):
    frames[0].save(path, save_all=True, append_images=frames[1:], duration=delays_ms, loop=0,
                   disposal=disposal, transparency=TRANSPARENT, optimize=False)


def logo():
    """The band's name in the title face with an orange swell under it."""
    w, h = 190, 46
    scale = 4
    big = Image.new("RGBA", (w * scale, h * scale), PAPER + (0,))
    d = ImageDraw.Draw(big)
    face = font("display", 30 * scale)
    d.text((8 * scale, 2 * scale), "VELMORA", font=face, fill=WINE + (255,))
    points = []
    for i in range(0, w * scale, 2):
        x = i
        y = (39 + 3.0 * math.sin(i / (scale * 14.0))) * scale
        points.append((x, y))
    d.line(points[4 * scale: -4 * scale], fill=ORANGE + (255,), width=3 * scale)
    small = big.resize((w, h), Image.Resampling.LANCZOS)
    frame = to_gif_frame(small, 64)
    frame.save(DISC / "Data" / "logo.gif", transparency=TRANSPARENT, optimize=False)


def new_marker():
    """A rounded orange tab reading NEW, its glow and a spark going round."""
    w, h = 46, 20
    scale = 4
    frames = []
    steps = 8
    for f in range(steps):
        big = Image.new("RGBA", (w * scale, h * scale), PAPER + (0,))
        d = ImageDraw.Draw(big)
        lit = f % 2 == 0
        fill = ORANGE if lit else EMBER
        d.rounded_rectangle((1 * scale, 2 * scale, (w - 2) * scale, (h - 2) * scale), radius=7 * scale,
                            fill=fill + (255,), outline=WINE + (255,), width=scale)
        face = font("label", 12 * scale)
        text_fill = WHITE if lit else GOLD
        d.text((w * scale / 2, h * scale / 2), "NEW", font=face, fill=text_fill + (255,), anchor="mm")
        # The spark runs round just inside the tab's edge, so that every
        # pixel it lights is one the next frame draws again.
        t = f / steps
        perimeter = [(x, 5) for x in range(7, w - 8)] + [(w - 6, y) for y in range(5, h - 6)] + \
                    [(x, h - 6) for x in range(w - 8, 7, -1)] + [(5, y) for y in range(h - 6, 5, -1)]
        sx, sy = perimeter[int(t * len(perimeter)) % len(perimeter)]
        r = 1.8 * scale
        d.ellipse((sx * scale - r, sy * scale - r, sx * scale + r, sy * scale + r), fill=GOLD + (255,))
        frames.append(big.resize((w, h), Image.Resampling.LANCZOS))
    save_animation(DISC / "Disks" / "new.gif", shared_palette(frames, 64), [180] * steps, 1)


def record():
    """A black record with fine grooves and a plum label, a light glint
    turning with it."""
    size = 72
    scale = 4
    steps = 12
    frames = []
    c = size * scale / 2
    for f in range(steps):
        big = Image.new("RGBA", (size * scale, size * scale), PAPER + (0,))
        d = ImageDraw.Draw(big)
        R = (size / 2 - 1) * scale
        d.ellipse((c - R, c - R, c + R, c + R), fill=INK + (255,))
        for k in range(8, 34, 3):
            r = k * scale
            d.ellipse((c - r, c - r, c + r, c + r), outline=GROOVE + (255,), width=1)
        # The glint: two opposite light wedges on the grooves.
        a = 2 * math.pi * f / steps
        for base in (a, a + math.pi):
            deg = math.degrees(base)
            d.pieslice((c - R + 3 * scale, c - R + 3 * scale, c + R - 3 * scale, c + R - 3 * scale),
                       deg - 9, deg + 9, fill=(110, 104, 118, 255))
        lr = 12 * scale
        d.ellipse((c - lr, c - lr, c + lr, c + lr), fill=LABEL + (255,))
        # A mark on the label shows the turn.
        mx, my = c + 7 * scale * math.cos(a), c + 7 * scale * math.sin(a)
        d.ellipse((mx - 2.5 * scale, my - 2.5 * scale, mx + 2.5 * scale, my + 2.5 * scale), fill=GOLD + (255,))
        hr = 2 * scale
        d.ellipse((c - hr, c - hr, c + hr, c + hr), fill=PAPER + (0,))
        frames.append(big.resize((size, size), Image.Resampling.LANCZOS))
    save_animation(DISC / "Disks" / "record.gif", shared_palette(frames, 64), [90] * steps, 2)


def main():
    logo()
    new_marker()
    record()


if __name__ == "__main__":
    main()
