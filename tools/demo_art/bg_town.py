"""The backgrounds in town: the station platform at dusk, the shopping street at night and the
school rooftop at sunset. Each is built in metres through a pinhole camera, so platforms, roads
and fences recede to one vanishing point, then lit: skies, glows and lamps."""
import numpy as np

from . import paint as p
from . import scenery as s
from .scenery import W, H


def station_at_dusk():
    layer = p.Layer(W, H)
    cam = s.Camera(700, 392, 720)
    s.sky(layer, [(0.0, p.rgb("1B1A44")), (0.22, p.rgb("45336E")), (0.4, p.rgb("A4527A")),
                  (0.5, p.rgb("EE8A5E")), (0.545, p.rgb("FFCF8E"))])
    s.clouds(layer, 21, 40, 300, lit=p.rgb("FFB08A"), shade=p.rgb("5A3A6E"), density=0.52)
    sun_x, sun_y = 1030, 352
    layer.add_light(None, p.rgb("FFB070"), strength=p.glow(sun_x, sun_y, 520, 2.4, 0.7))
    layer.fill(p.circle(sun_x, sun_y, 26), p.rgb("FFF4D2"), box=(sun_x - 30, sun_y - 30, sun_x + 30, sun_y + 30))
    s.skyline(layer, 5, cam.vy + 4, (14, 44), (26, 70), p.rgb("8A5A7E"), windows=(p.rgb("FFD9A0"), 0.05))
    s.skyline(layer, 6, cam.vy + 8, (6, 26), (30, 90), p.rgb("5E3F63"), windows=(p.rgb("FFD08A"), 0.08))
    layer.add_light(None, p.rgb("FFE2B0"), box=(sun_x - 90, sun_y - 90, sun_x + 90, sun_y + 90),
                    strength=p.glow(sun_x, sun_y, 90, 1.6))
    _station_ground(layer, cam, sun_x)
    _station_fence(layer, cam)
    _station_catenary(layer, cam)
    _station_canopy(layer, cam)
    return s.finish(layer, 31)


def _station_ground(layer, cam, sun_x):
    floor_y, bed_y = -1.55, -2.55
    # The track bed: gravel, with the rails shining where they catch the sun.
    bed = cam.quad([(2.4, bed_y, 2.0), (400, bed_y, 2.0), (400, bed_y, 900), (2.4, bed_y, 900)])
    gravel = lambda X, Y: p.ramp([(0, p.rgb("3A2A33")), (1, p.rgb("7A5462"))],
                                 0.6 * p.fbm(X, Y * 3, 6, 3, 3) + 0.4 * np.clip(1 - (Y - cam.vy) / 300, 0, 1))
    layer.fill(bed, gravel, box=(0, cam.vy - 2, W, H))
    for z in np.arange(2.0, 120, 0.62):  # sleepers
        a, b = cam.at(2.9, bed_y, z), cam.at(8.9, bed_y, z)
        width = max(0.4, 0.12 * cam.scale(z) / 2)
        layer.fill(p.stroke([a, b], width), p.rgb("2A1E26"), box=(a[0] - 4, a[1] - width - 2, W, b[1] + width + 2), alpha=0.8)
    for x in (3.3, 4.37, 7.2, 8.27):
        near, far = cam.at(x, bed_y + 0.15, 2.2), cam.at(x, bed_y + 0.15, 600)
        layer.fill(p.stroke([near, far], [3.5, 0.3]), p.rgb("FFC58A"), box=(min(near[0], far[0]) - 6, far[1] - 2, W, H))
    # The platform: concrete, its tiles converging, a yellow guide strip and a white edge.
    floor = cam.quad([(-8, floor_y, 1.0), (2.4, floor_y, 1.0), (2.4, floor_y, 900), (-8, floor_y, 900)])
    concrete = lambda X, Y: p.ramp([(0, p.rgb("C9907E")), (0.12, p.rgb("8E6474")), (1, p.rgb("3C2B3E"))],
                                   (Y - cam.vy) / (H - cam.vy)) * (0.96 + 0.06 * p.fbm(X, Y * 2, 20, 8, 3)[..., None]) * \
        np.array([1, 1, 1, 0], np.float32) + np.array([0, 0, 0, 1], np.float32)
    layer.fill(floor, concrete, box=(0, cam.vy - 1, W, H))
    # The sun's reflection on the polished floor.
    layer.add_light(floor, p.rgb("FFB27A"), box=(0, cam.vy, W, H),
                    strength=lambda X, Y: 0.8 * np.exp(-((X - cam.vx - (sun_x - cam.vx) * 0.35) / (30 + (Y - cam.vy) * 0.8)) ** 2) *
                    np.clip(1 - (Y - cam.vy) / 300, 0, 1) ** 1.5)
    for x in np.arange(-7.5, 2.4, 1.2):
        a, b = cam.at(x, floor_y, 1.2), cam.at(x, floor_y, 300)
        layer.fill(p.stroke([a, b], [0.9, 0.1]), p.rgb("2A1E2C"), box=(0, cam.vy, W, H), alpha=0.35)
    for z in np.arange(1.5, 80, 1.2):
        a, b = cam.at(-8, floor_y, z), cam.at(2.4, floor_y, z)
        layer.fill(p.stroke([a, b], max(0.3, 0.6 * 6 / z)), p.rgb("2A1E2C"), box=(0, a[1] - 3, b[0] + 2, a[1] + 3), alpha=0.3)
    strip = cam.quad([(1.55, floor_y, 1.0), (1.85, floor_y, 1.0), (1.85, floor_y, 900), (1.55, floor_y, 900)])
    layer.fill(strip, p.rgb("F2C64A"), box=(0, cam.vy, W, H), alpha=0.9)
    edge = cam.quad([(2.25, floor_y, 1.0), (2.4, floor_y, 1.0), (2.4, floor_y, 900), (2.25, floor_y, 900)])
    layer.fill(edge, p.rgb("F4E6DA"), box=(0, cam.vy, W, H), alpha=0.85)


def _station_fence(layer, cam):
    """The far side of the platform: a low wall and railing, and the backs of houses beyond."""
    rng = np.random.default_rng(44)
    x_fence, floor_y = -7.0, -1.55
    for z in np.arange(16.0, 200.0, 8.0):  # house gables past the railing
        depth = z + rng.uniform(0, 6)
        x0 = x_fence - rng.uniform(3, 8)
        x1 = x0 - rng.uniform(5, 8)
        top = floor_y + rng.uniform(3.5, 6.0)
        ridge = top + rng.uniform(1.5, 2.5)
        wall = cam.quad([(x0, floor_y, depth), (x0, top, depth), ((x0 + x1) / 2, ridge, depth), (x1, top, depth), (x1, floor_y, depth)])
        tone = p.mix(p.rgb("3A2840"), p.rgb("8A5A78"), min(1.0, depth / 200))
        a, b = cam.at(x1, ridge, depth), cam.at(x0, floor_y, depth)
        layer.fill(wall, tone, box=(a[0] - 2, a[1] - 2, b[0] + 2, b[1] + 2))
        if rng.uniform() < 0.7:
            wx, wy = cam.at((x0 + x1) / 2 + 0.8, top - 1.2, depth)
            size = cam.scale(depth) * 0.7
            layer.fill(p.box(wx, wy, wx + size, wy + size * 0.8), p.rgb("FFC874"), box=(wx - 2, wy - 2, wx + size + 2, wy + size + 2))
            layer.add_light(None, p.rgb("FFB060"), box=(wx - size * 2, wy - size * 2, wx + size * 3, wy + size * 3),
                            strength=p.glow(wx + size / 2, wy + size / 2, size * 2.5, 2.0))
    wall = cam.quad([(x_fence, floor_y, 1.0), (x_fence, floor_y + 0.9, 1.0), (x_fence, floor_y + 0.9, 900), (x_fence, floor_y, 900)])
    layer.fill(wall, lambda X, Y: p.ramp([(0, p.rgb("5A3C52")), (1, p.rgb("8A5E6C"))], np.clip(X / cam.vx, 0, 1)),
               box=(0, 0, cam.vx + 2, H))
    rail_top = lambda z: cam.at(x_fence, floor_y + 1.6, z)
    near, far = rail_top(1.2), rail_top(900)
    layer.fill(p.stroke([near, far], [3.0, 0.3]), p.rgb("2A1C2C"), box=(0, near[1] - 5, cam.vx + 4, H))
    for z in np.arange(1.5, 90.0, 2.5):
        foot, top = cam.at(x_fence, floor_y + 0.9, z), rail_top(z)
        w = max(0.4, 0.04 * cam.scale(z))
        layer.fill(p.stroke([foot, top], w), p.rgb("2A1C2C"), box=(foot[0] - w - 2, top[1] - 2, foot[0] + w + 2, foot[1] + 2))


def _station_catenary(layer, cam):
    """Poles and wires over the tracks, dark against the sky."""
    dark = p.rgb("2A1A2E")
    for z in (9.0, 30.0, 51.0, 72.0, 93.0):
        foot, top = cam.at(6.0, -2.55, z), cam.at(6.0, 4.6, z)
        w = max(0.6, 0.11 * cam.scale(z))
        layer.fill(p.stroke([foot, top], w), dark, box=(foot[0] - w - 2, top[1] - 2, foot[0] + w + 2, foot[1] + 2))
        arm_a, arm_b = cam.at(2.6, 4.1, z), cam.at(6.0, 4.1, z)
        layer.fill(p.stroke([arm_a, arm_b], w * 0.5), dark, box=(arm_a[0] - 4, arm_a[1] - 4, arm_b[0] + 4, arm_b[1] + 4))
    for x, y in ((3.8, 3.9), (7.7, 3.9), (3.8, 4.4), (6.0, 4.5)):
        near, far = cam.at(x, y, 3.0), cam.at(x, y, 700)
        layer.fill(p.stroke([near, far], [1.0, 0.3]), dark, box=(0, 0, W, cam.vy + 2), alpha=0.85)


def _station_canopy(layer, cam):
    roof_y, end_z = 2.15, 46.0
    underside = cam.quad([(-9, roof_y, 0.6), (2.1, roof_y, 0.6), (2.1, roof_y, end_z), (-9, roof_y, end_z)])
    shade = lambda X, Y: p.ramp([(0, p.rgb("1E1626")), (1, p.rgb("4A3148"))], 1 - np.clip(Y / cam.vy, 0, 1))
    layer.fill(underside, shade, box=(0, 0, W, cam.vy))
    fascia = cam.quad([(2.1, roof_y, 0.6), (2.1, roof_y + 0.45, 0.6), (2.1, roof_y + 0.45, end_z), (2.1, roof_y, end_z)])
    layer.fill(fascia, p.rgb("D9A27E"), box=(0, 0, W, cam.vy))
    for z in np.arange(2.0, end_z, 3.0):  # beams across the roof
        a, b = cam.at(-9, roof_y, z), cam.at(2.1, roof_y, z)
        layer.fill(p.stroke([a, b], max(0.4, 0.05 * cam.scale(z))), p.rgb("150E1C"), box=(0, b[1] - 20, b[0] + 3, a[1] + 20),
                   alpha=0.85)
    # Pillars: dark, with a warm rim on the side the sun is on.
    for z in (5.0, 13.0, 21.0, 29.0, 37.0, 45.0):
        left, right = cam.at(1.18, -1.55, z), cam.at(1.42, -1.55, z)
        top = cam.at(1.18, roof_y, z)
        pillar = p.box(left[0], top[1], right[0], left[1])
        layer.fill(pillar, p.rgb("231A28"), box=(left[0] - 2, top[1] - 2, right[0] + 2, left[1] + 2))
        rim = max(0.8, (right[0] - left[0]) * 0.18)
        layer.fill(p.box(right[0] - rim, top[1], right[0], left[1]), p.rgb("F0A070"),
                   box=(right[0] - rim - 2, top[1] - 2, right[0] + 2, left[1] + 2), alpha=0.8)
    # Lights along the roof, strip lamps with a cool glow.
    for z in np.arange(4.5, end_z, 6.0):
        a, b = cam.at(-0.9, roof_y - 0.05, z), cam.at(-0.9, roof_y - 0.05, z + 1.2)
        width = max(0.7, 0.07 * cam.scale(z))
        layer.fill(p.stroke([a, b], width), p.rgb("F6FBFF"), box=(b[0] - 10, b[1] - 10, a[0] + 10, a[1] + 10))
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + width
        r = 0.9 * cam.scale(z) + 8
        layer.add_light(None, p.rgb("B8D8FF"), box=(mx - r, my - r, mx + r, my + r),
                        strength=lambda X, Y, mx=mx, my=my, r=r: 0.45 * p.glow(mx, my, r, 2.0, 0.8)(X, Y))
    _station_sign(layer, cam)


def _station_sign(layer, cam):
    """The station's name board hanging from the roof: white, a blue band, dark letters."""
    z = 7.0
    tl, br = cam.at(-3.6, 1.75, z), cam.at(-1.5, 1.15, z)
    hang_a, hang_b = cam.at(-3.3, 2.15, z), cam.at(-1.8, 2.15, z)
    for hx, hy in (hang_a, hang_b):
        layer.fill(p.stroke([(hx, hy), (hx, tl[1])], 0.8), p.rgb("1A1220"), box=(hx - 3, hy - 3, hx + 3, tl[1] + 3))
    layer.fill(p.box(tl[0], tl[1], br[0], br[1], 2), p.rgb("EFE6E0"), box=(tl[0] - 2, tl[1] - 2, br[0] + 2, br[1] + 2))
    band_y = tl[1] + (br[1] - tl[1]) * 0.72
    layer.fill(p.box(tl[0], band_y, br[0], br[1], 2), p.rgb("3A6FB8"), box=(tl[0] - 2, band_y - 2, br[0] + 2, br[1] + 2))
    letter = (br[1] - tl[1]) * 0.42
    cx, ly = (tl[0] + br[0]) / 2, tl[1] + (br[1] - tl[1]) * 0.36
    for k in (-1, 0, 1):
        layer.fill(glyph(cx + k * letter * 1.35, ly, letter, 70 + k), p.rgb("2A2430"),
                   box=(cx + k * letter * 1.35 - letter, ly - letter, cx + k * letter * 1.35 + letter, ly + letter))
    # Dusk light warms the board from the right.
    layer.add_light(p.box(tl[0], tl[1], br[0], br[1]), p.rgb("FF9A6A"), box=(tl[0], tl[1], br[0], br[1]),
                    strength=lambda X, Y: -0.35 + 0.25 * (X - tl[0]) / (br[0] - tl[0]))


def glyph(cx, cy, size, seed):
    """A made-up written character: three or four strokes in a square, read from afar as a word."""
    rng = np.random.default_rng(seed)
    h = size / 2
    strokes = [p.stroke([(cx - h, cy - h * 0.55), (cx + h, cy - h * 0.55)], size * 0.06)]
    for _ in range(int(rng.integers(2, 4))):
        kind = rng.integers(3)
        u = rng.uniform(-0.6, 0.6) * h
        if kind == 0:
            strokes.append(p.stroke([(cx + u, cy - h), (cx + u, cy + h)], size * 0.06))
        elif kind == 1:
            strokes.append(p.stroke([(cx - h * 0.8, cy + u), (cx + h * 0.8, cy + u)], size * 0.06))
        else:
            strokes.append(p.stroke([(cx, cy - h * 0.3), (cx + np.sign(u) * h, cy + h)], [size * 0.07, size * 0.03]))
    return p.union(*strokes)


def street_at_night():
    layer = p.Layer(W, H)
    cam = s.Camera(640, 372, 640)
    s.sky(layer, [(0.0, p.rgb("05081A")), (0.3, p.rgb("0E1538")), (0.52, p.rgb("27285A")), (0.56, p.rgb("3A3366"))])
    s.stars(layer, 12, 220, 0, 300, 0.9)
    moon_x, moon_y = 905, 92
    layer.add_light(None, p.rgb("8FA6E0"), strength=p.glow(moon_x, moon_y, 260, 2.5))
    layer.fill(p.subtract(p.circle(moon_x, moon_y, 24), p.circle(moon_x + 11, moon_y - 6, 21)), p.rgb("FFF6DA"),
               box=(moon_x - 28, moon_y - 28, moon_x + 28, moon_y + 28))
    s.skyline(layer, 8, cam.vy + 3, (20, 70), (20, 60), p.rgb("1A1B3C"), windows=(p.rgb("F6C978"), 0.1))
    _street_road(layer, cam)
    for side in (-1, 1):
        _street_buildings(layer, cam, side, seed=60 + side)
    _street_wires(layer, cam)
    for z in (6.0, 18.0, 30.0, 42.0):
        for side in (-1, 1):
            _street_lamp(layer, cam, side * 4.6, z + (3 if side > 0 else 0))
    _vending_machine(layer, cam, -5.2, 9.0)
    return s.finish(layer, 32, vignette_strength=0.4)


def _street_road(layer, cam):
    ground = -1.6
    road = cam.quad([(-9, ground, 0.8), (9, ground, 0.8), (9, ground, 900), (-9, ground, 900)])
    asphalt = lambda X, Y: p.ramp([(0, p.rgb("1C1C30")), (1, p.rgb("0A0A14"))], (Y - cam.vy) / (H - cam.vy)) * \
        (0.9 + 0.2 * p.fbm(X, Y * 2.5, 5, 4, 3)[..., None]) * np.array([1, 1, 1, 0], np.float32) + np.array([0, 0, 0, 1], np.float32)
    layer.fill(road, asphalt, box=(0, cam.vy - 1, W, H))
    for side in (-1, 1):  # the pavements, a step higher and lighter
        x0, x1 = side * 3.6, side * 9
        walk = cam.quad([(x0, ground + 0.12, 0.8), (x1, ground + 0.12, 0.8), (x1, ground + 0.12, 900), (x0, ground + 0.12, 900)])
        layer.fill(walk, lambda X, Y: p.ramp([(0, p.rgb("2C2A40")), (1, p.rgb("14131F"))], (Y - cam.vy) / (H - cam.vy)),
                   box=(0, cam.vy - 1, W, H))
        near, far = cam.at(x0, ground + 0.12, 0.9), cam.at(x0, ground + 0.12, 900)
        layer.fill(p.stroke([near, far], [2.5, 0.2]), p.rgb("5A5670"), box=(0, cam.vy, W, H))
    for z in np.arange(7.0, 200, 6.0):  # the dashed middle line
        a, b = cam.at(0, ground, z), cam.at(0, ground, z + 3)
        width = 0.08 * cam.scale(z)
        layer.fill(p.stroke([a, b], [width, width * z / (z + 3)]), p.rgb("C8C0A0"), box=(a[0] - 12, b[1] - 2, a[0] + 12, a[1] + 2),
                   alpha=0.75)


def _street_buildings(layer, cam, side, seed):
    rng = np.random.default_rng(seed)
    x, ground = side * 6.0, -1.6
    z = 1.0
    while z < 160:
        depth = rng.uniform(6, 12)
        z0, z1 = z, z + depth
        height = rng.uniform(5.5, 11)
        tone = p.mix(p.rgb("15163A"), p.rgb("2A2350"), rng.uniform())
        face = cam.quad([(x, ground, z0), (x, height, z0), (x, height, z1), (x, ground, z1)])
        near_top, far_bottom = cam.at(x, height, z0), cam.at(x, ground, z0)
        lo, hi = sorted((near_top[0], cam.at(x, ground, z1)[0]))
        layer.fill(face, tone, box=(lo - 2, near_top[1] - 2, hi + 2, far_bottom[1] + 2))
        _shop_front(layer, cam, rng, x, ground, z0, z1)
        for floor in np.arange(3.2, height - 1.5, 2.8):
            for wz in np.arange(z0 + 0.8, z1 - 1.2, 2.2):
                lit = rng.uniform() < 0.45
                color = p.mix(p.rgb("F4C070"), p.rgb("FFE8C0"), rng.uniform()) if lit else p.rgb("0C0D22")
                quad = cam.quad([(x, floor, wz), (x, floor + 1.2, wz), (x, floor + 1.2, wz + 1.3), (x, floor, wz + 1.3)])
                a, b = cam.at(x, floor + 1.2, wz), cam.at(x, floor, wz + 1.3)
                layer.fill(quad, color, box=(min(a[0], b[0]) - 2, a[1] - 2, max(a[0], b[0]) + 2, b[1] + 4))
        if rng.uniform() < 0.6:
            _sign_board(layer, cam, rng, x, z0 + 0.4)
        z = z1 + rng.uniform(0.0, 0.6)


def _shop_front(layer, cam, rng, x, ground, z0, z1):
    """The lit ground floor of a shop, and the light it throws onto the pavement."""
    top = ground + 2.4
    glass = cam.quad([(x, ground + 0.3, z0 + 0.3), (x, top, z0 + 0.3), (x, top, z1 - 0.3), (x, ground + 0.3, z1 - 0.3)])
    warm = p.mix(p.rgb("FFD9A0"), p.rgb("FFF1DA"), rng.uniform())
    a, b = cam.at(x, top, z0 + 0.3), cam.at(x, ground, z1)
    box = (min(a[0], b[0]) - 2, a[1] - 2, max(a[0], b[0]) + 2, cam.at(x, ground, z0)[1] + 2)
    if rng.uniform() < 0.75:
        layer.fill(glass, lambda X, Y: p.ramp([(0, warm), (1, p.mix(warm, p.rgb("C07840"), 0.5))], (Y - a[1]) / max(1, b[1] - a[1])), box=box)
        mid = cam.at(x * 0.8, ground, (z0 + z1) / 2)
        r = cam.scale((z0 + z1) / 2) * 3.0
        layer.add_light(None, p.rgb("FFB870"), box=(mid[0] - r, mid[1] - r * 0.4, mid[0] + r, mid[1] + r * 0.4),
                        strength=lambda X, Y: 0.35 * p.glow(mid[0], mid[1], r, 1.8, 0.35)(X, Y))
        for mz in np.arange(z0 + 0.3, z1 - 0.2, 1.6):  # window frames and a shelf line
            ma, mb = cam.at(x, top, mz), cam.at(x, ground + 0.3, mz)
            layer.fill(p.stroke([ma, mb], max(0.5, 0.05 * cam.scale(mz))), p.rgb("3A2A30"), box=(ma[0] - 6, ma[1] - 2, ma[0] + 6, mb[1] + 2))
        sa, sb = cam.at(x, ground + 1.3, z0 + 0.3), cam.at(x, ground + 1.3, z1 - 0.3)
        layer.fill(p.stroke([sa, sb], max(0.4, 0.012 * cam.scale(z0))), p.rgb("8A5A40"), box=(min(sa[0], sb[0]) - 4, min(sa[1], sb[1]) - 4,
                                                                                            max(sa[0], sb[0]) + 4, max(sa[1], sb[1]) + 4), alpha=0.7)
    else:  # a closed shutter
        layer.fill(glass, lambda X, Y: p.rgb("3A3A52") * np.ones(X.shape + (4,), np.float32) *
                   (0.85 + 0.15 * (np.sin(Y * 1.6) > 0))[..., None] * np.array([1, 1, 1, 0], np.float32) + np.array([0, 0, 0, 1], np.float32),
                   box=box)


def _sign_board(layer, cam, rng, x, z):
    """A tall sign standing out from the wall, lit from inside, with made-up letters."""
    out = x - np.sign(x) * 0.7
    bottom, top = rng.uniform(2.8, 3.8), rng.uniform(5.0, 6.6)
    a, b = cam.at(min(x, out), top, z), cam.at(max(x, out), bottom, z)
    color = [p.rgb("E8505A"), p.rgb("F0D060"), p.rgb("60C8E8"), p.rgb("F6F2E8")][rng.integers(4)]
    layer.fill(p.box(a[0], a[1], b[0], b[1], 1.5), color, box=(a[0] - 2, a[1] - 2, b[0] + 2, b[1] + 2))
    w = b[0] - a[0]
    for k in range(3):
        gy = a[1] + (b[1] - a[1]) * (0.2 + 0.3 * k)
        layer.fill(glyph((a[0] + b[0]) / 2, gy, w * 0.6, int(rng.integers(1000))), p.rgb("1A1424"),
                   box=(a[0], gy - w, b[0], gy + w))
    cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    r = (b[1] - a[1]) * 1.1
    layer.add_light(None, color, box=(cx - r, cy - r, cx + r, cy + r), strength=lambda X, Y: 0.35 * p.glow(cx, cy, r, 2)(X, Y))


def _street_lamp(layer, cam, x, z):
    ground, height = -1.6, 3.6
    foot, top = cam.at(x, ground + 0.12, z), cam.at(x, height, z)
    head = cam.at(x * 0.82, height, z)
    w = max(0.6, 0.06 * cam.scale(z))
    dark = p.rgb("0C0C18")
    layer.fill(p.stroke([foot, top], w), dark, box=(foot[0] - w - 2, top[1] - 2, foot[0] + w + 2, foot[1] + 2))
    layer.fill(p.stroke([top, head], w * 0.8), dark, box=(min(top[0], head[0]) - 4, top[1] - 4, max(top[0], head[0]) + 4, top[1] + 4))
    pool = cam.at(x * 0.8, ground, z)
    r = 3.0 * cam.scale(z)
    layer.add_light(None, p.rgb("FFD79A"), box=(pool[0] - r, pool[1] - r * 0.3, pool[0] + r, pool[1] + r * 0.3),
                    strength=lambda X, Y: 0.6 * p.glow(pool[0], pool[1], r, 1.6, 0.28)(X, Y))
    # The wet road mirrors the lamp in a long streak.
    streak = lambda X, Y: 0.25 * np.exp(-((X - head[0]) / max(2.0, w * 2.5)) ** 2) * \
        p.smoothstep(pool[1] - 4, pool[1] + 10, Y) * np.clip(1 - (Y - pool[1]) / (r * 0.9), 0, 1)
    layer.add_light(None, p.rgb("FFD79A"), box=(head[0] - w * 8, pool[1] - 5, head[0] + w * 8, min(H, pool[1] + r)), strength=streak)
    s.lamp(layer, head[0], head[1] + w, 1.2 * cam.scale(z) + 10, p.rgb("FFE2A8"), core=max(1.5, w * 1.4), strength=0.7)


def _vending_machine(layer, cam, x, z):
    ground = -1.6 + 0.12
    front = cam.quad([(x + 0.9, ground, z), (x + 0.9, ground + 1.85, z), (x + 0.9, ground + 1.85, z + 1.0), (x + 0.9, ground, z + 1.0)])
    a, b = cam.at(x + 0.9, ground + 1.85, z), cam.at(x + 0.9, ground, z + 1.0)
    layer.fill(front, p.rgb("E8F2FF"), box=(a[0] - 2, a[1] - 2, b[0] + 2, cam.at(x + 0.9, ground, z)[1] + 2))
    for row in range(3):
        for k in range(4):
            zz = z + 0.12 + k * 0.2
            yy = ground + 1.2 + row * 0.18
            c = [p.rgb("E04A4A"), p.rgb("3A8AE0"), p.rgb("F0B030"), p.rgb("40B070")][(row + k) % 4]
            q = cam.quad([(x + 0.9, yy, zz), (x + 0.9, yy + 0.12, zz), (x + 0.9, yy + 0.12, zz + 0.12), (x + 0.9, yy, zz + 0.12)])
            qa, qb = cam.at(x + 0.9, yy + 0.12, zz), cam.at(x + 0.9, yy, zz + 0.12)
            layer.fill(q, c, box=(min(qa[0], qb[0]) - 2, qa[1] - 2, max(qa[0], qb[0]) + 2, qb[1] + 4))
    cx, cy = cam.at(x + 1.4, ground + 0.9, z + 0.5)
    r = 2.5 * cam.scale(z)
    layer.add_light(None, p.rgb("B0D0FF"), box=(cx - r, cy - r, cx + r, cy + r), strength=lambda X, Y: 0.45 * p.glow(cx, cy, r, 2)(X, Y))


def _street_wires(layer, cam):
    """Power lines sagging across the street between the roofs."""
    for z, sag in ((8.0, 0.8), (26.0, 0.6), (48.0, 0.5)):
        for k, y in enumerate((7.2, 7.6)):
            a, b = cam.at(-6, y, z), cam.at(6, y + 0.3 * k, z + 2)
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + sag * cam.scale(z))
            pts = p.bezier(a, mid, b, steps=30)
            layer.fill(p.stroke(pts, max(0.5, 0.02 * cam.scale(z))), p.rgb("05050C"), box=(0, min(a[1], b[1]) - 4, W, mid[1] + 4),
                       alpha=0.9)


FENCE_Z, FLOOR_Y, FENCE_TOP, PARAPET_TOP = 9.0, -1.5, 0.9, -1.0
SUN_DIRECTION = (-0.3, 0.22)  # metres sideways and up per metre towards the sun


def rooftop_at_sunset():
    layer = p.Layer(W, H)
    cam = s.Camera(640, 400, 640)
    s.sky(layer, [(0.0, p.rgb("283670")), (0.2, p.rgb("5E4C8E")), (0.38, p.rgb("C2668A")), (0.5, p.rgb("F59A62")),
                  (0.56, p.rgb("FFD89A"))])
    s.clouds(layer, 23, 30, 330, lit=p.rgb("FFC09A"), shade=p.rgb("6A4C88"), density=0.5, stretch=6.0, scale=300)
    sun_x, sun_y = 330, 372
    layer.add_light(None, p.rgb("FFB070"), strength=p.glow(sun_x, sun_y, 640, 2.2, 0.6))
    layer.fill(p.circle(sun_x, sun_y, 30), p.rgb("FFF6D8"), box=(sun_x - 34, sun_y - 34, sun_x + 34, sun_y + 34))
    layer.add_light(None, p.rgb("FFE6B8"), box=(sun_x - 120, sun_y - 120, sun_x + 120, sun_y + 120), strength=p.glow(sun_x, sun_y, 120, 1.5))
    _hills(layer, cam.vy)
    s.skyline(layer, 9, cam.vy + 30, (8, 30), (14, 40), p.rgb("9A6478"), windows=(p.rgb("FFE0A0"), 0.06))
    s.skyline(layer, 10, cam.vy + 70, (10, 36), (20, 60), p.rgb("6E4868"), windows=(p.rgb("FFD090"), 0.08))
    _rooftop_floor(layer, cam)
    _fence(layer, cam)
    _stair_house(layer, cam)
    return s.finish(layer, 33)


def _hills(layer, horizon):
    def ridge(X, Y):
        top = horizon - 18 - 26 * p.fbm(X, np.zeros_like(X), 240, 51, 3) - 10 * np.sin(X / 190)
        return top - Y
    layer.fill(ridge, p.rgb("B07088"), box=(0, horizon - 70, W, horizon + 30))
    layer.fill(None, p.rgb("FFC890"), box=(0, horizon - 70, W, horizon + 30),
               alpha=lambda X, Y: 0.25 * np.clip(1 - np.abs(Y - horizon) / 60, 0, 1))


def _fence_pattern(xw, yw, soft=0.0):
    """How much of the fence (mesh, posts, rails) covers the point (xw, yw) of its plane, in metres."""
    cell = 0.16
    u, v = (xw + yw) / cell, (xw - yw) / cell
    line = np.minimum(np.abs(u - np.round(u)), np.abs(v - np.round(v))) * cell
    mesh = np.clip((0.012 + soft - line) / (0.012 + soft), 0, 1) * 0.8
    posts = np.abs(((xw + 1.5) % 3.0) - 1.5) < 0.045 + soft
    rails = (np.abs(yw - FENCE_TOP) < 0.04 + soft) | (np.abs(yw - (PARAPET_TOP + 0.05)) < 0.03 + soft)
    inside = (yw > PARAPET_TOP) & (yw < FENCE_TOP + 0.04 + soft)
    return np.where(inside, np.maximum(mesh, np.maximum(posts, rails).astype(np.float32)), 0.0)


def _fence(layer, cam):
    f = cam.focal
    top = cam.vy - f * (FENCE_TOP + 0.1) / FENCE_Z
    parapet = cam.vy - f * PARAPET_TOP / FENCE_Z
    bottom = cam.vy - f * FLOOR_Y / FENCE_Z
    layer.fill(None, lambda X, Y: p.ramp([(0, p.rgb("9A6A78")), (1, p.rgb("5A3C58"))], (Y - parapet) / (bottom - parapet)),
               box=(0, parapet, W, bottom + 1))
    layer.fill(None, p.rgb("FFD0A0"), box=(0, parapet, W, parapet + 2), alpha=0.8)
    xw = lambda X: (X - cam.vx) * FENCE_Z / f
    yw = lambda Y: (cam.vy - Y) * FENCE_Z / f
    layer.fill(None, p.rgb("2E2036"), box=(0, top, W, parapet + 1), alpha=lambda X, Y: _fence_pattern(xw(X), yw(Y)))


def _rooftop_floor(layer, cam):
    """Concrete, warm where the low sun reaches and crossed by the fence's long shadow."""
    f = cam.focal
    start = cam.vy - f * FLOOR_Y / FENCE_Z

    def floor(X, Y):
        z = f * -FLOOR_Y / np.maximum(Y - cam.vy, 1e-3)
        x = (X - cam.vx) * z / f
        t = np.maximum(FENCE_Z - z, 0)
        shadow = _fence_pattern(x + SUN_DIRECTION[0] * t, FLOOR_Y + SUN_DIRECTION[1] * t, soft=0.004 * t)
        shadow = np.maximum(shadow, (FLOOR_Y + SUN_DIRECTION[1] * t < PARAPET_TOP).astype(np.float32))
        near = np.clip((Y - start) / (H - start), 0, 1)
        lit = p.ramp([(0, p.rgb("F2B488")), (1, p.rgb("C88A78"))], near)
        dark = p.ramp([(0, p.rgb("6A4A6E")), (1, p.rgb("4A3658"))], near)
        col = lit + (dark - lit) * np.clip(shadow, 0, 1)[..., None] * 0.85
        joints = np.minimum(np.abs((x / 1.8) - np.round(x / 1.8)) * 1.8 / z * f, np.abs((z / 1.8) - np.round(z / 1.8)) * 1.8 / z * f * 0.3)
        col[..., :3] *= (1 - 0.18 * np.clip(1.2 - joints, 0, 1))[..., None]
        col[..., :3] *= (0.95 + 0.08 * p.fbm(X, Y * 2, 14, 61, 3))[..., None]
        return col
    layer.fill(None, floor, box=(0, start, W, H))


def _stair_house(layer, cam):
    """The stairwell's little house at the right, dark against the sun, with a door and a tank."""
    x, z0, z1, top = 4.2, 5.5, 12.0, 1.6
    side = cam.quad([(x, FLOOR_Y, z0), (x, top, z0), (x, top, z1), (x, FLOOR_Y, z1)])
    a, b = cam.at(x, top, z0), cam.at(x, FLOOR_Y, z0)
    layer.fill(side, lambda X, Y: p.ramp([(0, p.rgb("4A3450")), (1, p.rgb("2E2238"))], (X - 800) / 400), box=(cam.at(x, 0, z1)[0] - 2, a[1] - 2, W, b[1] + 2))
    front = cam.quad([(x, FLOOR_Y, z0), (x, top, z0), (20, top, z0), (20, FLOOR_Y, z0)])
    layer.fill(front, p.rgb("241A2C"), box=(a[0] - 2, a[1] - 2, W, b[1] + 2))
    door = cam.quad([(x, FLOOR_Y, z0 + 1.2), (x, FLOOR_Y + 2.05, z0 + 1.2), (x, FLOOR_Y + 2.05, z0 + 2.2), (x, FLOOR_Y, z0 + 2.2)])
    da, db = cam.at(x, FLOOR_Y + 2.05, z0 + 1.2), cam.at(x, FLOOR_Y, z0 + 1.2)
    layer.fill(door, p.rgb("5A6A88"), box=(cam.at(x, 0, z0 + 2.2)[0] - 2, da[1] - 2, db[0] + 2, db[1] + 2))
    knob = cam.at(x, FLOOR_Y + 1.0, z0 + 2.05)
    layer.fill(p.circle(knob[0], knob[1], 2.5), p.rgb("E8D0A0"), box=(knob[0] - 4, knob[1] - 4, knob[0] + 4, knob[1] + 4))
    rim_a, rim_b = cam.at(x, top, z0), cam.at(x, top, z1)
    layer.fill(p.stroke([rim_a, rim_b], 1.5), p.rgb("FFB888"), box=(rim_b[0] - 2, rim_b[1] - 3, rim_a[0] + 2, rim_a[1] + 3))
    # The water tank on legs above the roof.
    tx, tz = 7.6, 10.5
    base, tank_bottom, tank_top = top, top + 0.7, top + 2.2
    for lx in (6.6, 8.6):
        la, lb = cam.at(lx, base, tz), cam.at(lx, tank_bottom, tz)
        layer.fill(p.stroke([la, lb], 2), p.rgb("1E1626"), box=(la[0] - 4, lb[1] - 2, la[0] + 4, la[1] + 2))
    ta, tb = cam.at(tx - 1.3, tank_top, tz), cam.at(tx + 1.3, tank_bottom, tz)
    layer.fill(p.box(ta[0], ta[1], tb[0], tb[1], 14), lambda X, Y: p.ramp([(0, p.rgb("C8B0B8")), (0.25, p.rgb("6A5068")), (1, p.rgb("3A2A44"))],
                                                                     (X - ta[0]) / (tb[0] - ta[0])), box=(ta[0] - 2, ta[1] - 2, tb[0] + 2, tb[1] + 2))
