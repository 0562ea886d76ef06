#!/usr/bin/python3
"""Makes the desktop icons of the installed programs.

docs/desktop/icons/SIZE/velmora.png: the launcher's icon, a record in the
disc's indigo and plum with an orange rim light and the band's initial on its
label. docs/desktop/icons/SIZE/velmora-view.png: the page viewer's, a page of
the disc's paper colour with lines of text and the same record, smaller, on
its corner. SIZE is each of the hicolor theme's sizes 16 ... 256.

Each icon is drawn once at 1024 pixels with antialiased shapes and shrunk to
every size, so that the small ones keep the same proportions. RGBA PNG, clear
outside the shape. The output is deterministic.
"""

import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, str(Path(__file__).resolve().parent))
from discgen import BEIGE, EMBER, INK, ORANGE, PLUM, font  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
ICONS = ROOT / "docs" / "desktop" / "icons"

SIZES = (16, 32, 48, 64, 128, 256)
BIG = 1024
PAPER = (255, 248, 236)   # the pages' BGCOLOR
PAGE_INK = (42, 24, 56)   # the pages' TEXT
WINE = (107, 18, 56)


def disc_mask(box, scale=1.0):
    """A filled circle in the box, as a grey mask the size of the icon."""
    mask = Image.new("L", (BIG, BIG), 0)
    x0, y0, x1, y1 = box
    ImageDraw.Draw(mask).ellipse((x0, y0, x1, y1), fill=int(255 * scale))
    return mask


def layer(img, mask, color):
    """Lays `color` over `img` (RGBA, in place) through `mask`."""
    top = Image.new("RGBA", img.size, tuple(color) + (0,))
    top.putalpha(mask)
    img.alpha_composite(top)


def ring(cx, cy, r, width, strength=255):
    mask = Image.new("L", (BIG, BIG), 0)
    ImageDraw.Draw(mask).ellipse((cx - r, cy - r, cx + r, cy + r), outline=strength, width=width)
    return mask


def record(img, cx, cy, r):
    """The record: a dark body with grooves, a rim light, a plum label with a V
    (no spindle hole, which would cut the letter)."""
    body = (cx - r, cy - r, cx + r, cy + r)
    shadow = disc_mask((body[0] + r // 30, body[1] + r // 18, body[2] + r // 30, body[3] + r // 18), 0.55)
    layer(img, shadow.filter(ImageFilter.GaussianBlur(r / 24)), (0, 0, 0))
    layer(img, disc_mask(body), INK)
    # Grooves: faint rings, in bands with plain gaps as between the tracks.
    for k in range(10, 44):
        if k % 9 == 0:
            continue
        layer(img, ring(cx, cy, r * (0.42 + 0.0135 * k), max(2, r // 160)), (70, 52, 96))
    # The lamp's sheen across the grooves, upper left and lower right.
    sheen = Image.new("L", (BIG, BIG), 0)
    d = ImageDraw.Draw(sheen)
    d.pieslice(body, 200, 245, fill=120)
    d.pieslice(body, 20, 65, fill=70)
    sheen = sheen.filter(ImageFilter.GaussianBlur(r / 10))
    inner = disc_mask((cx - r * 0.93, cy - r * 0.93, cx + r * 0.93, cy + r * 0.93))
    layer(img, Image.composite(sheen, Image.new("L", (BIG, BIG), 0), inner), (196, 170, 210))
    # The orange rim light, with a glow just outside it.
    rim = ring(cx, cy, r - r // 40, max(4, r // 22))
    layer(img, rim.filter(ImageFilter.GaussianBlur(r / 14)), EMBER)
    layer(img, rim, ORANGE)
    # The label and its initial.
    lr = r * 0.40
    layer(img, disc_mask((cx - lr, cy - lr, cx + lr, cy + lr)), PLUM)
    layer(img, ring(cx, cy, lr, max(2, r // 80)), BEIGE)
    letter = Image.new("L", (BIG, BIG), 0)
    f = font("display", int(lr * 1.35))
    ImageDraw.Draw(letter).text((cx, cy + lr * 0.04), "V", font=f, fill=255, anchor="mm")
    layer(img, letter, BEIGE)


def launcher_icon():
    img = Image.new("RGBA", (BIG, BIG), (0, 0, 0, 0))
    record(img, BIG // 2, BIG // 2 - 8, 470)
    return img


def viewer_icon():
    img = Image.new("RGBA", (BIG, BIG), (0, 0, 0, 0))
    # The page, its corner folded, with a soft shadow.
    x0, y0, x1, y1, fold = 150, 40, 820, 980, 170
    outline = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    shadow = Image.new("L", (BIG, BIG), 0)
    ImageDraw.Draw(shadow).polygon([(x + 14, y + 22) for x, y in outline], fill=140)
    layer(img, shadow.filter(ImageFilter.GaussianBlur(18)), (0, 0, 0))
    page = Image.new("L", (BIG, BIG), 0)
    ImageDraw.Draw(page).polygon(outline, fill=255)
    layer(img, page, PAPER)
    edge = Image.new("L", (BIG, BIG), 0)
    ImageDraw.Draw(edge).line(outline + [outline[0]], fill=255, width=10, joint="curve")
    layer(img, edge, (192, 138, 90))
    corner = Image.new("L", (BIG, BIG), 0)
    ImageDraw.Draw(corner).polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], fill=255)
    layer(img, corner, (232, 214, 190))
    # A heading in the pages' wine colour and lines of text, short where a
    # paragraph ends, kept clear of the record in the lower right.
    text = Image.new("L", (BIG, BIG), 0)
    d = ImageDraw.Draw(text)
    d.rounded_rectangle((x0 + 70, 110, x0 + 390, 160), radius=20, fill=255)
    layer(img, text, WINE)
    text = Image.new("L", (BIG, BIG), 0)
    d = ImageDraw.Draw(text)
    lengths = (560, 600, 520, 330, 600, 560, 250, 300, 270)
    for i, length in enumerate(lengths):
        y = 240 + i * 78
        if y > 560:
            length = min(length, 250)
        d.rounded_rectangle((x0 + 70, y, x0 + 70 + length, y + 30), radius=15, fill=255)
    layer(img, text, PAGE_INK)
    record(img, 700, 780, 250)
    return img


def save_sizes(img, name):
    for size in SIZES:
        path = ICONS / str(size) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        small = img.resize((size, size), Image.LANCZOS)
        small.save(path, format="PNG", optimize=True)


def main():
    save_sizes(launcher_icon(), "velmora.png")
    save_sizes(viewer_icon(), "velmora-view.png")


if __name__ == "__main__":
    main()
