#!/usr/bin/env python3
"""Draws the demo game's pictures into game/images/.

Into ui/: the message window, the name plate, the two looks of a choice button and the
voice-repeat button. Into bg/: two 1280 x 720 backgrounds (a station platform at dusk, a
street at night). Into mask/: two transition masks (a wipe from the left, a soft opening from
the middle); a mask's brighter pixels are revealed first. Into characters/: two characters as
three layers each (a body, face expressions drawn on a canvas of the body's size, and an extra
layer) and a small four-frame sparkle, as a strip and as a frame folder. All straight-alpha RGBA
PNGs. Shapes are drawn from signed distances, so edges are anti-aliased without supersampling;
the speaker icon is supersampled. The output depends on nothing but this file: running it again writes the same
bytes.

    python3 tools/make_demo_art.py [IMAGES_DIR [PICTURE ...]]
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUT = os.path.join(ROOT, "game", "images")


# --- PNG ---------------------------------------------------------------------------------------

def write_png(path, width, height, pixels):
    """`pixels`: rows of (r, g, b, a) floats in 0..1, straight alpha."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes((to_byte(r), to_byte(g), to_byte(b), to_byte(a)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


def to_byte(value):
    return max(0, min(255, int(round(value * 255))))


# --- shapes and paint ----------------------------------------------------------------------------

def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smoothstep(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def rounded_box(px, py, cx, cy, half_w, half_h, radius):
    """Signed distance from a pixel centre to a rounded rectangle (negative inside)."""
    qx = abs(px - cx) - (half_w - radius)
    qy = abs(py - cy) - (half_h - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def coverage(distance):
    """How much of a pixel lies inside, from its distance to the edge."""
    return max(0.0, min(1.0, 0.5 - distance))


def ring(distance, inset, width):
    """Coverage of a line `width` pixels wide running `inset` pixels inside the edge."""
    return coverage(abs(distance + inset + width / 2) - width / 2)


def over(dst, src):
    """`src` (straight alpha) painted over `dst`."""
    sa = src[3]
    if sa <= 0:
        return dst
    da = dst[3]
    out_a = sa + da * (1 - sa)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * da * (1 - sa)) / out_a for i in range(3)) + (out_a,)


def with_alpha(color, alpha):
    return color[:3] + (color[3] * alpha,)


def canvas(width, height):
    return [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]


# --- a framed panel, the shape of every picture but the round button -----------------------------

def panel(width, height, margin, radius, top, bottom, lines, shadow=0.45, sheen=0.10, accent=None):
    """A rounded panel `margin` pixels inside the picture, with a soft shadow below it, a vertical
    gradient from `top` to `bottom`, a faint sheen on its upper half and `lines`: (inset, width,
    colour) borders. `accent`: (width, colour) of a bar along the left edge."""
    pixels = canvas(width, height)
    cx, cy = width / 2, height / 2
    half_w, half_h = width / 2 - margin, height / 2 - margin
    for y in range(height):
        py = y + 0.5
        t = smoothstep(margin, height - margin, py)
        fill = mix(top, bottom, t)
        for x in range(width):
            px = x + 0.5
            d = rounded_box(px, py, cx, cy, half_w, half_h, radius)
            # The shadow: the same shape a little lower, blurred by distance.
            ds = rounded_box(px, py, cx, cy + margin * 0.35, half_w, half_h, radius)
            color = (0.0, 0.0, 0.0, shadow * (1 - smoothstep(-margin * 0.4, margin * 0.9, ds)))
            inside = coverage(d)
            if inside > 0:
                body = fill
                if sheen > 0:
                    body = over(body, (1.0, 1.0, 1.0, sheen * (1 - smoothstep(margin, cy, py))))
                if accent is not None:
                    bar = coverage(px - (cx - half_w) - accent[0])
                    body = over(body, with_alpha(accent[1], bar))
                for inset, line_width, line_color in lines:
                    body = over(body, with_alpha(line_color, ring(d, inset, line_width)))
                color = over(color, with_alpha(body, inside))
            pixels[y][x] = color
    return pixels


def window_frame():
    navy_top, navy_bottom = hex_color("1B2A55", 0.74), hex_color("070C1F", 0.86)
    gold = hex_color("D8BE82", 0.95)
    pale = hex_color("BFD0F2", 0.30)
    lines = [(0.0, 1.2, pale), (5.0, 1.4, gold), (8.5, 0.8, hex_color("D8BE82", 0.35))]
    return 320, 200, panel(320, 200, 8, 20, navy_top, navy_bottom, lines, shadow=0.5, sheen=0.07)


def name_plate():
    top, bottom = hex_color("2C3B70", 0.95), hex_color("121A3A", 0.95)
    gold = hex_color("E3C98C", 1.0)
    lines = [(0.0, 1.0, hex_color("F6E7BF", 0.55)), (3.5, 1.3, gold)]
    accent = (7.0, hex_color("C9A45E", 0.85))
    return 240, 64, panel(240, 64, 6, 14, top, bottom, lines, shadow=0.45, sheen=0.12, accent=accent)


def choice_button(selected):
    if selected:
        top, bottom = hex_color("FBE7B6", 0.98), hex_color("D5A24E", 0.98)
        lines = [(0.0, 1.4, hex_color("FFF6DA", 1.0)), (4.0, 1.0, hex_color("8C6428", 0.55))]
        sheen = 0.28
    else:
        top, bottom = hex_color("22315E", 0.86), hex_color("0C1330", 0.90)
        lines = [(0.0, 1.2, hex_color("A9B9E0", 0.65)), (4.0, 0.8, hex_color("D8BE82", 0.40))]
        sheen = 0.08
    return 256, 72, panel(256, 72, 5, 16, top, bottom, lines, shadow=0.45, sheen=sheen)


# --- the voice-repeat button: a speaker and two sound waves on a round button --------------------

def speaker_inside(x, y, size):
    """Whether a point (in units of the picture, 0..size) lies on the speaker icon."""
    u, v = x / size, y / size
    body = 0.27 <= u <= 0.40 and 0.41 <= v <= 0.59
    # The cone widens from the body to the right.
    if 0.40 <= u <= 0.54:
        spread = 0.09 + (u - 0.40) / 0.14 * 0.12
        if abs(v - 0.5) <= spread:
            return True
    if body:
        return True
    # Two arcs about the cone's mouth, only on the right side.
    dx, dy = u - 0.50, v - 0.5
    r = math.hypot(dx, dy)
    if dx > 0 and abs(math.atan2(dy, dx)) < 0.85:
        for radius in (0.12, 0.20):
            if abs(r - radius) <= 0.022:
                return True
    return False


def repeat_voice():
    size = 64
    pixels = canvas(size, size)
    c = size / 2
    face_top, face_bottom = hex_color("2C3B70", 0.96), hex_color("0E1533", 0.96)
    gold = hex_color("E3C98C", 1.0)
    icon = hex_color("F5EEDC", 1.0)
    samples = 4
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            d = math.hypot(px - c, py - c) - 27
            ds = math.hypot(px - c, py - c - 1.5) - 27
            color = (0.0, 0.0, 0.0, 0.45 * (1 - smoothstep(-2, 4, ds)))
            inside = coverage(d)
            if inside > 0:
                face = mix(face_top, face_bottom, smoothstep(5, 59, py))
                face = over(face, (1.0, 1.0, 1.0, 0.12 * (1 - smoothstep(5, 32, py))))
                face = over(face, with_alpha(gold, ring(d, 2.5, 1.6)))
                hits = sum(speaker_inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples, size)
                           for i in range(samples) for j in range(samples))
                face = over(face, with_alpha(icon, hits / (samples * samples)))
                color = over(color, with_alpha(face, inside))
            pixels[y][x] = color
    return size, size, pixels


# --- backgrounds and masks ------------------------------------------------------------------------

STAGE_W, STAGE_H = 1280, 720


def noise(x, y, seed):
    """A fixed pseudo-random value in 0..1 for a lattice point: the same on every run."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n ^ (n >> 16)) / 0xFFFFFFFF


def vertical_gradient(stops, y):
    """`stops`: (position 0..1, colour) sorted by position."""
    t = y / (STAGE_H - 1)
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, smoothstep(p0, p1, t))
    return stops[-1][1]


def skyline(x, seed, base, spread, width):
    """Heights of flat-topped buildings along x, in pixels from the top."""
    block = x // width
    return base - int(noise(block, 0, seed) * spread)


def station_at_dusk():
    sky = [(0.0, hex_color("2B1E4A")), (0.35, hex_color("8A3F6B")), (0.6, hex_color("F08A4B")),
           (0.72, hex_color("FFD08A"))]
    pixels = []
    sun_x, sun_y, sun_r = 860, 430, 70
    canopy, pillar = hex_color("1A1420"), hex_color("241B2C")
    platform_top, platform_bottom = hex_color("4A3A48"), hex_color("2A2230")
    town = hex_color("3A2438")
    for y in range(STAGE_H):
        base = vertical_gradient(sky, y)
        row = []
        for x in range(STAGE_W):
            color = base
            d = math.hypot(x - sun_x, y - sun_y)
            color = over(color, hex_color("FFF1C4", 1 - smoothstep(sun_r - 1.5, sun_r + 1.5, d)))
            color = over(color, hex_color("FFC27A", 0.35 * (1 - smoothstep(sun_r, sun_r * 3, d))))
            if y > skyline(x, 3, 470, 90, 70):
                color = town
            if y >= 500:  # the platform, nearer towards the bottom
                color = mix(platform_top, platform_bottom, (y - 500) / (STAGE_H - 500))
                if 520 <= y < 528:
                    color = hex_color("E3C14A")  # the yellow edge line
            if y < 90 - 40 * (x / STAGE_W):  # the canopy roof, seen from below
                color = canopy
            if (x % 320) in range(150, 172) and y < 500:
                color = pillar
            row.append(color)
        pixels.append(row)
    return STAGE_W, STAGE_H, pixels


def street_at_night():
    sky = [(0.0, hex_color("060A1C")), (0.55, hex_color("15204A")), (0.7, hex_color("2A2F5C"))]
    road_top, road_bottom = hex_color("1C1E2A"), hex_color("0C0D14")
    lamps = [(180, 300), (640, 300), (1100, 300)]
    pixels = []
    for y in range(STAGE_H):
        base = vertical_gradient(sky, y)
        row = []
        for x in range(STAGE_W):
            color = base
            if y < 380 and noise(x, y, 11) > 0.9993:
                color = hex_color("F4F2FF", 0.5 + 0.5 * noise(x, y, 12))
            top = skyline(x, 7, 420, 260, 96)
            if y > top and y < 560:
                color = hex_color("10132A")
                wx, wy = x % 24, (y - top) % 30
                lit = noise(x // 24, (y - top) // 30, x // 96 + 5) > 0.62
                if lit and 6 <= wx < 18 and 8 <= wy < 22:
                    color = hex_color("F2C76B")
            if y >= 560:
                color = mix(road_top, road_bottom, (y - 560) / (STAGE_H - 560))
                if 630 <= y < 636 and (x // 80) % 2 == 0:
                    color = hex_color("B8B49A")
            for lx, ly in lamps:
                if abs(x - lx) < 4 and ly < y < 560:
                    color = hex_color("2E3140")
                d = math.hypot(x - lx, y - ly)
                color = over(color, hex_color("FFE0A0", 0.55 * (1 - smoothstep(0, 150, d))))
                color = over(color, hex_color("FFF6DC", 1 - smoothstep(9, 12, d)))
            row.append(color)
        pixels.append(row)
    return STAGE_W, STAGE_H, pixels


def mask_wipe_from_left():
    """Bright at the left edge, dark at the right: the new picture opens from the left."""
    row = [(v, v, v, 1.0) for v in (1 - x / (STAGE_W - 1) for x in range(STAGE_W))]
    return STAGE_W, STAGE_H, [row for _ in range(STAGE_H)]


def mask_open_from_middle():
    """Bright in the middle, dark in the corners, softly: the new picture opens outwards."""
    far = math.hypot(STAGE_W / 2, STAGE_H / 2)
    pixels = []
    for y in range(STAGE_H):
        row = []
        for x in range(STAGE_W):
            v = 1 - smoothstep(0.0, 1.0, math.hypot(x + 0.5 - STAGE_W / 2, y + 0.5 - STAGE_H / 2) / far)
            row.append((v, v, v, 1.0))
        pixels.append(row)
    return STAGE_W, STAGE_H, pixels


PICTURES = {
    "ui/window_frame": window_frame,
    "ui/name_plate": name_plate,
    "ui/choice_button": lambda: choice_button(False),
    "ui/choice_button_selected": lambda: choice_button(True),
    "ui/repeat_voice": repeat_voice,
    "bg/station_dusk": station_at_dusk,
    "bg/street_night": street_at_night,
    "mask/wipe_from_left": mask_wipe_from_left,
    "mask/open_from_middle": mask_open_from_middle,
}


# --- characters: flat shapes on a body-sized canvas, so that every layer lines up ------------------

CHARA_W, CHARA_H = 300, 560


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def ellipse(px, py, cx, cy, rx, ry):
    """An approximate signed distance to an ellipse, good near its edge."""
    k = math.hypot((px - cx) / rx, (py - cy) / ry)
    return (k - 1.0) * min(rx, ry)


def paint(shapes, width=CHARA_W, height=CHARA_H):
    """`shapes`: (distance function of a pixel centre, straight-alpha colour), painted in order."""
    pixels = canvas(width, height)
    for y in range(height):
        py = y + 0.5
        for x in range(width):
            px = x + 0.5
            color = (0.0, 0.0, 0.0, 0.0)
            for distance, paint_color in shapes:
                cover = coverage(distance(px, py))
                if cover > 0:
                    color = over(color, with_alpha(paint_color, cover))
            pixels[y][x] = color
    return width, height, pixels


CHARACTERS = {
    # hair, skin, clothes, accent, eyes
    "aoi": ("2E3A6B", "F6D9C4", "4F8FC0", "F2F5FA", "1E2A4A"),
    "ren": ("7A3E2A", "EFCFB5", "C9604B", "F7E3A3", "3A2418"),
}
HEAD_X, HEAD_Y, HEAD_R = 150, 150, 78


def character_body(name):
    hair, skin, clothes, accent, _ = (hex_color(c) for c in CHARACTERS[name])
    long_hair = name == "aoi"
    shapes = []
    if long_hair:
        shapes.append((lambda px, py: rounded_box(px, py, 150, 230, 96, 150, 60), hair))
    shapes += [
        (lambda px, py: rounded_box(px, py, 150, 470, 120, 150, 70), clothes),
        (lambda px, py: rounded_box(px, py, 150, 345, 46, 34, 14), accent),
        (lambda px, py: rounded_box(px, py, 150, 250, 22, 40, 10), skin),
        (lambda px, py: circle(px, py, HEAD_X, HEAD_Y, HEAD_R), skin),
        (lambda px, py: max(circle(px, py, HEAD_X, HEAD_Y - 12, HEAD_R + 6), py - 128), hair),
    ]
    if not long_hair:
        shapes.append((lambda px, py: circle(px, py, 200, 92, 26), hair))
    return paint(shapes)


def face(name, expression):
    eye = hex_color(CHARACTERS[name][4])
    mouth = hex_color("B5475A")
    white = hex_color("FFFFFF")
    shapes = []
    for side in (-1, 1):
        ex = HEAD_X + side * 30
        if expression == "smile":
            # Closed, happy eyes: the top of a ring.
            shapes.append((lambda px, py, ex=ex: max(abs(circle(px, py, ex, 166, 12)) - 2.5, py - 164), eye))
        else:
            ry = 15 if expression == "surprised" else 12
            shapes.append((lambda px, py, ex=ex, ry=ry: ellipse(px, py, ex, 160, 9, ry), eye))
            shapes.append((lambda px, py, ex=ex: circle(px, py, ex + 3, 155, 3.2), white))
    if expression == "smile":
        shapes.append((lambda px, py: max(abs(circle(px, py, HEAD_X, 184, 16)) - 2.5, 188 - py), mouth))
    elif expression == "surprised":
        shapes.append((lambda px, py: ellipse(px, py, HEAD_X, 196, 8, 10), mouth))
    else:
        shapes.append((lambda px, py: rounded_box(px, py, HEAD_X, 194, 10, 2.5, 2.5), mouth))
    return paint(shapes)


def extra(name):
    if name == "aoi":  # a blush on both cheeks
        pink = hex_color("F28BA0", 0.55)
        return paint([(lambda px, py, cx=HEAD_X + side * 44: ellipse(px, py, cx, 184, 14, 7), pink)
                      for side in (-1, 1)])
    ribbon = hex_color(CHARACTERS[name][3])  # a ribbon on the hair
    return paint([(lambda px, py: ellipse(px, py, 96, 92, 22, 14), ribbon),
                  (lambda px, py: ellipse(px, py, 136, 92, 22, 14), ribbon),
                  (lambda px, py: circle(px, py, 116, 92, 9), hex_color("E0B450"))])


def draw_sparkle(pixels, left, frame, frames, size):
    """One frame of a four-pointed star that grows and fades, drawn at column `left`."""
    gold = hex_color("FFE28A")
    t = (frame + 1) / frames
    reach, alpha = size * (0.2 + 0.25 * t), 1.0 - 0.6 * t * t
    cx, cy = left + size / 2, size / 2
    for y in range(size):
        py = y + 0.5
        for x in range(left, left + size):
            px = x + 0.5
            dx, dy = abs(px - cx), abs(py - cy)
            # A star: the sum of square roots stays under the reach.
            star = (math.sqrt(dx) + math.sqrt(dy)) - math.sqrt(reach)
            cover = coverage(star * 4)
            if cover > 0:
                pixels[y][x] = over(pixels[y][x], with_alpha(gold, cover * alpha))


def sparkle_strip(frames=4, size=96):
    """The sparkle's frames side by side in one picture."""
    width, height, pixels = frames * size, size, canvas(frames * size, size)
    for frame in range(frames):
        draw_sparkle(pixels, frame * size, frame, frames, size)
    return width, height, pixels


def sparkle_frame(frame, frames=4, size=96):
    """One frame of the sparkle as a picture of its own (the frames of a frame folder)."""
    pixels = canvas(size, size)
    draw_sparkle(pixels, 0, frame, frames, size)
    return size, size, pixels


CHARACTER_PICTURES = {}
for _name in CHARACTERS:
    CHARACTER_PICTURES[_name + "_body"] = lambda n=_name: character_body(n)
    for _expression in ("normal", "smile", "surprised"):
        CHARACTER_PICTURES[_name + "_face_" + _expression] = lambda n=_name, e=_expression: face(n, e)
    CHARACTER_PICTURES[_name + "_extra"] = lambda n=_name: extra(n)
CHARACTER_PICTURES["sparkle_strip"] = sparkle_strip
for _frame in range(4):
    CHARACTER_PICTURES["sparkle.bm/%04d" % (_frame + 1)] = lambda f=_frame: sparkle_frame(f)

for _name, _draw in CHARACTER_PICTURES.items():
    PICTURES["characters/" + _name] = _draw


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    only = sys.argv[2:]  # optional picture names, to redraw only those
    for name, draw in PICTURES.items():
        if only and name not in only:
            continue
        width, height, pixels = draw()
        path = os.path.join(out, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, width, height, pixels)
        print(path)


if __name__ == "__main__":
    main()
