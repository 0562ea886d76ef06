#!/usr/bin/python3
"""Makes the generated files of the sample disc and the launcher's button pictures.

Writes the menu and section window pictures into disc/Data, the install table
disc/Data/qox.dat with the extras it names (disc/Extras, disc/Setup), and the
two-picture lists of the launcher's buttons into launcher/res. Every picture is
a plain Windows BMP: 24 bits per pixel, uncompressed, bottom-up rows.

The output is deterministic: all randomness comes from fixed seeds and the
fonts are fixed files (the script stops if one is missing instead of falling
back to another face, which would silently change the pictures).
"""

import math
import os
import random
import stat
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = Path(__file__).resolve().parents[2]
DISC = ROOT / "disc"
DATA = DISC / "Data"
RES = ROOT / "launcher" / "res"

W, H = 800, 600

# Palette: deep indigo and plum grounds, beige lettering, orange highlights.
INK = (12, 7, 26)
INDIGO = (26, 14, 50)
PLUM = (78, 28, 84)
BEIGE = (234, 218, 184)
BEIGE_DIM = (170, 148, 124)
ORANGE = (255, 152, 44)
EMBER = (255, 104, 24)

URW = "/usr/share/fonts/opentype/urw-base35/"
FONT_FILES = {
    "display": URW + "P052-Bold.otf",
    "display_italic": URW + "P052-BoldItalic.otf",
    "serif_italic": URW + "P052-Italic.otf",
    "label": URW + "URWGothic-Demi.otf",
    "small": URW + "URWGothic-Book.otf",
}

# Where each picture sits in its window: (left, top, width, height).
MENU_BUTTONS = {
    "history": (14, 84, 144, 35),
    "photos": (614, 83, 171, 35),
    "discs": (13, 546, 207, 34),
    "help": (650, 545, 137, 35),
}
CLOSE = (776, 5, 19, 18)
MENU_TITLE = (202, 203, 396, 256)
SECTION_TITLE = (4, 4, 765, 75)
VIEWER = (10, 81, 780, 469)
BACK = (689, 559, 98, 34)

YEARS = "1987 \u2013 2004"


def font(role, size):
    path = FONT_FILES[role]
    if not os.path.exists(path):
        sys.exit(f"discgen: missing font {path} (see tools/discgen/README.md)")
    return ImageFont.truetype(path, size)


def solid(size, color, alpha=255):
    return Image.new("RGBA", size, tuple(color) + (alpha,))


def paint(img, mask, color, strength=1.0):
    """Lays `color` over `img` (RGBA, in place) through the grey `mask`."""
    if strength != 1.0:
        mask = mask.point(lambda v: int(v * strength + 0.5))
    layer = solid(img.size, color, 0)
    layer.putalpha(mask)
    img.alpha_composite(layer)


def glow(mask, radius, gain=1.0):
    """A soft halo around the marks of `mask`."""
    blurred = mask.filter(ImageFilter.GaussianBlur(radius))
    return blurred.point(lambda v: min(255, int(v * gain + 0.5)))


def spaced_width(text, fnt, spacing):
    return sum(fnt.getlength(c) for c in text) + spacing * (len(text) - 1)


def draw_spaced(draw, x, baseline, text, fnt, spacing, fill=255):
    """Draws `text` letter by letter with extra tracking; returns the end x."""
    for c in text:
        draw.text((x, baseline), c, font=fnt, fill=fill, anchor="ls")
        x += fnt.getlength(c) + spacing
    return x - spacing


def cap_height(fnt):
    box = fnt.getbbox("H", anchor="ls")
    return -box[1]


def vertical_gradient(size, top, bottom):
    w, h = size
    ramp = Image.linear_gradient("L").resize((1, h), Image.BICUBIC).resize((w, h))
    return Image.composite(solid(size, bottom), solid(size, top), ramp)


def field(size, fn):
    """A grey image whose pixel (x, y) is fn(x, y) clipped to 0..255."""
    w, h = size
    data = bytearray(w * h)
    i = 0
    for y in range(h):
        for x in range(w):
            v = fn(x, y)
            data[i] = 0 if v <= 0 else 255 if v >= 255 else int(v)
            i += 1
    return Image.frombytes("L", size, bytes(data))


def add_grain(img, seed, amount):
    """Adds fine monochrome grain of +-amount levels (img is RGBA, in place)."""
    rng = random.Random(seed)
    w, h = img.size
    noise = Image.frombytes("L", (w, h), rng.randbytes(w * h))
    up = noise.point(lambda v: max(0, (v - 128) * amount // 128))
    down = noise.point(lambda v: max(0, (127 - v) * amount // 128))
    rgb = img.convert("RGB")
    rgb = ImageChops.add(rgb, Image.merge("RGB", (up, up, up)))
    rgb = ImageChops.subtract(rgb, Image.merge("RGB", (down, down, down)))
    img.paste(rgb.convert("RGBA"))


def clouds(size, seed, cells):
    """Soft low-frequency mottling, 0..255."""
    rng = random.Random(seed)
    cw, ch = cells
    small = Image.frombytes("L", (cw, ch), rng.randbytes(cw * ch))
    small = small.filter(ImageFilter.GaussianBlur(0.8))
    return small.resize(size, Image.BICUBIC).filter(ImageFilter.GaussianBlur(6))


def hairline(img, x0, x1, y, color, strength, fade=0):
    """A one-pixel horizontal rule that fades out over `fade` pixels at its ends."""
    mask = Image.new("L", img.size, 0)
    px = mask.load()
    for x in range(x0, x1 + 1):
        k = 1.0
        if fade:
            k = min(1.0, (x - x0) / fade, (x1 - x) / fade)
        px[x, y] = int(255 * strength * max(0.0, k))
    paint(img, mask, color)


def diamond(draw, cx, cy, r, fill=255):
    draw.polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], fill=fill)


def supersampled_mask(size, scale, drawer):
    """Draws at `scale` times the size and shrinks, for smooth small shapes."""
    big = Image.new("L", (size[0] * scale, size[1] * scale), 0)
    drawer(ImageDraw.Draw(big), scale)
    return big.resize(size, Image.LANCZOS)


def crop(bg, rect):
    x, y, w, h = rect
    return bg.crop((x, y, x + w, y + h))


def save_bmp(img, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    img.convert("RGB").save(path, format="BMP")


def base_background():
    """The ground both windows share: indigo gradient, mottling, grain, frame.

    Both backgrounds start from this exactly, so pictures that sit in the same
    place on both (the close cross) blend on either.
    """
    img = vertical_gradient((W, H), (24, 13, 46), INK)
    paint(img, clouds((W, H), 11, (20, 15)), PLUM, 0.22)
    add_grain(img, 12, 5)
    mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(mask).rectangle((2, 2, W - 3, H - 3), outline=96)
    paint(img, mask, BEIGE_DIM)
    return img


def radial(size, cx, cy, radius, power=2.0):
    def fn(x, y):
        d = math.hypot(x - cx, y - cy) / radius
        return 0 if d >= 1 else 255 * (1 - d) ** power
    return field(size, fn)


def record_grooves(size, cx, cy, r0, r1):
    """Fine concentric grooves with two light sheens, like a record under a lamp."""
    gaps = (150, 178, 209, 236)

    def fn(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        if r < r0 - 8 or r > r1 + 8:
            return 0
        env = min(1.0, (r - r0 + 8) / 16, (r1 + 8 - r) / 28)
        for g in gaps:
            if abs(r - g) < 3.0:
                env *= abs(r - g) / 3.0
        groove = 0.5 + 0.5 * math.sin(r * 2.1)
        theta = math.atan2(dy, dx)
        sheen = 0.25 + 0.75 * abs(math.cos(theta - 0.9)) ** 6
        return 255 * env * groove * sheen * 0.55
    return field(size, fn)


def menu_background():
    img = base_background()
    cx, cy = MENU_TITLE[0] + MENU_TITLE[2] // 2, MENU_TITLE[1] + MENU_TITLE[3] // 2
    paint(img, radial((W, H), cx, cy, 360, 1.6), PLUM, 0.75)
    paint(img, record_grooves((W, H), cx, cy, 132, 262), (196, 170, 210), 0.35)

    # Rules framing the two rows of buttons, with an ornament in the middle.
    for y in (72, 130, 536, 590):
        hairline(img, 12, W - 13, y, BEIGE_DIM, 0.45, fade=160)
    orn = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(orn)
    for y in (72, 130, 536, 590):
        diamond(d, W // 2, y, 3, 180)
    paint(img, orn, ORANGE, 0.8)

    # Quiet lettering at the top and bottom centres, away from the buttons.
    text = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(text)
    f = font("small", 11)
    line = "MULTIMEDIA  REFERENCE  DISC"
    w = spaced_width(line, f, 3)
    draw_spaced(d, (W - w) / 2, 44, line, f, 3)
    line = "\u00a9 2004 NIGHTJAR RECORDS"
    w = spaced_width(line, f, 2)
    draw_spaced(d, (W - w) / 2, 567, line, f, 2)
    paint(img, text, BEIGE_DIM, 0.7)
    return img


def section_background():
    img = base_background()
    paint(img, radial((W, H), 150, 620, 420, 1.8), PLUM, 0.55)
    paint(img, radial((W, H), 60, 20, 260, 2.0), PLUM, 0.35)

    # A frame and a soft shadow around the page area.
    x, y, w, h = VIEWER
    shadow = Image.new("L", (W, H), 0)
    ImageDraw.Draw(shadow).rectangle((x - 2, y, x + w + 1, y + h + 3), fill=255)
    shadow = shadow.filter(ImageFilter.GaussianBlur(5))
    paint(img, shadow, (0, 0, 0), 0.6)
    frame = Image.new("L", (W, H), 0)
    ImageDraw.Draw(frame).rectangle((x - 1, y - 1, x + w, y + h), outline=150)
    paint(img, frame, BEIGE_DIM)

    hairline(img, 12, 660, 574, BEIGE_DIM, 0.4, fade=120)
    text = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(text)
    f = font("small", 11)
    draw_spaced(d, 18, 568, "\u00a9 2004 NIGHTJAR RECORDS", f, 2)
    paint(img, text, BEIGE_DIM, 0.7)
    return img


def fit_font(role, text, spacing, max_width, start):
    size = start
    while size > 8:
        f = font(role, size)
        if spaced_width(text, f, spacing) <= max_width:
            return f
        size -= 1
    return font(role, 8)


LABEL_SPACING = 1.5
LABEL_PAD = 6
LABEL_MARK = 14


def label_font(labels):
    """The largest label face at which every (text, button width) pair fits."""
    for size in range(17, 8, -1):
        f = font("label", size)
        if all(spaced_width(text.upper(), f, LABEL_SPACING) <= width - 2 * LABEL_PAD - LABEL_MARK
               for text, width in labels):
            return f
    return font("label", 8)


def label_button(bg, rect, text, f, align, lit, marker="diamond", mid=None):
    """A section label over the piece of background it covers.

    `align` is "left" or "right": the marker stands on the outer side, so the
    buttons in the corners point inwards. The "back" marker, an arrow, always
    stands before the word. `mid` is the window row the letters are centred
    on, so that buttons side by side share a baseline even where their
    rectangles are a pixel apart; by default the button's own middle.
    """
    img = crop(bg, rect)
    w, h = img.size
    spacing, pad, mark_w = LABEL_SPACING, LABEL_PAD, LABEL_MARK
    word = text.upper()
    tw = spaced_width(word, f, spacing)
    if mid is None:
        mid = rect[1] + h / 2
    base = round(mid + cap_height(f) / 2) - rect[1]
    if marker == "back":
        tx = w - pad - tw
        mx = tx - 10
    elif align == "left":
        mx = pad + 4
        tx = pad + mark_w
    else:
        tx = w - pad - mark_w - tw
        mx = w - pad - 4
    my = base - cap_height(f) / 2

    letters = Image.new("L", (w, h), 0)
    draw_spaced(ImageDraw.Draw(letters), tx, base, word, f, spacing)

    def draw_marker(d, s):
        if marker == "diamond":
            diamond(d, mx * s, my * s, 3.4 * s)
        else:  # a triangle pointing left, for "back"
            d.polygon([(mx * s - 3.5 * s, my * s), (mx * s + 3 * s, my * s - 4 * s),
                       (mx * s + 3 * s, my * s + 4 * s)], fill=255)
    mark = supersampled_mask((w, h), 4, draw_marker)

    if lit:
        paint(img, glow(letters, 4, 1.6), EMBER, 0.55)
        paint(img, glow(mark, 3, 2.0), EMBER, 0.6)
        paint(img, letters, ORANGE)
        paint(img, mark, (255, 196, 110))
    else:
        paint(img, ImageChops.offset(letters, 1, 1), (0, 0, 0), 0.6)
        paint(img, letters, BEIGE)
        paint(img, mark, BEIGE_DIM)
    return img


def close_cross(bg, lit):
    img = crop(bg, CLOSE)
    w, h = img.size

    def draw_cross(d, s):
        cx, cy, a = w / 2 * s, h / 2 * s, 4.6 * s
        width = int(1.8 * s)
        d.line([(cx - a, cy - a), (cx + a, cy + a)], fill=255, width=width)
        d.line([(cx - a, cy + a), (cx + a, cy - a)], fill=255, width=width)
    mask = supersampled_mask((w, h), 8, draw_cross)
    if lit:
        def draw_disc(d, s):
            d.ellipse((3.5 * s, 3 * s, (w - 3.5) * s, (h - 3) * s), fill=255)
        disc = supersampled_mask((w, h), 8, draw_disc).filter(ImageFilter.GaussianBlur(1.5))
        paint(img, disc, EMBER, 0.3)
        paint(img, glow(mask, 1.5, 1.5), EMBER, 0.6)
        paint(img, mask, ORANGE)
    else:
        paint(img, mask, BEIGE)
    return img


def gradient_text(img, mask, top_color, bottom_color, y0, y1):
    """Fills the marks of `mask` with a vertical gradient running from y0 to y1."""
    w, h = img.size
    column = Image.new("RGBA", (1, h))
    for y in range(h):
        t = min(1.0, max(0.0, (y - y0) / max(1, y1 - y0)))
        column.putpixel((0, y), tuple(round(a + (b - a) * t)
                                      for a, b in zip(top_color, bottom_color)) + (255,))
    fill = column.resize((w, h), Image.NEAREST)
    fill.putalpha(mask)
    img.alpha_composite(fill)


def menu_title(bg):
    img = crop(bg, MENU_TITLE)
    w, h = img.size

    # A dimmed panel with a double frame and corner diamonds.
    panel = Image.new("L", (w, h), 0)
    ImageDraw.Draw(panel).rectangle((10, 10, w - 11, h - 11), fill=255)
    paint(img, panel.filter(ImageFilter.GaussianBlur(3)), INK, 0.55)
    frame = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(frame)
    d.rectangle((10, 10, w - 11, h - 11), outline=170)
    d.rectangle((14, 14, w - 15, h - 15), outline=90)
    paint(img, frame, BEIGE_DIM)
    corners = supersampled_mask((w, h), 4, lambda d, s: [
        diamond(d, x * s, y * s, 4 * s) for x in (10, w - 11) for y in (10, h - 11)])
    paint(img, corners, ORANGE)

    # Overline.
    small = Image.new("L", (w, h), 0)
    f = font("small", 11)
    line = "THE BAND"
    tw = spaced_width(line, f, 5)
    draw_spaced(ImageDraw.Draw(small), (w - tw) / 2, 52, line, f, 5)
    paint(img, small, BEIGE_DIM, 0.9)

    # The name.
    name = "VELMORA"
    spacing = 6
    fnt = fit_font("display", name, spacing, w - 70, 64)
    tw = spaced_width(name, fnt, spacing)
    base = 128
    letters = Image.new("L", (w, h), 0)
    draw_spaced(ImageDraw.Draw(letters), (w - tw) / 2, base, name, fnt, spacing)
    paint(img, glow(letters, 10, 1.2), EMBER, 0.35)
    shadow = ImageChops.offset(letters, 2, 3).filter(ImageFilter.GaussianBlur(1.5))
    paint(img, shadow, (0, 0, 0), 0.7)
    top = base - cap_height(fnt)
    gradient_text(img, letters, (250, 238, 210), (226, 176, 112), top, base)

    # Ornamented rule.
    y = 150
    rule = Image.new("L", (w, h), 0)
    px = rule.load()
    for x in range(70, w - 70):
        k = min(1.0, (x - 70) / 60, (w - 70 - x) / 60)
        if abs(x - w / 2) > 9:
            px[x, y] = int(200 * k)
    paint(img, rule, BEIGE_DIM)
    orn = supersampled_mask((w, h), 4, lambda d, s: diamond(d, w / 2 * s, (y + 0.5) * s, 4 * s))
    paint(img, orn, ORANGE)

    # Subtitle and years.
    sub = Image.new("L", (w, h), 0)
    f = font("serif_italic", 21)
    line = "The Complete Reference Disc"
    ImageDraw.Draw(sub).text((w / 2, 184), line, font=f, fill=255, anchor="ms")
    paint(img, sub, BEIGE)
    yrs = Image.new("L", (w, h), 0)
    f = font("label", 14)
    tw = spaced_width(YEARS, f, 3)
    draw_spaced(ImageDraw.Draw(yrs), (w - tw) / 2, 214, YEARS, f, 3)
    paint(img, glow(yrs, 3), EMBER, 0.4)
    paint(img, yrs, ORANGE)
    return img


def section_title(bg, number, name):
    img = crop(bg, SECTION_TITLE)
    w, h = img.size

    # Darker towards the left, where the lettering is, and fading out to the
    # right so that the picture has no visible edge.
    paint(img, field((w, h), lambda x, y: 150 * (1 - x / w) ** 1.5), INK)

    small = Image.new("L", (w, h), 0)
    f = font("small", 11)
    end = draw_spaced(ImageDraw.Draw(small), 18, 19, "VELMORA", f, 4)
    paint(img, small, ORANGE, 0.9)
    small2 = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(small2)
    end = draw_spaced(d, end + 9, 19, "\u00b7", f, 0)
    draw_spaced(d, end + 9, 19, "THE COMPLETE REFERENCE DISC", f, 3)
    paint(img, small2, BEIGE_DIM, 0.8)

    fnt = font("display_italic", 38)
    base = 60
    letters = Image.new("L", (w, h), 0)
    ImageDraw.Draw(letters).text((16, base), name, font=fnt, fill=255, anchor="ls")
    tw = fnt.getlength(name)
    paint(img, glow(letters, 8, 1.2), EMBER, 0.25)
    paint(img, ImageChops.offset(letters, 2, 2).filter(ImageFilter.GaussianBlur(1.2)),
          (0, 0, 0), 0.7)
    gradient_text(img, letters, (250, 238, 210), (228, 184, 124), base - 30, base)

    # A rule from the name to the section's numeral on the right.
    numeral = ["I", "II", "III", "IV"][number - 1]
    nf = font("display_italic", 26)
    nw = nf.getlength(numeral)
    rx0, rx1, ry = int(16 + tw + 20), int(w - 34 - nw), 47
    rule = Image.new("L", (w, h), 0)
    px = rule.load()
    for x in range(rx0, rx1):
        px[x, ry] = int(150 * min(1.0, (x - rx0) / 120))
    paint(img, rule, BEIGE_DIM)
    orn = supersampled_mask((w, h), 4, lambda d, s: diamond(d, (rx1 + 6) * s, (ry + 0.5) * s, 3.5 * s))
    paint(img, orn, ORANGE)
    num = Image.new("L", (w, h), 0)
    ImageDraw.Draw(num).text((w - 16 - nw, ry + 9), numeral, font=nf, fill=255, anchor="ls")
    paint(img, glow(num, 4), EMBER, 0.35)
    paint(img, num, ORANGE)
    return img


def poster():
    """A tour poster of the band: dusk sky, a striped sun over a sound-wave horizon."""
    pw, ph = 480, 640
    img = vertical_gradient((pw, ph), INK, (118, 36, 86))
    low = vertical_gradient((pw, ph // 2), (118, 36, 86), (236, 108, 40))
    img.paste(low.crop((0, 0, pw, ph // 2 - 120)), (0, ph // 2 + 120))
    paint(img, clouds((pw, ph), 21, (12, 16)), PLUM, 0.25)

    # Stars.
    rng = random.Random(22)
    stars = Image.new("L", (pw, ph), 0)
    d = ImageDraw.Draw(stars)
    for _ in range(110):
        x, y = rng.randrange(pw), rng.randrange(300)
        d.point((x, y), fill=rng.randrange(60, 200))
    paint(img, stars, BEIGE)

    # The sun, with bars cut from its lower half.
    cx, cy, r = pw // 2, 360, 150
    sun = Image.new("L", (pw, ph), 0)
    d = ImageDraw.Draw(sun)
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=255)
    y, gap = cy - 10, 3
    while y < cy + r:
        d.rectangle((0, y, pw, y + gap - 1), fill=0)
        y += 14
        gap += 2
    paint(img, glow(sun, 22, 1.1), EMBER, 0.5)
    gradient_text(img, sun, (252, 226, 150), (236, 84, 36), cy - r, cy + r)

    # A horizon of equaliser bars.
    bars = Image.new("L", (pw, ph), 0)
    d = ImageDraw.Draw(bars)
    horizon = 470
    x = 0
    phase = rng.random() * 6
    while x < pw:
        hgt = 14 + 44 * abs(math.sin(x / 37 + phase)) * (0.5 + rng.random() * 0.5)
        d.rectangle((x, horizon - hgt, x + 7, ph), fill=255)
        x += 10
    paint(img, bars, (16, 8, 26))
    ground = Image.new("L", (pw, ph), 0)
    ImageDraw.Draw(ground).rectangle((0, horizon, pw, ph), fill=255)
    paint(img, ground, (16, 8, 26))

    # Lettering.
    text = Image.new("L", (pw, ph), 0)
    d = ImageDraw.Draw(text)
    fnt = fit_font("display", "VELMORA", 8, pw - 60, 80)
    tw = spaced_width("VELMORA", fnt, 8)
    draw_spaced(d, (pw - tw) / 2, 118, "VELMORA", fnt, 8)
    paint(img, glow(text, 12, 1.2), EMBER, 0.4)
    gradient_text(img, text, (252, 240, 214), (232, 180, 110), 118 - cap_height(fnt), 118)

    sub = Image.new("L", (pw, ph), 0)
    d = ImageDraw.Draw(sub)
    d.text((pw / 2, 162), "The Farewell Tour", font=font("serif_italic", 30), fill=255, anchor="ms")
    paint(img, sub, BEIGE)

    dates = Image.new("L", (pw, ph), 0)
    d = ImageDraw.Draw(dates)
    f = font("label", 15)
    lines = ["AURELLE  \u00b7  12 MARCH", "KESTRIN  \u00b7  15 MARCH",
             "DOVEMARSH  \u00b7  19 MARCH", "PORT SOLENNE  \u00b7  22 MARCH"]
    for i, line in enumerate(lines):
        tw = spaced_width(line, f, 2)
        draw_spaced(d, (pw - tw) / 2, 522 + i * 24, line, f, 2)
    paint(img, dates, BEIGE)
    foot = Image.new("L", (pw, ph), 0)
    f = font("small", 11)
    line = YEARS + "   \u00b7   NIGHTJAR RECORDS"
    tw = spaced_width(line, f, 3)
    draw_spaced(ImageDraw.Draw(foot), (pw - tw) / 2, 626, line, f, 3)
    paint(img, foot, ORANGE, 0.9)
    add_grain(img, 23, 4)
    return img


LYRICS = """\
VELMORA - SELECTED LYRICS

Words by the band. From the albums "Lantern Weather" (1991),
"Salt and Signal" (1996) and "Last Light on the Estuary" (2003).


LANTERN WEATHER

We left the harbour burning low,
the tide was talking in its sleep,
you said the weather in your hands
was all the weather we could keep.

  Hold the lantern, hold it high,
  there's a storm that wants to know our names,
  hold the lantern, let it try,
  we were never made to stay the same.

The gulls wrote circles on the rain,
the ferry bells forgot the hour,
and every window on the hill
was lit for someone's sake but ours.


SALT AND SIGNAL

A radio on the kitchen sill
still hums the songs of ninety-two;
I turn the dial to find the sea
and every station sounds like you.

  Salt and signal, static and the shore,
  I hear you more when you say less,
  salt and signal, open up the door,
  the night is only a rehearsal, nothing more.


LAST LIGHT ON THE ESTUARY

Slow down, the river says,
the mud remembers every boat,
the herons stand like question marks
above the last light, still afloat.

  And if this is the ending, let it shine,
  let the water take the colour of the wine,
  we played until the lamps went out,
  and the quiet was the loudest sound of all.
"""

INSTALL_SH = """\
#!/bin/sh
# The disc's extras need nothing installed. This greets the user and, where a
# desktop opener exists, shows the song lyrics from the disc. It takes no
# network connection and writes nothing; options such as --quiet are accepted
# and ignored.
here=$(cd "$(dirname "$0")" && pwd) || exit 1
echo "Velmora extras: nothing needs installing here - enjoy the lyrics!"
if command -v xdg-open >/dev/null 2>&1; then
    xdg-open "$here/../Extras/lyrics.txt"
fi
exit 0
"""

# The install table: working directory, program or document, parameters.
INSTALL_TABLE = [
    ("\\Extras", "\\Extras\\lyrics.txt", ""),
    ("\\Extras", "\\Extras\\poster.bmp", ""),
    ("\\Setup", "\\Setup\\install.sh", "--quiet"),
]


def write_text(path, text, newline):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "w", encoding="ascii", newline=newline) as f:
        f.write(text)


def main():
    fon = menu_background()
    fon2 = section_background()
    if crop(fon, CLOSE).tobytes() != crop(fon2, CLOSE).tobytes():
        sys.exit("discgen: the close cross would not blend on both backgrounds")

    save_bmp(fon, DATA / "fon.bmp")
    save_bmp(fon2, DATA / "fon2.bmp")
    save_bmp(menu_title(fon), DATA / "title.bmp")

    buttons = [
        ("history", "History", "left", 1),
        ("photos", "Photo Archive", "right", 2),
        ("discs", "Discography", "left", 3),
        ("help", "Help", "right", 4),
    ]
    lf = label_font([(text, MENU_BUTTONS[key][2]) for key, text, _, _ in buttons]
                    + [("Back", BACK[2])])
    rows = {}
    for key, _, _, _ in buttons:
        x, y, w, h = MENU_BUTTONS[key]
        rows.setdefault(y > H // 2, []).append(y + h / 2)
    for key, text, align, n in buttons:
        rect = MENU_BUTTONS[key]
        row = rows[rect[1] > H // 2]
        mid = sum(row) / len(row)
        normal = label_button(fon, rect, text, lf, align, lit=False, mid=mid)
        save_bmp(normal, DATA / f"b{n}n.bmp")
        save_bmp(label_button(fon, rect, text, lf, align, lit=True, mid=mid),
                 RES / f"Form1_ImageList{n}_0.bmp")
        save_bmp(normal, RES / f"Form1_ImageList{n}_1.bmp")

    cross = close_cross(fon, lit=False)
    cross_lit = close_cross(fon, lit=True)
    save_bmp(cross, DATA / "b5n.bmp")
    save_bmp(cross_lit, RES / "Form1_ImageList5_0.bmp")
    save_bmp(cross, RES / "Form1_ImageList5_1.bmp")
    save_bmp(close_cross(fon2, lit=True), RES / "Form2_ImageList1_0.bmp")
    save_bmp(close_cross(fon2, lit=False), RES / "Form2_ImageList1_1.bmp")

    back = label_button(fon2, BACK, "Back", lf, "right", lit=False, marker="back")
    save_bmp(back, DATA / "b6n.bmp")
    save_bmp(label_button(fon2, BACK, "Back", lf, "right", lit=True, marker="back"),
             RES / "Form2_ImageList2_0.bmp")
    save_bmp(back, RES / "Form2_ImageList2_1.bmp")

    for n, name in enumerate(["History", "Photo Archive", "Discography", "Help"], 1):
        save_bmp(section_title(fon2, n, name), DATA / f"title{n}.bmp")

    table = "".join(f"{d}\r\n{p}\r\n{a}\r\n" for d, p, a in INSTALL_TABLE)
    write_text(DATA / "qox.dat", table, "")
    write_text(DISC / "Extras" / "lyrics.txt", LYRICS, "\r\n")
    save_bmp(poster(), DISC / "Extras" / "poster.bmp")
    script = DISC / "Setup" / "install.sh"
    write_text(script, INSTALL_SH, "\n")
    os.chmod(script, os.stat(script).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


if __name__ == "__main__":
    main()
