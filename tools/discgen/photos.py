#!/usr/bin/python3
"""Draws the photo archive of the sample disc: disc/Photos/*.jpg and *.bmp.

Every picture is a drawn scene (no photograph and no outside file is used):
ten archive photographs, the group picture of the four members, their
portraits, the thumbnails of the index page (some of them set in cut-out
print frames for TRANSP), and the paper tile of the group picture page.

The output is deterministic: all randomness comes from fixed seeds, the
fonts are the fixed files that discgen.py names, and JPEG is written by
Pillow with fixed settings (quality 85, baseline, optimised Huffman tables).

The group picture's image map in disc/Photos/band.htm uses the areas that
BAND_AREAS below describes; the script checks that the page still says so.
"""

import math
import random
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFilter, ImageOps

sys.path.insert(0, str(Path(__file__).resolve().parent))
import discgen  # noqa: E402  (the shared fonts, grain and paths)

PHOTOS = discgen.DISC / "Photos"

W, H = 480, 360          # full pictures
S = 2                    # scenes are drawn at twice the size and shrunk
THUMB = (120, 90)        # plain thumbnails
FRAME = (132, 106)       # thumbnails set in a print frame (BMP, for TRANSP)
PORTRAIT = (150, 190)    # members' portraits
PAGE = (255, 248, 236)   # the pages' BGCOLOR #FFF8EC, under the print frames
KEY = (255, 0, 255)      # the frames' transparent surround (lower-left pixel)
JPEG_OPTIONS = dict(format="JPEG", quality=85, optimize=True, progressive=False)


# ---------------------------------------------------------------- helpers

def rgba(size, color=(0, 0, 0)):
    return Image.new("RGBA", size, tuple(color) + (255,))


def gradient(size, stops):
    """A vertical gradient through (t, colour) stops, t from 0 (top) to 1."""
    w, h = size
    col = Image.new("RGBA", (1, h))
    px = col.load()
    for y in range(h):
        t = y / max(1, h - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                k = (t - t0) / max(1e-9, t1 - t0)
                px[0, y] = tuple(round(a + (b - a) * k) for a, b in zip(c0, c1)) + (255,)
                break
    return col.resize((w, h), Image.NEAREST)


def mask(size):
    m = Image.new("L", size, 0)
    return m, ImageDraw.Draw(m)


def paint(img, m, color, strength=1.0):
    discgen.paint(img, m, color, strength)


def light(img, m, color, strength=1.0):
    """Adds light: `color` screened over `img` (RGBA, in place) through mask `m`."""
    if strength != 1.0:
        m = m.point(lambda v: int(v * strength + 0.5))
    layer = Image.composite(rgba(img.size, color), rgba(img.size), m)
    img.paste(ImageChops.screen(img, layer))


def glow_spot(size, cx, cy, r, strength=1.0):
    """A soft round light, 255 in the middle fading to 0 at radius r."""
    g = Image.radial_gradient("L").resize((max(1, int(2 * r)), max(1, int(2 * r))), Image.BILINEAR)
    g = ImageOps.invert(g).point(lambda v: int(255 * strength * (v / 255) ** 2.2))
    m = Image.new("L", size, 0)
    m.paste(g, (int(cx - r), int(cy - r)))
    return m


def noise(size, seed, blur=0.0):
    rng = random.Random(seed)
    n = Image.frombytes("L", size, rng.randbytes(size[0] * size[1]))
    return n.filter(ImageFilter.GaussianBlur(blur)) if blur else n


def mottle(size, seed, cells, blur=4):
    return discgen.clouds(size, seed, cells).filter(ImageFilter.GaussianBlur(blur))


def person(d, x, foot, h, arms="down", fill=255, lean=0.0, width=1.0):
    """A standing figure seen from the front or back, feet at `foot`."""
    hr = h * 0.068
    hx = x + lean * h * 0.05
    hy = foot - h + hr
    d.ellipse((hx - hr * 0.9, hy - hr, hx + hr * 0.9, hy + hr), fill=fill)
    sy = foot - h * 0.80
    sw = h * 0.125 * width
    hip = foot - h * 0.47
    hw = h * 0.085 * width
    d.rectangle((hx - hr * 0.4, hy, hx + hr * 0.4, sy + 2), fill=fill)
    d.polygon([(x - sw * 0.75, sy - h * 0.015), (x + sw * 0.75, sy - h * 0.015),
               (x + sw, sy + h * 0.04), (x + hw * 1.05, hip), (x - hw * 1.05, hip),
               (x - sw, sy + h * 0.04)], fill=fill)
    d.polygon([(x - hw * 1.05, hip - 2), (x - h * 0.005, hip - 2), (x - h * 0.02, foot),
               (x - h * 0.08 * width, foot)], fill=fill)
    d.polygon([(x + h * 0.005, hip - 2), (x + hw * 1.05, hip - 2), (x + h * 0.08 * width, foot),
               (x + h * 0.02, foot)], fill=fill)
    aw = max(2, int(h * 0.045 * width))
    if arms == "down":
        for s in (-1, 1):
            d.line([(x + s * sw * 0.92, sy + h * 0.03), (x + s * sw * 1.12, hip - h * 0.02),
                    (x + s * sw * 1.05, hip + h * 0.08)], fill=fill, width=aw, joint="curve")
    elif arms == "up":
        for s in (-1, 1):
            d.line([(x + s * sw * 0.9, sy + h * 0.02), (x + s * sw * 1.5, sy - h * 0.18),
                    (x + s * sw * 1.7, sy - h * 0.36)], fill=fill, width=aw, joint="curve")
    elif arms == "one":
        d.line([(x - sw * 0.92, sy + h * 0.03), (x - sw * 1.12, hip - h * 0.02),
                (x - sw * 1.05, hip + h * 0.08)], fill=fill, width=aw, joint="curve")
        d.line([(x + sw * 0.9, sy + h * 0.02), (x + sw * 1.4, sy - h * 0.2),
                (x + sw * 1.3, sy - h * 0.4)], fill=fill, width=aw, joint="curve")


def bust(d, x, y, h, fill=255, hands=0, rng=None):
    """Head and shoulders of someone in a crowd, seen from behind; y is the shoulder line."""
    hr = h * 0.22
    d.ellipse((x - hr * 0.85, y - h * 0.55, x + hr * 0.85, y - h * 0.55 + 2 * hr), fill=fill)
    d.rounded_rectangle((x - h * 0.42, y - h * 0.12, x + h * 0.42, y + h * 0.9), radius=h * 0.2, fill=fill)
    for i in range(hands):
        s = -1 if i == 0 else 1
        tilt = rng.uniform(-0.2, 0.3) if rng else 0.1
        ex = x + s * h * (0.45 + tilt)
        top = y - h * rng.uniform(0.9, 1.5) if rng else y - h
        d.line([(x + s * h * 0.32, y), (ex, top)], fill=fill, width=max(2, int(h * 0.16)))
        d.ellipse((ex - h * 0.1, top - h * 0.14, ex + h * 0.1, top + h * 0.06), fill=fill)


def crowd(img, rng, rows, y0, y1, size0, size1, color, hands=0.0, shade=10, x0=0, x1=None):
    """Rows of heads and shoulders from the back of the room to the front."""
    w, h = img.size
    x1 = w if x1 is None else x1
    for r in range(rows):
        t = r / max(1, rows - 1)
        y = y0 + (y1 - y0) * t
        size = size0 + (size1 - size0) * t
        m, d = mask(img.size)
        x = x0 - size * rng.uniform(0, 0.8)
        while x < x1 + size:
            n = 0
            if hands and rng.random() < hands:
                n = 1 if rng.random() < 0.6 else 2
            bust(d, x, y + rng.uniform(-0.15, 0.15) * size, size * rng.uniform(0.85, 1.1), 255, n, rng)
            x += size * rng.uniform(0.75, 1.05)
        c = tuple(max(0, v - int(shade * t)) for v in color)
        paint(img, m, c)


def beam(size, x, y, x2a, x2b, y2, blur):
    m, d = mask(size)
    d.polygon([(x - 3, y), (x + 3, y), (x2b, y2), (x2a, y2)], fill=255)
    fade = gradient(size, [(0, (255,) * 3), (1, (60,) * 3)]).convert("L")
    m = ImageChops.multiply(m, fade)
    return m.filter(ImageFilter.GaussianBlur(blur))


def vignette(img, strength, power=2.0):
    w, h = img.size
    g = Image.radial_gradient("L").resize((w, h), Image.BILINEAR)
    g = g.point(lambda v: int(255 * (1 - strength * min(1.0, v / 255 * 1.15) ** power)))
    return ImageChops.multiply(img, Image.merge("RGB", (g, g, g)))


def grain(img, seed, amount, blur=0.45):
    """Film grain: slightly clumped monochrome noise of +-amount levels."""
    n = noise(img.size, seed, blur)
    n = n.point(lambda v: max(0, min(255, 128 + (v - 128) * 3)))
    up = n.point(lambda v: max(0, (v - 128) * amount // 128))
    down = n.point(lambda v: max(0, (127 - v) * amount // 128))
    img = ImageChops.add(img, Image.merge("RGB", (up, up, up)))
    return ImageChops.subtract(img, Image.merge("RGB", (down, down, down)))


def sepia(img, dark=(38, 24, 14), mid=(150, 112, 74), light_=(246, 232, 204)):
    g = ImageOps.autocontrast(img.convert("L"), cutoff=0.5)
    return ImageOps.colorize(g, black=dark, white=light_, mid=mid)


def black_and_white(img):
    g = ImageOps.autocontrast(img.convert("L"), cutoff=0.3)
    return ImageOps.colorize(g, black=(14, 13, 12), white=(242, 240, 232), mid=(124, 121, 116))


def faded(img, warmth=(18, 8, -10), lift=22, saturation=0.75):
    img = ImageEnhance.Color(img).enhance(saturation)
    lut = []
    for c, shift in zip(range(3), warmth):
        lut += [max(0, min(255, round(lift + v * (255 - lift - 6) / 255 + shift))) for v in range(256)]
    return img.point(lut)


def dust(img, seed, count, dark=False):
    """Specks and a hair or two, as on an old print."""
    rng = random.Random(seed)
    m, d = mask(img.size)
    w, h = img.size
    for _ in range(count):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.choice((0.6, 0.8, 1.0, 1.4))
        d.ellipse((x - r, y - r, x + r, y + r), fill=rng.randint(120, 220))
    for _ in range(2):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        pts = [(x, y)]
        a = rng.uniform(0, math.pi)
        for _ in range(6):
            a += rng.uniform(-0.6, 0.6)
            x, y = x + 5 * math.cos(a), y + 5 * math.sin(a)
            pts.append((x, y))
        d.line(pts, fill=110, width=1)
    out = img.convert("RGBA")
    paint(out, m.filter(ImageFilter.GaussianBlur(0.4)), (20, 14, 10) if dark else (250, 244, 230))
    return out.convert("RGB")


def finish(big, seed, tone=None, grain_amount=7, vig=0.4, soft=0.0):
    """Shrinks a scene drawn at S times the size and gives it its film look."""
    img = big.convert("RGB").resize((big.width // S, big.height // S), Image.LANCZOS)
    if soft:
        img = img.filter(ImageFilter.GaussianBlur(soft))
    if tone == "sepia":
        img = sepia(img)
    elif tone == "bw":
        img = black_and_white(img)
    elif tone == "faded":
        img = faded(img)
    elif tone == "cold":
        img = faded(img, warmth=(-8, 0, 10), lift=14, saturation=0.6)
    elif tone == "slide":
        img = faded(img, warmth=(6, 0, -4), lift=8, saturation=1.05)
    img = vignette(img, vig)
    return grain(img, seed, grain_amount)


def text_mask(size, xy, text, role, px, angle=0, anchor="mm", spacing=0):
    m = Image.new("L", size, 0)
    f = discgen.font(role, px)
    if angle:
        tmp = Image.new("L", size, 0)
        ImageDraw.Draw(tmp).text(xy, text, font=f, fill=255, anchor=anchor)
        return tmp.rotate(angle, resample=Image.BICUBIC, center=xy)
    if spacing:
        w = discgen.spaced_width(text, f, spacing)
        discgen.draw_spaced(ImageDraw.Draw(m), xy[0] - w / 2, xy[1], text, f, spacing)
    else:
        ImageDraw.Draw(m).text(xy, text, font=f, fill=255, anchor=anchor)
    return m


def wood(size, seed, base, lines=40, horizontal=True):
    """Plank texture: streaky grain in `base` colour."""
    w, h = size
    rng = random.Random(seed)
    img = rgba(size, base)
    streak = noise((w // 16 + 2, h) if horizontal else (w, h // 16 + 2), seed, 0)
    streak = streak.resize(size, Image.BICUBIC).filter(ImageFilter.GaussianBlur(1.2))
    paint(img, streak, (0, 0, 0), 0.25)
    m, d = mask(size)
    for _ in range(lines):
        if horizontal:
            y = rng.uniform(0, h)
            d.line([(0, y), (w, y + rng.uniform(-3, 3))], fill=rng.randint(60, 140), width=1)
        else:
            x = rng.uniform(0, w)
            d.line([(x, 0), (x + rng.uniform(-3, 3), h)], fill=rng.randint(60, 140), width=1)
    paint(img, m.filter(ImageFilter.GaussianBlur(0.6)), (0, 0, 0), 0.35)
    return img


# ---------------------------------------------------------------- scenes
# Each scene is drawn on a canvas of (W * S, H * S) and finished to W x H.

BW, BH = W * S, H * S


def scene_loft():
    """1987: the loft above the chandlery, self-timer, sepia."""
    rng = random.Random(1987)
    img = gradient((BW, BH), [(0, (96, 80, 64)), (0.55, (70, 56, 44)), (1, (40, 30, 24))])
    # sloping roof: two dark planes meeting at the ridge, rafters across
    m, d = mask((BW, BH))
    d.polygon([(0, 0), (BW * 0.5, 0), (0, BH * 0.42)], fill=255)
    d.polygon([(BW, 0), (BW * 0.5, 0), (BW, BH * 0.42)], fill=255)
    paint(img, m, (36, 28, 22), 0.8)
    m, d = mask((BW, BH))
    for i in range(7):
        t = i / 6
        d.line([(BW * 0.5, -10), (BW * t, BH * 0.5)], fill=255, width=18)
    d.rectangle((0, BH * 0.43, BW, BH * 0.46), fill=255)
    paint(img, m, (26, 20, 16), 0.9)
    # floorboards in perspective
    floor = wood((BW, int(BH * 0.42)), 87, (120, 92, 66), 30)
    m, d = mask(floor.size)
    for i in range(-12, 13):
        d.line([(BW / 2 + i * 18, 0), (BW / 2 + i * 120, floor.height)], fill=255, width=3)
    paint(floor, m, (40, 30, 22), 0.6)
    img.paste(floor, (0, BH - floor.height))
    # the window on the right with daylight pouring in
    m, d = mask((BW, BH))
    d.polygon([(BW * 0.74, BH * 0.12), (BW * 0.92, BH * 0.05), (BW * 0.92, BH * 0.40), (BW * 0.74, BH * 0.42)], fill=255)
    light(img, m, (255, 246, 220))
    light(img, glow_spot((BW, BH), BW * 0.83, BH * 0.25, 260, 0.9), (255, 230, 190))
    m, d = mask((BW, BH))
    d.line([(BW * 0.83, BH * 0.08), (BW * 0.83, BH * 0.41)], fill=255, width=6)
    d.line([(BW * 0.74, BH * 0.27), (BW * 0.92, BH * 0.22)], fill=255, width=6)
    paint(img, m, (50, 40, 30))
    shaft = beam((BW, BH), BW * 0.82, BH * 0.2, BW * 0.25, BW * 0.7, BH, 30)
    light(img, shaft, (255, 236, 200), 0.35)
    # coils of rope on the left
    m, d = mask((BW, BH))
    for cx, cy, r in ((120, 610, 90), (230, 650, 70)):
        for k in range(9):
            rr = r - k * 8
            d.ellipse((cx - rr, cy - rr * 0.45, cx + rr, cy + rr * 0.45), outline=255, width=5)
    paint(img, m, (150, 120, 84))
    # fish crate with the harmonium on it
    m, d = mask((BW, BH))
    d.rectangle((560, 520, 760, 640), fill=255)
    paint(img, m, (92, 70, 50))
    m, d = mask((BW, BH))
    for y in (548, 580, 612):
        d.line([(560, y), (760, y)], fill=255, width=3)
    d.rectangle((575, 420, 745, 520), fill=255)
    paint(img, m, (44, 32, 24))
    m, d = mask((BW, BH))
    d.rectangle((590, 430, 730, 470), fill=255)
    paint(img, m, (196, 178, 150), 0.55)
    # the four, a little blurred by the self-timer
    people, d = mask((BW, BH))
    person(d, 300, 640, 330, "down", width=1.05)
    person(d, 430, 650, 350, "one")
    person(d, 840, 660, 340, "down")
    person(d, 700, 690, 300, "down", width=1.1)
    # the microphone taped to a boat hook
    d.line([(505, 690), (470, 300)], fill=255, width=5)
    d.ellipse((458, 290, 480, 316), fill=255)
    people = people.filter(ImageFilter.BoxBlur(2))
    paint(img, people, (30, 22, 18), 0.92)
    rim = ImageChops.subtract(people, ImageChops.offset(people, 4, 0))
    light(img, rim.filter(ImageFilter.GaussianBlur(2)), (255, 236, 200), 0.5)
    # the bass against the rope
    m, d = mask((BW, BH))
    d.line([(170, 380), (230, 600)], fill=255, width=7)
    d.ellipse((190, 520, 280, 640), fill=255)
    paint(img, m, (60, 40, 26))
    out = finish(img, 11987, "sepia", grain_amount=11, vig=0.55, soft=0.5)
    return dust(out, 21987, 40)


def scene_gannet():
    """1988: a night at the Blue Gannet, flash, black and white."""
    rng = random.Random(1988)
    img = gradient((BW, BH), [(0, (40, 40, 40)), (0.6, (60, 60, 60)), (1, (90, 90, 90))])
    # back wall with the low stage on the left
    wall = mottle((BW, BH), 88, (12, 9), 10)
    paint(img, wall, (110, 110, 110), 0.3)
    m, d = mask((BW, BH))
    d.rectangle((0, 330, 520, 380), fill=255)
    paint(img, m, (70, 70, 70))
    light(img, glow_spot((BW, BH), 260, 230, 260, 0.9), (200, 200, 200))
    band, d = mask((BW, BH))
    for x, h in ((110, 190), (210, 200), (330, 185), (430, 170)):
        person(d, x, 340, h, "down")
    paint(img, band.filter(ImageFilter.GaussianBlur(1)), (28, 28, 28))
    # the banner with the name spelt wrongly
    m, d = mask((BW, BH))
    d.polygon([(40, 60), (500, 48), (505, 128), (45, 136)], fill=255)
    paint(img, m, (226, 226, 220))
    letters = text_mask((BW, BH), (272, 96), "VELMORRA", "display", 58, angle=1.5)
    paint(img, letters, (40, 40, 40))
    # the bar on the right, with bottles and its lamp
    m, d = mask((BW, BH))
    d.rectangle((600, 380, BW, 560), fill=255)
    paint(img, m, (46, 46, 46))
    m, d = mask((BW, BH))
    d.rectangle((600, 374, BW, 392), fill=255)
    paint(img, m, (150, 150, 150))
    m, d = mask((BW, BH))
    for i in range(16):
        x = 620 + i * 21
        top = 190 + rng.randint(0, 40)
        d.rounded_rectangle((x, top, x + 14, 300), radius=5, fill=255)
        d.rectangle((x + 5, top - 22, x + 9, top + 4), fill=255)
    d.rectangle((600, 300, BW, 310), fill=255)
    paint(img, m, (130, 130, 130), 0.8)
    light(img, glow_spot((BW, BH), 820, 150, 160, 0.8), (230, 230, 230))
    # thirty people looking anywhere but at the band
    spots = sorted((rng.uniform(470, 760), rng.uniform(-20, BW + 20)) for _ in range(30))
    for k, tone in enumerate((24, 40, 62)):
        people, d = mask((BW, BH))
        for foot, x in spots[k * 10:(k + 1) * 10]:
            h = 220 + (foot - 470) * 1.1
            person(d, x, foot + h * 0.6, h * 1.4, rng.choice(("down", "down", "one")), lean=rng.uniform(-1, 1))
        paint(img, people, (tone,) * 3, 0.97)
        rim = ImageChops.subtract(people, ImageChops.offset(people, 3, 3))
        light(img, rim.filter(ImageFilter.GaussianBlur(1.5)), (200, 200, 200), 0.4)
    people, d = mask((BW, BH))
    # and the dog
    d.ellipse((520, 640, 640, 690), fill=255)
    d.ellipse((620, 610, 670, 650), fill=255)
    d.polygon([(640, 612), (650, 590), (660, 615)], fill=255)
    for x in (530, 555, 600, 622):
        d.rectangle((x, 670, x + 9, 715), fill=255)
    d.line([(525, 650), (490, 620)], fill=255, width=8)
    paint(img, people, (70, 70, 70))
    # flash: the front of the crowd catches light, the back falls away
    light(img, glow_spot((BW, BH), BW * 0.5, BH * 1.05, 620, 0.45), (255, 255, 255))
    return finish(img, 11988, "bw", grain_amount=13, vig=0.5)


def scene_tide():
    """1989: recording Tidewater Rooms in the loft at dawn."""
    rng = random.Random(1989)
    img = gradient((BW, BH), [(0, (60, 44, 40)), (1, (30, 24, 22))])
    # blankets over the windows, dawn at their edges
    for x0, x1, col in ((60, 380, (96, 40, 36)), (560, 900, (52, 62, 90))):
        light(img, glow_spot((BW, BH), (x0 + x1) / 2, 200, 300, 0.8), (255, 170, 90))
        m, d = mask((BW, BH))
        pts = [(x0, 60)] + [(x0 + (x1 - x0) * k / 8, 60 + rng.uniform(-6, 10)) for k in range(1, 8)] + [(x1, 60)]
        d.polygon(pts + [(x1 - 10, 400), (x0 + 10, 410)], fill=255)
        paint(img, m, col)
        folds = noise((12, 2), rng.randint(0, 999)).resize((BW, BH), Image.BICUBIC)
        paint(img, ImageChops.multiply(m, folds), (0, 0, 0), 0.6)
        for nx in (x0 + 4, x1 - 4):
            n = Image.new("L", (BW, BH), 0)
            ImageDraw.Draw(n).ellipse((nx - 5, 54, nx + 5, 66), fill=255)
            paint(img, n, (200, 190, 170))
    # the ironing board and the tape machine
    m, d = mask((BW, BH))
    d.polygon([(250, 470), (760, 460), (800, 490), (240, 500)], fill=255)
    paint(img, m, (150, 138, 120))
    m, d = mask((BW, BH))
    d.line([(300, 500), (700, 720)], fill=255, width=10)
    d.line([(700, 500), (300, 720)], fill=255, width=10)
    paint(img, m, (90, 84, 76))
    m, d = mask((BW, BH))
    d.rounded_rectangle((330, 350, 690, 478), radius=8, fill=255)
    paint(img, m, (62, 60, 58))
    m, d = mask((BW, BH))
    for cx in (420, 600):
        d.ellipse((cx - 62, 268, cx + 62, 392), fill=255)
    paint(img, m, (172, 164, 150))
    m, d = mask((BW, BH))
    for cx in (420, 600):
        d.ellipse((cx - 50, 280, cx + 50, 380), fill=255)
    paint(img, m, (74, 52, 40))
    m, d = mask((BW, BH))
    for cx in (420, 600):
        d.ellipse((cx - 14, 316, cx + 14, 344), fill=255)
        for k in range(3):
            a = k * 2.094 + 0.4
            d.line([(cx, 330), (cx + 48 * math.cos(a), 330 + 48 * math.sin(a))], fill=255, width=6)
    d.rectangle((380, 410, 640, 440), fill=255)
    paint(img, m, (190, 182, 166))
    m, d = mask((BW, BH))
    for i in range(8):
        d.rectangle((392 + i * 30, 446, 410 + i * 30, 466), fill=255)
    paint(img, m, (220, 130, 60))
    # cables across the floor
    m, d = mask((BW, BH))
    for k in range(5):
        y = 560 + k * 30
        pts = [(x, y + 25 * math.sin(x / 90 + k)) for x in range(0, BW + 20, 20)]
        d.line(pts, fill=255, width=5)
    paint(img, m, (16, 14, 14))
    # Teo asleep on a sail bag
    m, d = mask((BW, BH))
    d.ellipse((640, 560, 940, 700), fill=255)
    paint(img, m, (190, 180, 160), 0.8)
    m, d = mask((BW, BH))
    d.ellipse((700, 560, 780, 620), fill=255)
    d.rounded_rectangle((740, 580, 930, 650), radius=30, fill=255)
    paint(img, m, (40, 34, 40))
    light(img, glow_spot((BW, BH), 520, 330, 420, 0.4), (255, 190, 120))
    return finish(img, 11989, "faded", grain_amount=9, vig=0.5, soft=0.3)


def scene_lamp():
    """1990: the cover shoot of Lantern Weather on the north quay at dusk."""
    rng = random.Random(1990)
    hz = 410
    img = gradient((BW, BH), [(0, (24, 34, 72)), (0.35, (70, 74, 120)), (0.52, (220, 130, 90)),
                              (hz / BH, (250, 190, 120)), (hz / BH + 0.001, (60, 60, 90)), (1, (16, 20, 40))])
    # streaks of cloud
    m, d = mask((BW, BH))
    for _ in range(14):
        y = rng.uniform(60, 330)
        x = rng.uniform(-200, BW)
        d.ellipse((x, y, x + rng.uniform(200, 500), y + rng.uniform(8, 22)), fill=255)
    paint(img, m.filter(ImageFilter.GaussianBlur(6)), (60, 40, 70), 0.5)
    # the headland and its cliffs, far off
    m, d = mask((BW, BH))
    pts = [(0, hz)]
    for x in range(0, 520, 20):
        pts.append((x, hz - 80 + 40 * math.sin(x / 120) - min(60, x / 5) + rng.uniform(-3, 3)))
    pts += [(540, hz - 40), (600, hz)]
    d.polygon(pts, fill=255)
    paint(img, m, (40, 36, 60))
    m, d = mask((BW, BH))
    d.rectangle((0, hz - 4, BW, hz), fill=255)
    paint(img, m, (255, 210, 150), 0.4)
    # glitter on the water
    m, d = mask((BW, BH))
    for _ in range(260):
        y = rng.uniform(hz + 2, BH)
        spread = (y - hz) * 0.9 + 20
        x = 660 + rng.gauss(0, spread * 0.5)
        l = rng.uniform(6, 30) * (1 + (y - hz) / 200)
        d.line([(x - l, y), (x + l, y)], fill=rng.randint(80, 255), width=2)
    light(img, m.filter(ImageFilter.GaussianBlur(0.8)), (255, 200, 130), 0.8)
    light(img, glow_spot((BW, BH), 660, hz, 200, 0.7), (255, 170, 100))
    # the quay in the foreground with a bollard
    m, d = mask((BW, BH))
    d.polygon([(0, 560), (BW, 600), (BW, BH), (0, BH)], fill=255)
    paint(img, m, (28, 26, 32))
    stones = wood((BW, BH), 90, (60, 54, 58), 14)
    m2 = m.copy()
    img.paste(Image.blend(img, stones, 0.35), (0, 0), m2)
    m, d = mask((BW, BH))
    d.rounded_rectangle((150, 520, 200, 590), radius=12, fill=255)
    d.ellipse((140, 505, 210, 535), fill=255)
    paint(img, m, (18, 16, 22))
    # Maren with the paraffin lamp
    m, d = mask((BW, BH))
    person(d, 620, 612, 300, "down", width=0.9)
    d.polygon([(600, 400), (640, 400), (668, 612), (572, 612)], fill=255)   # a long coat
    d.line([(650, 400), (690, 470)], fill=255, width=12)
    paint(img, m, (14, 12, 20))
    m, d = mask((BW, BH))
    d.rounded_rectangle((680, 470, 706, 506), radius=6, fill=255)
    light(img, m, (255, 220, 150))
    light(img, glow_spot((BW, BH), 693, 488, 90, 1.0), (255, 170, 70))
    light(img, glow_spot((BW, BH), 693, 488, 30, 1.0), (255, 240, 200))
    return finish(img, 11990, "slide", grain_amount=6, vig=0.45)


def scene_van():
    """1991: the green bakery van with its bonnet open, Dovemarsh road, dusk."""
    rng = random.Random(1991)
    hz = 380
    img = gradient((BW, BH), [(0, (50, 60, 110)), (0.4, (170, 120, 140)), (hz / BH, (250, 170, 110)),
                              (hz / BH + 0.001, (60, 56, 50)), (1, (30, 28, 26))])
    # hills and hedges
    for k, col in ((0, (84, 70, 96)), (1, (50, 46, 60)), (2, (34, 36, 36))):
        m, d = mask((BW, BH))
        base = hz + k * 14
        pts = [(0, BH)] + [(x, base - 60 + 50 * math.sin(x / (150 + 60 * k) + k * 2) + rng.uniform(-3, 3) * k)
                           for x in range(0, BW + 20, 20)] + [(BW, BH)]
        d.polygon(pts, fill=255)
        paint(img, m, col)
    # the road running to the horizon
    m, d = mask((BW, BH))
    d.polygon([(500, hz + 10), (530, hz + 10), (BW + 300, BH), (-100, BH)], fill=255)
    paint(img, m, (74, 70, 70))
    m, d = mask((BW, BH))
    for k in range(8):
        t0, t1 = (k / 8) ** 2, ((k + 0.5) / 8) ** 2
        y0, y1 = hz + 10 + t0 * (BH - hz), hz + 10 + t1 * (BH - hz)
        x0, x1 = 515 + (430 - 515) * t0, 515 + (430 - 515) * t1
        d.polygon([(x0 - 1 - 6 * t0, y0), (x0 + 1 + 6 * t0, y0), (x1 + 1 + 6 * t1, y1), (x1 - 1 - 6 * t1, y1)], fill=255)
    paint(img, m, (220, 210, 170), 0.8)
    # telegraph poles
    m, d = mask((BW, BH))
    for k in range(6):
        t = (k / 6) ** 1.6
        x = 560 + t * 420
        top = hz - 40 - t * 320
        bot = hz + 14 + t * 200
        d.line([(x, top), (x, bot)], fill=255, width=max(2, int(2 + 8 * t)))
        d.line([(x - 10 - 30 * t, top + 10), (x + 10 + 30 * t, top + 10)], fill=255, width=max(2, int(2 + 4 * t)))
    d.line([(560, hz - 30), (990, hz - 350)], fill=255, width=2)
    paint(img, m, (24, 22, 30))
    # the van
    m, d = mask((BW, BH))
    d.rounded_rectangle((170, 380, 560, 600), radius=30, fill=255)
    d.rounded_rectangle((520, 460, 660, 600), radius=20, fill=255)
    paint(img, m, (58, 96, 64))
    m, d = mask((BW, BH))
    d.rounded_rectangle((170, 380, 560, 430), radius=20, fill=255)
    paint(img, m, (255, 220, 170), 0.25)
    m, d = mask((BW, BH))
    d.polygon([(540, 470), (610, 468), (610, 500), (540, 500)], fill=255)
    paint(img, m, (150, 120, 130))
    # the open bonnet and Teo's legs under it
    m, d = mask((BW, BH))
    d.polygon([(570, 462), (670, 380), (690, 392), (600, 468)], fill=255)
    paint(img, m, (46, 80, 52))
    m, d = mask((BW, BH))
    for cx in (260, 590):
        d.ellipse((cx - 44, 560, cx + 44, 648), fill=255)
    d.rectangle((640, 610, 760, 630), fill=255)
    d.rectangle((650, 625, 672, 650), fill=255)
    paint(img, m, (18, 18, 20))
    m, d = mask((BW, BH))
    for cx in (260, 590):
        d.ellipse((cx - 18, 586, cx + 18, 622), fill=255)
    paint(img, m, (120, 120, 110))
    letters = text_mask((BW, BH), (340, 500), "HALLAM'S BREAD", "label", 30)
    paint(img, letters, (226, 214, 170), 0.85)
    # headlamp glow
    light(img, glow_spot((BW, BH), 655, 530, 110, 0.9), (255, 230, 160))
    light(img, glow_spot((BW, BH), 655, 530, 22, 1.0), (255, 250, 230))
    # the others waiting by the verge
    m, d = mask((BW, BH))
    person(d, 100, 600, 230, "down")
    person(d, 770, 640, 240, "one")
    person(d, 850, 632, 220, "down", width=1.1)
    paint(img, m, (22, 20, 26))
    return finish(img, 11991, "faded", grain_amount=7, vig=0.5)


def lattice_mast(d, x, base, top, half, fill=255, width=2):
    d.line([(x - half, base), (x, top)], fill=fill, width=width)
    d.line([(x + half, base), (x, top)], fill=fill, width=width)
    n = 14
    for k in range(n):
        t0, t1 = k / n, (k + 1) / n
        y0, y1 = base + (top - base) * t0, base + (top - base) * t1
        w0, w1 = half * (1 - t0), half * (1 - t1)
        d.line([(x - w0, y0), (x + w1, y1)], fill=fill, width=1)
        d.line([(x + w0, y0), (x - w1, y1)], fill=fill, width=1)


def scene_radio():
    """1996: the coastguard radio station on Solenne Head, a winter afternoon."""
    rng = random.Random(1996)
    hz = 500
    img = gradient((BW, BH), [(0, (120, 134, 150)), (0.6, (200, 204, 206)), (hz / BH, (222, 222, 218)),
                              (hz / BH + 0.001, (150, 150, 140)), (1, (110, 112, 104))])
    paint(img, mottle((BW, BH), 96, (16, 10), 14), (90, 100, 116), 0.45)
    # snow on the headland
    m, d = mask((BW, BH))
    d.polygon([(0, hz - 20)] + [(x, hz - 30 + 18 * math.sin(x / 140)) for x in range(0, BW + 20, 20)]
              + [(BW, BH), (0, BH)], fill=255)
    paint(img, m, (228, 230, 230))
    paint(img, ImageChops.multiply(m, noise((BW // 4, BH // 4), 961).resize((BW, BH), Image.BICUBIC)),
          (150, 156, 160), 0.35)
    # the aerial masts with their guy wires
    m, d = mask((BW, BH))
    for x, top, half in ((210, 40, 34), (520, 120, 24), (770, 190, 18)):
        lattice_mast(d, x, hz - 10, top, half, width=3)
        for dx in (-1, 1):
            for k in (0.25, 0.55):
                d.line([(x, top + (hz - top) * k), (x + dx * (hz - top) * (0.6 + k), hz + 10)], fill=160, width=1)
    paint(img, m, (40, 44, 50))
    # the long concrete room
    m, d = mask((BW, BH))
    d.rectangle((300, 420, 720, 520), fill=255)
    d.polygon([(290, 420), (730, 420), (710, 400), (310, 400)], fill=255)
    paint(img, m, (120, 120, 116))
    m, d = mask((BW, BH))
    for i in range(6):
        d.rectangle((330 + i * 66, 448, 368 + i * 66, 480), fill=255)
    d.rectangle((660, 450, 700, 520), fill=255)
    paint(img, m, (46, 48, 50))
    m, d = mask((BW, BH))
    d.rectangle((392, 450, 430, 478), fill=255)
    paint(img, m, (250, 200, 120), 0.8)
    # steam from the kettle in the window, and a figure by the door
    m, d = mask((BW, BH))
    d.ellipse((392, 360, 440, 440), fill=255)
    paint(img, m.filter(ImageFilter.GaussianBlur(12)), (240, 240, 240), 0.5)
    m, d = mask((BW, BH))
    person(d, 760, 524, 110, "down")
    paint(img, m, (30, 30, 34))
    # footprints
    m, d = mask((BW, BH))
    for k in range(14):
        t = k / 14
        x = 740 - 300 * t + (10 if k % 2 else -10)
        y = 540 + 180 * t
        d.ellipse((x - 6 - 8 * t, y - 3 - 3 * t, x + 6 + 8 * t, y + 3 + 3 * t), fill=255)
    paint(img, m, (150, 156, 164), 0.7)
    return finish(img, 11996, "cold", grain_amount=7, vig=0.35)


def stage_lights(img, rng, sources, y_top, y_floor, colors, strength=0.5):
    for (x, col) in zip(sources, colors):
        spread = rng.uniform(80, 160)
        aim = x + rng.uniform(-160, 160)
        light(img, beam(img.size, x, y_top, aim - spread, aim + spread, y_floor, 16), col, strength)
        light(img, glow_spot(img.size, x, y_top, 26, 1.0), (255, 250, 240))


def scene_corn():
    """1999: Harbour Lights at the Corn Exchange, from the back gallery."""
    rng = random.Random(1999)
    img = gradient((BW, BH), [(0, (10, 8, 24)), (0.5, (26, 16, 44)), (1, (8, 6, 16))])
    # the hall's arches
    m, d = mask((BW, BH))
    for x in range(-60, BW + 60, 240):
        d.arc((x, 40, x + 240, 360), 180, 360, fill=255, width=10)
        d.rectangle((x - 6, 200, x + 6, 520), fill=255)
    paint(img, m, (50, 36, 70), 0.7)
    # stage and truss
    m, d = mask((BW, BH))
    d.rectangle((160, 470, 800, 520), fill=255)
    paint(img, m, (40, 30, 50))
    haze = mottle((BW, BH), 199, (10, 8), 12)
    light(img, ImageChops.multiply(haze, glow_spot((BW, BH), 480, 380, 520, 1.0)), (120, 80, 160), 0.6)
    stage_lights(img, rng, [220, 320, 420, 540, 640, 740], 150,
                 520, [(255, 150, 60), (120, 140, 255), (255, 80, 140), (255, 200, 120), (90, 170, 255), (255, 140, 70)], 0.45)
    m, d = mask((BW, BH))
    d.rectangle((170, 140, 790, 152), fill=255)
    paint(img, m, (30, 26, 36))
    # the band
    m, d = mask((BW, BH))
    person(d, 330, 480, 150, "down")
    person(d, 440, 476, 160, "one")
    person(d, 560, 480, 150, "down")
    d.ellipse((640, 420, 720, 470), fill=255)
    person(d, 680, 478, 130, "down")
    paint(img, m, (8, 6, 12))
    light(img, glow_spot((BW, BH), 480, 470, 260, 0.6), (255, 180, 110))
    # two thousand raised hands, and the gallery rail in front
    crowd(img, rng, 6, 500, 690, 26, 64, (12, 10, 18), hands=0.5, shade=8)
    m, d = mask((BW, BH))
    d.rectangle((0, 676, BW, 690), fill=255)
    for x in range(0, BW, 60):
        d.rectangle((x, 676, x + 8, BH), fill=255)
    paint(img, m, (4, 4, 8))
    return finish(img, 11999, "slide", grain_amount=9, vig=0.4)


def scene_hall():
    """2003: St. Brannoc's hall in the afternoon, the cello by the piano."""
    rng = random.Random(2003)
    img = gradient((BW, BH), [(0, (150, 124, 96)), (0.55, (120, 96, 72)), (0.56, (96, 64, 40)), (1, (70, 46, 28))])
    paint(img, mottle((BW, BH), 203, (14, 10), 12), (80, 60, 40), 0.4)
    floor = wood((BW, BH - 400), 2003, (126, 84, 48), 50)
    img.paste(floor, (0, 400))
    # tall windows and the shafts of light they throw on the floor
    for x in (90, 330, 570, 810):
        m, d = mask((BW, BH))
        d.rounded_rectangle((x, 60, x + 90, 330), radius=44, fill=255)
        light(img, m, (255, 240, 200), 0.95)
        m, d = mask((BW, BH))
        d.line([(x + 45, 60), (x + 45, 330)], fill=255, width=5)
        d.line([(x, 190), (x + 90, 190)], fill=255, width=5)
        paint(img, m, (110, 86, 64))
        m, d = mask((BW, BH))
        d.polygon([(x, 330), (x + 90, 330), (x + 250, BH), (x + 60, BH)], fill=255)
        light(img, m.filter(ImageFilter.GaussianBlur(14)), (255, 220, 150), 0.35)
        m, d = mask((BW, BH))
        d.polygon([(x + 60, 430), (x + 150, 430), (x + 290, BH), (x + 120, BH)], fill=255)
        light(img, m.filter(ImageFilter.GaussianBlur(10)), (255, 210, 140), 0.45)
    # the upright piano
    m, d = mask((BW, BH))
    d.rectangle((560, 300, 860, 520), fill=255)
    d.rectangle((540, 400, 880, 430), fill=255)
    d.rectangle((570, 520, 590, 560), fill=255)
    d.rectangle((830, 520, 850, 560), fill=255)
    paint(img, m, (34, 20, 14))
    m, d = mask((BW, BH))
    d.rectangle((560, 402, 860, 412), fill=255)
    paint(img, m, (230, 224, 210))
    m, d = mask((BW, BH))
    d.line([(560, 302), (860, 302)], fill=255, width=3)
    light(img, m, (255, 220, 170), 0.5)
    # the cello on its side by the piano
    m, d = mask((BW, BH))
    d.ellipse((330, 520, 470, 610), fill=255)
    d.ellipse((450, 530, 550, 598), fill=255)
    d.rectangle((400, 552, 520, 578), fill=255)
    d.line([(540, 566), (700, 540)], fill=255, width=12)
    d.ellipse((690, 528, 720, 552), fill=255)
    paint(img, m, (120, 52, 22))
    m, d = mask((BW, BH))
    d.ellipse((350, 530, 440, 570), fill=255)
    light(img, m.filter(ImageFilter.GaussianBlur(8)), (255, 200, 120), 0.5)
    # chairs in a half circle for the choir
    m, d = mask((BW, BH))
    for k in range(7):
        a = math.pi * (0.1 + 0.8 * k / 6)
        x = 300 + 230 * math.cos(a)
        y = 470 + 50 * math.sin(a)
        d.rectangle((x - 16, y - 60, x + 16, y - 54), fill=255)
        d.rectangle((x - 16, y - 60, x - 12, y + 20), fill=255)
        d.rectangle((x + 12, y - 60, x + 16, y + 20), fill=255)
        d.rectangle((x - 18, y - 14, x + 18, y - 8), fill=255)
    paint(img, m, (50, 32, 20))
    # one microphone on its stand in the middle
    m, d = mask((BW, BH))
    d.line([(300, 330), (300, 520)], fill=255, width=4)
    d.line([(280, 520), (320, 520)], fill=255, width=4)
    d.ellipse((290, 316, 310, 340), fill=255)
    paint(img, m, (24, 20, 20))
    return finish(img, 12003, "slide", grain_amount=6, vig=0.45)


def scene_quay():
    """2004: the quay concert in front of the old pilot boat Velmora."""
    rng = random.Random(2004)
    img = gradient((BW, BH), [(0, (8, 10, 30)), (0.45, (26, 30, 66)), (0.62, (40, 40, 70)), (1, (10, 10, 20))])
    # stars
    m, d = mask((BW, BH))
    for _ in range(70):
        x, y = rng.uniform(0, BW), rng.uniform(0, 220)
        d.point((x, y), fill=rng.randint(100, 255))
    light(img, m, (220, 220, 255))
    # harbour roofs with people on them
    m, d = mask((BW, BH))
    x = 0
    while x < BW:
        w = rng.uniform(70, 130)
        top = rng.uniform(250, 330)
        d.polygon([(x, 420), (x, top + 30), (x + w / 2, top), (x + w, top + 30), (x + w, 420)], fill=255)
        for k in range(rng.randint(0, 3)):
            px = x + rng.uniform(10, w - 10)
            py = top + abs(px - x - w / 2) * 60 / w + 4
            d.ellipse((px - 4, py - 22, px + 4, py - 14), fill=255)
            d.rectangle((px - 5, py - 15, px + 5, py), fill=255)
        x += w - 4
    paint(img, m, (14, 14, 26))
    m, d = mask((BW, BH))
    for _ in range(14):
        x, y = rng.uniform(20, BW - 20), rng.uniform(340, 400)
        d.rectangle((x, y, x + 8, y + 12), fill=255)
    light(img, m, (255, 200, 110), 0.9)
    # the pilot boat: hull, wheelhouse, mast with a string of lamps
    m, d = mask((BW, BH))
    d.polygon([(520, 430), (940, 420), (900, 500), (560, 500)], fill=255)
    d.rectangle((640, 370, 740, 430), fill=255)
    d.line([(700, 370), (700, 120)], fill=255, width=6)
    paint(img, m, (20, 16, 24))
    letters = text_mask((BW, BH), (820, 462), "VELMORA", "display", 24, spacing=3)
    paint(img, letters, (220, 200, 160), 0.8)
    m, d = mask((BW, BH))
    for k in range(16):
        t = k / 15
        for (x0, y0, x1, y1) in ((700, 124, 540, 428), (700, 124, 930, 420)):
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + 30 * math.sin(t * math.pi)
            d.ellipse((x - 4, y - 4, x + 4, y + 4), fill=255)
    light(img, m, (255, 220, 140))
    light(img, m.filter(ImageFilter.GaussianBlur(8)), (255, 180, 80), 0.8)
    # the stage in front of the boat
    m, d = mask((BW, BH))
    d.rectangle((120, 470, 760, 520), fill=255)
    d.rectangle((120, 270, 136, 470), fill=255)
    d.rectangle((744, 270, 760, 470), fill=255)
    d.rectangle((120, 262, 760, 276), fill=255)
    paint(img, m, (30, 26, 34))
    stage_lights(img, rng, [200, 330, 460, 590, 700], 282, 520,
                 [(255, 210, 140), (180, 200, 255), (255, 170, 110), (255, 230, 190), (160, 190, 255)], 0.4)
    m, d = mask((BW, BH))
    person(d, 300, 476, 140, "down")
    person(d, 410, 478, 150, "down")
    person(d, 520, 476, 140, "one")
    person(d, 620, 478, 130, "down")
    paint(img, m, (6, 6, 10))
    light(img, glow_spot((BW, BH), 440, 480, 300, 0.5), (255, 190, 120))
    # the crowd on the quay
    crowd(img, rng, 7, 520, 700, 20, 58, (10, 10, 16), hands=0.25, shade=6)
    return finish(img, 12004, "slide", grain_amount=9, vig=0.45)


POSTERS = [
    ("VELMORA", "FAREWELL TOUR", (214, 70, 40), (250, 236, 200)),
    ("LAST NIGHTS", "AURELLE \u00b7 KESTRIN", (240, 220, 170), (60, 30, 60)),
    ("VELMORA", "BLUE GANNET 15 MARCH", (36, 50, 90), (250, 200, 90)),
    ("SOLD OUT", "", (250, 240, 220), (200, 40, 30)),
    ("HARBOUR", "LIGHTS", (90, 40, 80), (240, 200, 170)),
    ("VELMORA", "1987 \u2013 2004", (30, 30, 30), (240, 130, 50)),
    ("FOLK NIGHT", "EVERY THURSDAY", (200, 190, 120), (40, 40, 40)),
    ("LANTERN", "WEATHER", (250, 230, 200), (30, 60, 80)),
]


def scene_wall():
    """2004: the poster wall outside the Blue Gannet on the night of the farewell concert."""
    rng = random.Random(2041)
    img = rgba((BW, BH), (120, 62, 44))
    # bricks
    m, d = mask((BW, BH))
    bh, bw = 30, 80
    for row in range(BH // bh + 1):
        y = row * bh
        d.line([(0, y), (BW, y)], fill=255, width=4)
        off = (row % 2) * bw // 2
        for x in range(-off, BW, bw):
            d.line([(x, y), (x, y + bh)], fill=255, width=4)
    paint(img, m, (170, 160, 140), 0.7)
    paint(img, mottle((BW, BH), 204, (30, 20), 3), (60, 30, 20), 0.5)
    # posters, layered and torn
    for i in range(26):
        title, line, bg, fg = POSTERS[i % len(POSTERS)]
        w = rng.uniform(150, 230)
        h = w * 1.4
        x = rng.uniform(-40, BW - 120)
        y = rng.uniform(-60, 380)
        poster = rgba((int(w), int(h)), bg)
        d = ImageDraw.Draw(poster)
        f1 = discgen.fit_font("display", title, 1, w - 24, 40)
        d.text((w / 2, h * 0.34), title, font=f1, fill=fg + (255,), anchor="mm")
        if line:
            f2 = discgen.fit_font("label", line, 1, w - 24, 18)
            d.text((w / 2, h * 0.56), line, font=f2, fill=fg + (255,), anchor="mm")
        d.rectangle((12, h * 0.7, w - 12, h * 0.72), fill=fg + (255,))
        # a torn lower corner: paper gone, wall showing
        alpha = Image.new("L", poster.size, 255)
        ad = ImageDraw.Draw(alpha)
        if rng.random() < 0.6:
            pts = [(w, h * rng.uniform(0.4, 0.8))]
            for k in range(8):
                pts.append((w - w * (k + 1) / 8 * rng.uniform(0.5, 0.7), h - h * rng.uniform(0.0, 0.3) * (1 - k / 8)))
            pts += [(0, h), (w, h)]
            ad.polygon(pts, fill=0)
        poster.putalpha(alpha)
        age = noise((int(w) // 6 + 1, int(h) // 6 + 1), 500 + i).resize(poster.size, Image.BICUBIC)
        paint(poster, ImageChops.multiply(age, alpha), (120, 100, 70), 0.3)
        poster = poster.rotate(rng.uniform(-6, 6), resample=Image.BICUBIC, expand=True)
        shadow = Image.new("L", poster.size, 0)
        shadow.paste(poster.getchannel("A"))
        sh = rgba(poster.size, (0, 0, 0))
        sh.putalpha(shadow.point(lambda v: v * 90 // 255).filter(ImageFilter.GaussianBlur(4)))
        img.alpha_composite(sh, (int(x) + 6, int(y) + 6))
        img.alpha_composite(poster, (int(x), int(y)))
    # the street lamp and the queue along the pavement
    img = Image.composite(img, rgba((BW, BH), (16, 12, 18)), Image.new("L", (BW, BH), 150))
    light(img, glow_spot((BW, BH), 820, 40, 520, 0.85), (255, 190, 110))
    m, d = mask((BW, BH))
    d.rectangle((0, 610, BW, BH), fill=255)
    paint(img, m, (30, 28, 30))
    m, d = mask((BW, BH))
    for k in range(11):
        x = -20 + k * 92 + rng.uniform(-20, 20)
        person(d, x, 860, 400 + rng.uniform(-40, 40), rng.choice(("down", "down", "down", "one")), lean=rng.uniform(-1, 1))
    paint(img, m, (14, 10, 16))
    rim = ImageChops.subtract(m, ImageChops.offset(m, -4, 3))
    light(img, rim.filter(ImageFilter.GaussianBlur(2)), (255, 180, 100), 0.6)
    return finish(img, 12041, "slide", grain_amount=8, vig=0.5)


# ---------------------------------------------------------------- the group picture

# The image map of band.htm: (name, shape, coordinates in the 480 x 360 picture).
BAND_AREAS = [
    ("teo", "rect", (38, 96, 142, 326)),
    ("maren", "circle", (208, 168, 62)),
    ("ines", "poly", (278, 108, 300, 100, 318, 108, 333, 70, 348, 56, 352, 72, 348, 160,
                      384, 200, 386, 300, 372, 334, 280, 336, 270, 250, 270, 150)),
    ("jonah", "rect", (380, 168, 470, 330)),
]


def figure(img, x, foot, h, coat, skin=(214, 170, 140), hair=(50, 34, 24), long_hair=False,
           width=1.0, arms="down"):
    m, d = mask(img.size)
    person(d, x, foot, h, arms, width=width)
    paint(img, m, coat)
    hr = h * 0.068
    hy = foot - h + hr
    m, d = mask(img.size)
    d.ellipse((x - hr * 0.78, hy - hr * 0.86, x + hr * 0.78, hy + hr * 0.95), fill=255)
    paint(img, m, skin)
    m, d = mask(img.size)
    d.chord((x - hr * 0.95, hy - hr * 1.1, x + hr * 0.95, hy + hr * 0.9), 180, 360, fill=255)
    if long_hair:
        d.rectangle((x - hr * 0.95, hy - hr * 0.2, x - hr * 0.6, hy + hr * 1.6), fill=255)
        d.rectangle((x + hr * 0.6, hy - hr * 0.2, x + hr * 0.95, hy + hr * 1.6), fill=255)
    paint(img, m, hair)
    # light from the left: shade the right side of each figure
    m, d = mask(img.size)
    person(d, x, foot, h, arms, width=width)
    shade = ImageChops.subtract(m, ImageChops.offset(m, int(h * 0.05), 0))
    light(img, shade.filter(ImageFilter.GaussianBlur(3)), (255, 214, 160), 0.35)


def scene_band():
    """2002: the four of them on the harbour wall in Port Solenne, for the last album."""
    rng = random.Random(2002)
    hz = 300
    img = gradient((BW, BH), [(0, (120, 150, 186)), (hz / BH, (236, 206, 170)),
                              (hz / BH + 0.001, (86, 110, 130)), (0.62, (60, 80, 100)), (1, (40, 50, 60))])
    light(img, glow_spot((BW, BH), 120, hz, 340, 0.7), (255, 200, 140))
    m, d = mask((BW, BH))
    for _ in range(200):
        y = rng.uniform(hz + 2, 480)
        x = rng.uniform(0, BW)
        l = rng.uniform(10, 40)
        d.line([(x - l, y), (x + l, y)], fill=rng.randint(60, 200), width=2)
    light(img, m.filter(ImageFilter.GaussianBlur(0.8)), (255, 220, 170), 0.4)
    # far shore with the lighthouse
    m, d = mask((BW, BH))
    d.polygon([(500, hz), (620, hz - 30), (760, hz - 40), (960, hz - 20), (960, hz)], fill=255)
    d.rectangle((884, hz - 70, 894, hz - 34), fill=255)
    paint(img, m, (90, 100, 120))
    # the harbour wall they stand on
    wall = wood((BW, BH - 470), 2002, (140, 126, 108), 10)
    m, d = mask(wall.size)
    for y in range(0, wall.height, 40):
        d.line([(0, y), (BW, y)], fill=255, width=3)
        for x in range((y // 40 % 2) * 60, BW, 120):
            d.line([(x, y), (x, y + 40)], fill=255, width=3)
    paint(wall, m, (70, 60, 50), 0.6)
    img.paste(wall, (0, 470))
    # Teo with the mandolin on the left
    figure(img, 180, 650, 440, (60, 62, 70), hair=(70, 50, 30))
    m, d = mask((BW, BH))
    d.ellipse((150, 380, 230, 450), fill=255)
    d.line([(215, 395), (272, 330)], fill=255, width=10)
    paint(img, m, (150, 90, 40))
    # Maren in the middle
    figure(img, 416, 660, 420, (120, 46, 40), hair=(110, 60, 30), long_hair=True, width=0.95)
    # Ines with the double bass
    figure(img, 600, 668, 440, (40, 60, 56), hair=(30, 24, 20), long_hair=True, width=0.95)
    m, d = mask((BW, BH))
    d.ellipse((618, 330, 752, 500), fill=255)
    d.ellipse((610, 440, 766, 650), fill=255)
    d.rectangle((674, 140, 692, 360), fill=255)
    d.ellipse((668, 116, 700, 150), fill=255)
    d.line([(688, 650), (688, 672)], fill=255, width=6)
    paint(img, m, (110, 56, 26))
    m, d = mask((BW, BH))
    d.ellipse((640, 350, 730, 480), fill=255)
    d.ellipse((640, 470, 740, 620), fill=255)
    d.line([(680, 150), (680, 610)], fill=160, width=2)
    d.line([(687, 150), (687, 610)], fill=160, width=2)
    paint(img, m, (140, 76, 34), 0.7)
    m, d = mask((BW, BH))
    d.line([(640, 330), (676, 300)], fill=255, width=12)
    paint(img, m, (40, 60, 56))
    # Jonah sitting on a drum case on the right, a camera round his neck
    m, d = mask((BW, BH))
    d.rounded_rectangle((770, 520, 930, 660), radius=10, fill=255)
    paint(img, m, (40, 40, 46))
    m, d = mask((BW, BH))
    d.rectangle((770, 560, 930, 570), fill=255)
    paint(img, m, (180, 170, 150))
    figure(img, 850, 620, 300, (130, 110, 70), hair=(40, 30, 24))
    m, d = mask((BW, BH))
    d.rectangle((804, 528, 896, 566), fill=255)
    paint(img, m, (60, 56, 54))
    m, d = mask((BW, BH))
    d.rectangle((834, 460, 866, 484), fill=255)
    d.line([(830, 410), (850, 460), (870, 410)], fill=255, width=2)
    paint(img, m, (20, 20, 24))
    return finish(img, 12002, "slide", grain_amount=6, vig=0.35)


# ---------------------------------------------------------------- portraits

PW, PH = PORTRAIT[0] * S, PORTRAIT[1] * S


def portrait(seed, bg_stops, coat, hair, style, prop=None, tone="slide"):
    rng = random.Random(seed)
    img = gradient((PW, PH), bg_stops)
    m, d = mask((PW, PH))
    for _ in range(10):
        x, y, r = rng.uniform(0, PW), rng.uniform(0, PH * 0.6), rng.uniform(10, 26)
        d.ellipse((x - r, y - r, x + r, y + r), fill=rng.randint(40, 120))
    light(img, m.filter(ImageFilter.GaussianBlur(5)), (255, 230, 190), 0.5)
    cx = PW * 0.5
    if prop:
        prop(img)
    # shoulders and neck
    m, d = mask((PW, PH))
    d.rounded_rectangle((cx - 120, 250, cx + 120, PH + 60), radius=70, fill=255)
    d.rectangle((cx - 20, 180, cx + 20, 270), fill=255)
    paint(img, m, coat)
    m, d = mask((PW, PH))
    d.rectangle((cx - 20, 180, cx + 20, 262), fill=255)
    d.ellipse((cx - 56, 80, cx + 56, 230), fill=255)
    paint(img, m, (212, 168, 136))
    # hair
    m, d = mask((PW, PH))
    if style == "long":        # parted at the side, down to the shoulders
        d.chord((cx - 62, 66, cx + 62, 196), 180, 360, fill=255)
        d.polygon([(cx - 62, 130), (cx - 10, 76), (cx - 40, 120)], fill=255)
        d.rounded_rectangle((cx - 68, 112, cx - 44, 292), radius=12, fill=255)
        d.rounded_rectangle((cx + 44, 112, cx + 68, 292), radius=12, fill=255)
    elif style == "beard":     # short hair and a beard
        d.chord((cx - 60, 70, cx + 60, 170), 180, 360, fill=255)
        d.chord((cx - 56, 120, cx + 56, 236), 20, 160, fill=255)
    elif style == "bun":       # tied back
        d.chord((cx - 58, 72, cx + 58, 180), 180, 360, fill=255)
        d.ellipse((cx - 30, 40, cx + 30, 90), fill=255)
    else:                      # short and curly
        for k in range(9):
            a = math.pi * (1.05 + 0.9 * k / 8)
            x, y = cx + 50 * math.cos(a), 140 + 62 * math.sin(a)
            d.ellipse((x - 20, y - 20, x + 20, y + 20), fill=255)
    paint(img, m, hair)
    # eyes and mouth, barely
    m, d = mask((PW, PH))
    for ex in (cx - 22, cx + 22):
        d.ellipse((ex - 5, 147, ex + 5, 153), fill=255)
    d.line([(cx - 12, 192), (cx + 12, 192)], fill=160, width=3)
    paint(img, m, (70, 44, 36), 0.7)
    # side light
    m, d = mask((PW, PH))
    d.ellipse((cx - 56, 80, cx + 56, 230), fill=255)
    d.rounded_rectangle((cx - 120, 250, cx + 120, PH + 60), radius=70, fill=255)
    shade = ImageChops.subtract(m, ImageChops.offset(m, -24, 0))
    paint(img, shade.filter(ImageFilter.GaussianBlur(10)), (20, 10, 10), 0.45)
    return finish(img, seed + 7, tone, grain_amount=6, vig=0.45)


def prop_sea(img):
    m, d = mask(img.size)
    d.rectangle((0, 210, img.width, img.height), fill=255)
    paint(img, m, (70, 96, 120))
    m, d = mask(img.size)
    for y in range(214, 380, 9):
        d.line([(0, y), (img.width, y + 4)], fill=120, width=2)
    light(img, m, (220, 230, 240), 0.4)


def prop_harmonium(img):
    m, d = mask(img.size)
    d.rectangle((0, 250, 90, img.height), fill=255)
    d.rectangle((200, 270, 300, img.height), fill=255)
    paint(img, m, (70, 40, 26))
    m, d = mask(img.size)
    for x in range(4, 90, 12):
        d.rectangle((x, 262, x + 8, 300), fill=255)
    paint(img, m, (220, 210, 190), 0.8)


def prop_bass(img):
    m, d = mask(img.size)
    d.rectangle((226, 0, 240, img.height), fill=255)
    d.ellipse((200, 270, 300, 400), fill=255)
    d.ellipse((214, 6, 252, 50), fill=255)
    paint(img, m, (120, 60, 26))
    m, d = mask(img.size)
    d.line([(231, 0), (231, img.height)], fill=200, width=1)
    d.line([(236, 0), (236, img.height)], fill=200, width=1)
    paint(img, m, (230, 220, 200), 0.6)


def prop_drums(img):
    m, d = mask(img.size)
    d.ellipse((-40, 40, 100, 120), fill=255)
    d.ellipse((210, 60, 330, 120), fill=255)
    paint(img, m, (200, 180, 90), 0.7)
    m, d = mask(img.size)
    d.line([(30, 80), (30, img.height)], fill=255, width=4)
    d.line([(270, 90), (270, img.height)], fill=255, width=4)
    paint(img, m, (40, 40, 40))


PORTRAITS = {
    "maren": (31, [(0, (150, 180, 206)), (0.5, (210, 200, 190)), (1, (90, 110, 130))],
              (120, 46, 40), (110, 60, 30), "long", prop_sea),
    "teo": (32, [(0, (90, 70, 56)), (1, (40, 30, 26))], (60, 62, 70), (70, 50, 30), "beard", prop_harmonium),
    "ines": (33, [(0, (60, 70, 80)), (1, (24, 28, 34))], (40, 60, 56), (30, 24, 20), "bun", prop_bass),
    "jonah": (34, [(0, (100, 96, 90)), (1, (46, 44, 42))], (130, 110, 70), (40, 30, 24), "curly", prop_drums),
}


# ---------------------------------------------------------------- thumbnails and frames

def thumbnail(img, size=THUMB):
    t = img.resize(size, Image.LANCZOS)
    return t.filter(ImageFilter.UnsharpMask(radius=1, percent=60, threshold=2))


def framed(photo, style, seed):
    """A small print on a page: the photo in a white border with a cut edge, a
    soft shadow on the page colour, and KEY outside, to be made transparent."""
    rng = random.Random(seed)
    inner = photo.resize((104, 78), Image.LANCZOS)
    border = 7
    pw, ph = inner.width + 2 * border, inner.height + 2 * border
    k = 4   # the print's outline is drawn at four times the size for a smooth edge
    outline = Image.new("L", (pw * k, ph * k), 0)
    d = ImageDraw.Draw(outline)
    if style == "deckle":
        pts = []
        step = 3 * k
        for x in range(0, pw * k, step):
            pts.append((x, rng.uniform(0, 1.6) * k))
        for y in range(0, ph * k, step):
            pts.append((pw * k - rng.uniform(0, 1.6) * k, y))
        for x in range(pw * k, 0, -step):
            pts.append((x, ph * k - rng.uniform(0, 1.6) * k))
        for y in range(ph * k, 0, -step):
            pts.append((rng.uniform(0, 1.6) * k, y))
        d.polygon(pts, fill=255)
    else:
        d.rounded_rectangle((0, 0, pw * k - 1, ph * k - 1), radius=7 * k, fill=255)
    alpha = outline.resize((pw, ph), Image.LANCZOS)
    card = (252, 248, 236) if style == "deckle" else (246, 244, 240)
    print_ = rgba((pw, ph), card)
    print_.paste(inner.convert("RGBA"), (border, border))
    m, dd = mask((pw, ph))
    dd.rectangle((border - 1, border - 1, border + inner.width, border + inner.height), outline=255)
    paint(print_, m, (120, 110, 96), 0.5)
    if style == "corners":
        m, dd = mask((pw * k, ph * k))
        c = 17 * k
        for (x, y, sx, sy) in ((0, 0, 1, 1), (pw * k, 0, -1, 1), (0, ph * k, 1, -1), (pw * k, ph * k, -1, -1)):
            dd.polygon([(x - sx * 2 * k, y - sy * 2 * k), (x + sx * c, y - sy * 2 * k), (x - sx * 2 * k, y + sy * c)], fill=255)
        corners = m.resize((pw, ph), Image.LANCZOS)
        paint(print_, corners, (30, 26, 28))
    print_.putalpha(alpha)
    angle = rng.uniform(-3.0, 3.0)
    print_ = print_.rotate(angle, resample=Image.BICUBIC, expand=True)
    cw, ch = FRAME
    if print_.width + 5 > cw or print_.height + 5 > ch:
        sys.exit("photos: a print does not fit its frame")
    ox, oy = (cw - print_.width - 4) // 2, (ch - print_.height - 4) // 2
    page = rgba((cw, ch), PAGE)
    a = print_.getchannel("A")
    shadow = Image.new("L", (cw, ch), 0)
    shadow.paste(a, (ox + 3, oy + 4))
    shadow = shadow.filter(ImageFilter.GaussianBlur(2.2)).point(lambda v: v * 110 // 255)
    paint(page, shadow, (60, 40, 30))
    page.alpha_composite(print_, (ox + 1, oy + 1))
    cover = ImageChops.lighter(shadow.point(lambda v: 255 if v > 14 else 0),
                               Image.new("L", (cw, ch), 0))
    full = Image.new("L", (cw, ch), 0)
    full.paste(a, (ox + 1, oy + 1))
    cover = ImageChops.lighter(cover, full.point(lambda v: 255 if v >= 96 else 0))
    out = Image.composite(page, rgba((cw, ch), KEY), cover).convert("RGB")
    # no picture pixel may be the key colour, and the lower-left pixel must be
    px = out.load()
    for y in range(ch):
        for x in range(cw):
            if cover.getpixel((x, y)) and px[x, y] == KEY:
                px[x, y] = (254, 0, 254)
    if px[0, ch - 1] != KEY:
        sys.exit("photos: a frame's lower-left pixel is not the key colour")
    return out


def paper_tile():
    """A small seamless tile of laid paper for the group picture page."""
    n = 64 * S
    big = Image.new("L", (3 * n, 3 * n))
    fib = noise((n, n), 777, 0.6)
    fib = fib.resize((n, n // 6), Image.BICUBIC).resize((n, n), Image.BICUBIC)
    spot = discgen.clouds((n, n), 778, (4, 4))
    for i in range(3):
        for j in range(3):
            big.paste(ImageChops.blend(fib, spot, 0.5), (i * n, j * n))
    big = big.filter(ImageFilter.GaussianBlur(1.0)).crop((n, n, 2 * n, 2 * n))
    img = rgba((n, n), (250, 242, 226))
    paint(img, ImageOps.autocontrast(big), (214, 196, 166), 0.16)
    m, d = mask((n, n))
    for y in range(0, n, 8):
        d.line([(0, y), (n, y)], fill=24, width=1)
    paint(img, m, (200, 182, 150))
    return img.convert("RGB").resize((64, 64), Image.LANCZOS)


# ---------------------------------------------------------------- output

SCENES = [
    ("loft", scene_loft, "deckle"),
    ("gannet", scene_gannet, "deckle"),
    ("tide", scene_tide, "corners"),
    ("lamp", scene_lamp, None),
    ("van", scene_van, None),
    ("radio", scene_radio, "corners"),
    ("corn", scene_corn, None),
    ("hall", scene_hall, None),
    ("quay", scene_quay, None),
    ("wall", scene_wall, None),
]


def save_jpeg(img, name):
    img.convert("RGB").save(PHOTOS / name, **JPEG_OPTIONS)


def check_band_page():
    page = (PHOTOS / "band.htm").read_text(encoding="latin-1")
    for name, shape, coords in BAND_AREAS:
        want = f'SHAPE="{shape}" COORDS="{",".join(str(c) for c in coords)}" HREF="{name}.htm"'
        if want not in page:
            print(f"photos: band.htm has no area {want}", file=sys.stderr)


def main():
    PHOTOS.mkdir(parents=True, exist_ok=True)
    for name, fn, frame in SCENES:
        img = fn()
        save_jpeg(img, f"{name}.jpg")
        if frame:
            discgen.save_bmp(framed(img, frame, sum(map(ord, name))), PHOTOS / f"{name}_t.bmp")
        else:
            save_jpeg(thumbnail(img), f"{name}_t.jpg")
    band = scene_band()
    save_jpeg(band, "band.jpg")
    save_jpeg(thumbnail(band), "band_t.jpg")
    for name, (seed, stops, coat, hair, style, prop) in PORTRAITS.items():
        save_jpeg(portrait(seed, stops, coat, hair, style, prop), f"{name}_p.jpg")
    save_jpeg(paper_tile(), "paper.jpg")
    if (PHOTOS / "band.htm").exists():
        check_band_page()


if __name__ == "__main__":
    main()
