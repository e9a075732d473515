"""The indoor backgrounds: a classroom in the afternoon, with sun falling through its windows
across the desks, and a bedroom at night, lit by a desk lamp and the moon."""
import numpy as np

from . import paint as p
from . import scenery as s
from .scenery import W, H

SUN = (0.55, -0.40, -0.45)  # the way sunlight travels through the classroom, per metre sideways


def classroom_day():
    layer = p.Layer(W, H)
    cam = s.Camera(760, 350, 620)
    room = dict(left=-4.4, right=4.6, floor=-1.5, ceiling=1.6, front=9.5)
    _class_shell(layer, cam, room)
    _class_windows(layer, cam, room)
    _blackboard(layer, cam, room)
    for z in (7.4, 6.0, 4.6, 3.2):  # far rows first
        for x in (-2.7, -1.1, 0.5, 2.1, 3.5):
            _desk(layer, cam, x, z, room)
    _sun_beams(layer, cam)
    return s.finish(layer, 34, vignette_strength=0.22)


def _class_shell(layer, cam, r):
    L, R, F, C, Z = r["left"], r["right"], r["floor"], r["ceiling"], r["front"]
    near = 0.35
    ceiling = cam.quad([(L, C, near), (R, C, near), (R, C, Z), (L, C, Z)])
    layer.fill(ceiling, lambda X, Y: p.ramp([(0, p.rgb("EDE8DE")), (1, p.rgb("CFC6B8"))], 1 - Y / cam.vy), box=(0, 0, W, cam.vy))
    for z in np.arange(1.5, Z, 2.2):  # strip lights across the ceiling
        for x0, x1 in ((-3.2, -1.2), (0.2, 2.2), (2.8, 4.2)):
            a, b = cam.at(x0, C - 0.02, z), cam.at(x1, C - 0.02, z)
            w = max(0.6, 0.06 * cam.scale(z))
            layer.fill(p.stroke([a, b], w), p.rgb("FAFCFF"), box=(a[0] - 4, a[1] - w - 3, b[0] + 4, b[1] + w + 3))
            glow = 4 * w + 6
            tube = p.stroke([a, b], w)
            layer.add_light(None, p.rgb("FFFFFF"), box=(a[0] - glow, a[1] - glow, b[0] + glow, b[1] + glow),
                            strength=lambda X, Y, tube=tube, glow=glow: 0.12 * np.clip(1 - tube(X, Y) / glow, 0, 1) ** 2)
    floor = cam.quad([(L, F, near), (R, F, near), (R, F, Z), (L, F, Z)])
    planks = lambda X, Y: _planks(X, Y, cam, F)
    layer.fill(floor, planks, box=(0, cam.vy, W, H))
    _floor_sun(layer, cam, r)
    right = cam.quad([(R, F, near), (R, C, near), (R, C, Z), (R, F, Z)])
    layer.fill(right, lambda X, Y: p.ramp([(0, p.rgb("E6DCC8")), (1, p.rgb("C8BCA8"))], (X - cam.vx) / (W - cam.vx)), box=(cam.vx - 2, 0, W, H))
    _door(layer, cam, R, F, 5.2)
    skirting = cam.quad([(R, F, near), (R, F + 0.12, near), (R, F + 0.12, Z), (R, F, Z)])
    layer.fill(skirting, p.rgb("7A6450"), box=(cam.vx - 2, cam.vy, W, H))
    front = cam.quad([(L, F, Z), (L, C, Z), (R, C, Z), (R, F, Z)])
    layer.fill(front, p.rgb("E8DFCC"), box=(0, 0, W, H))
    left = cam.quad([(L, F, near), (L, C, near), (L, C, Z), (L, F, Z)])
    layer.fill(left, p.rgb("D9CFBC"), box=(0, 0, cam.vx + 2, H))


def _planks(X, Y, cam, floor):
    z = cam.focal * -floor / np.maximum(Y - cam.vy, 1e-3)
    x = (X - cam.vx) * z / cam.focal
    board = np.floor(x / 0.18)
    shade = 0.88 + 0.12 * p.hash01(board.astype(np.int64), np.floor(z / 1.8 + board * 0.37).astype(np.int64), 5)
    seam = np.abs(x / 0.18 - np.round(x / 0.18)) * 0.18 * cam.focal / z
    near = np.clip((Y - cam.vy) / (H - cam.vy), 0, 1)
    col = p.ramp([(0, p.rgb("C8925E")), (1, p.rgb("8A5A36"))], near)
    col[..., :3] *= (shade * (1 - 0.25 * np.clip(1.1 - seam, 0, 1)))[..., None]
    return col


def _door(layer, cam, x, floor, z):
    frame = cam.quad([(x, floor, z), (x, floor + 2.1, z), (x, floor + 2.1, z + 1.0), (x, floor, z + 1.0)])
    a, b = cam.at(x, floor + 2.1, z + 1.0), cam.at(x, floor, z)
    layer.fill(frame, p.rgb("9A7A5A"), box=(a[0] - 2, a[1] - 2, b[0] + 2, b[1] + 2))
    glass = cam.quad([(x, floor + 1.3, z + 0.2), (x, floor + 1.9, z + 0.2), (x, floor + 1.9, z + 0.8), (x, floor + 1.3, z + 0.8)])
    layer.fill(glass, p.rgb("C8E0F0"), box=(a[0] - 2, a[1] - 2, b[0] + 2, b[1] + 2))


def _class_windows(layer, cam, r):
    """Tall windows along the left wall with the sky and a treetop outside."""
    L, F = r["left"], r["floor"]
    sill, head = F + 0.95, F + 2.85
    for z0 in np.arange(0.6, r["front"] - 0.8, 1.8):
        z1 = z0 + 1.5
        pane = cam.quad([(L, sill, z0), (L, head, z0), (L, head, z1), (L, sill, z1)])
        a, b = cam.at(L, head, z0), cam.at(L, sill, z0)
        c = cam.at(L, head, z1)
        box = (min(a[0], c[0]) - 2, min(a[1], c[1]) - 2, max(a[0], c[0]) + 2, b[1] + 2)
        layer.fill(pane, lambda X, Y: _outside(X, Y, cam), box=box)
        for zz in (z0, (z0 + z1) / 2, z1):
            ta, tb = cam.at(L, head, zz), cam.at(L, sill, zz)
            w = max(0.7, 0.035 * cam.scale(zz))
            layer.fill(p.stroke([ta, tb], w), p.rgb("B8B2A8"), box=(ta[0] - w - 2, ta[1] - 2, ta[0] + w + 2, tb[1] + 2))
        for yy in (sill, F + 1.9, head):
            ta, tb = cam.at(L, yy, z0), cam.at(L, yy, z1)
            layer.fill(p.stroke([ta, tb], max(0.7, 0.03 * cam.scale(z0))), p.rgb("B8B2A8"),
                       box=(min(ta[0], tb[0]) - 4, min(ta[1], tb[1]) - 4, max(ta[0], tb[0]) + 4, max(ta[1], tb[1]) + 4))
        # A tied curtain at every second window.
        if int(z0 / 1.8) % 2 == 0:
            ca, cb, cc = cam.at(L + 0.02, head, z0), cam.at(L + 0.02, sill - 0.3, z0), cam.at(L + 0.02, head, z0 + 0.35)
            curtain = p.polygon([ca, cc, (cc[0] + 2, (ca[1] + cb[1]) / 2), cb, (cb[0] - 6, cb[1])])
            layer.fill(curtain, p.rgb("F2EAD8"), box=(min(ca[0], cb[0]) - 8, ca[1] - 2, cc[0] + 8, cb[1] + 2), alpha=0.95)


def _outside(X, Y, cam):
    sky = p.ramp([(0, p.rgb("6AA8E8")), (0.6, p.rgb("B8DCF6")), (1, p.rgb("E8F4FA"))], Y / (cam.vy + 80))
    cloud = p.smoothstep(0.55, 0.75, p.fbm(X * 0.6, Y * 1.6, 90, 71, 4))[..., None]
    sky = sky + (np.asarray(p.rgb("FFFFFF"), np.float32) - sky) * cloud * 0.8
    tree = (p.fbm(X, Y, 40, 72, 4) + (Y - cam.vy - 40) / 160) > 0.55
    leaf = p.ramp([(0, p.rgb("8CC860")), (1, p.rgb("3A7A40"))], p.fbm(X, Y, 12, 73, 3))
    return np.where(tree[..., None], leaf, sky)


def _blackboard(layer, cam, r):
    Z, F = r["front"], r["floor"]
    a, b = cam.at(-2.8, F + 2.35, Z), cam.at(2.4, F + 1.05, Z)
    layer.fill(p.box(a[0] - 6, a[1] - 6, b[0] + 6, b[1] + 6, 2), p.rgb("8A6A4A"), box=(a[0] - 8, a[1] - 8, b[0] + 8, b[1] + 8))
    board = lambda X, Y: p.ramp([(0, p.rgb("2E5A48")), (1, p.rgb("24463A"))], (X - a[0]) / (b[0] - a[0])) * \
        (0.94 + 0.1 * p.fbm(X, Y, 30, 81, 3)[..., None]) * np.array([1, 1, 1, 0], np.float32) + np.array([0, 0, 0, 1], np.float32)
    layer.fill(p.box(a[0], a[1], b[0], b[1]), board, box=(a[0], a[1], b[0], b[1]))
    rng = np.random.default_rng(82)
    for row in range(3):  # chalk writing
        y = a[1] + 16 + row * 20
        x = a[0] + 18
        while x < a[0] + (b[0] - a[0]) * (0.75 - 0.2 * row):
            size = rng.uniform(10, 13)
            layer.fill(_chalk_glyph(rng, x + size / 2, y, size), p.rgb("F0F0E8"), box=(x - 2, y - size, x + size + 2, y + size), alpha=0.8)
            x += size * 1.25
    tray_a, tray_b = cam.at(-2.8, F + 1.02, Z - 0.05), cam.at(2.4, F + 1.02, Z - 0.05)
    layer.fill(p.stroke([tray_a, tray_b], 2), p.rgb("6A5038"), box=(tray_a[0] - 4, tray_a[1] - 4, tray_b[0] + 4, tray_b[1] + 4))
    cx, cy = cam.at(-0.2, F + 2.75, Z)
    layer.fill(p.circle(cx, cy, 13), p.rgb("F8F6F0"), box=(cx - 16, cy - 16, cx + 16, cy + 16))
    layer.fill(p.band(p.circle(cx, cy, 13), 2), p.rgb("5A5048"), box=(cx - 16, cy - 16, cx + 16, cy + 16))
    layer.fill(p.union(p.stroke([(cx, cy), (cx, cy - 9)], 1), p.stroke([(cx, cy), (cx + 6, cy + 2)], 1.1)), p.rgb("2A2420"),
               box=(cx - 12, cy - 12, cx + 12, cy + 12))
    podium = cam.quad([(-1.6, F, Z - 1.3), (-1.6, F + 1.0, Z - 1.3), (0.4, F + 1.0, Z - 1.3), (0.4, F, Z - 1.3)])
    pa, pb = cam.at(-1.6, F + 1.0, Z - 1.3), cam.at(0.4, F, Z - 1.3)
    layer.fill(podium, p.rgb("A07A54"), box=(pa[0] - 2, pa[1] - 2, pb[0] + 2, pb[1] + 2))
    top = cam.quad([(-1.7, F + 1.0, Z - 1.9), (0.5, F + 1.0, Z - 1.9), (0.5, F + 1.0, Z - 1.3), (-1.7, F + 1.0, Z - 1.3)])
    layer.fill(top, p.rgb("C8A478"), box=(0, 0, W, H))


def _chalk_glyph(rng, cx, cy, size):
    h = size / 2
    strokes = []
    for _ in range(int(rng.integers(2, 4))):
        x0, y0 = cx + rng.uniform(-h, h), cy + rng.uniform(-h, h)
        x1, y1 = cx + rng.uniform(-h, h), cy + rng.uniform(-h, h)
        strokes.append(p.stroke([(x0, y0), (x1, y1)], 0.9))
    return p.union(*strokes)


def _desk(layer, cam, x, z, r):
    """A pupil's desk and, nearer the camera, its chair, both seen from behind."""
    F = r["floor"]
    top_y, w, d = F + 0.72, 0.62, 0.45
    wood, metal = p.rgb("D6A46E"), p.rgb("5A6068")
    for lx, lz in ((x + 0.05, z + 0.02), (x + w - 0.05, z + 0.02), (x + 0.05, z + d - 0.03), (x + w - 0.05, z + d - 0.03)):
        foot, knee = cam.at(lx, F, lz), cam.at(lx, top_y, lz)
        lw = max(0.6, 0.015 * cam.scale(lz))
        layer.fill(p.stroke([foot, knee], lw), metal, box=(foot[0] - 4, knee[1] - 2, foot[0] + 4, foot[1] + 2))
    drawer = cam.quad([(x + 0.03, top_y - 0.16, z), (x + w - 0.03, top_y - 0.16, z), (x + w - 0.03, top_y, z), (x + 0.03, top_y, z)])
    desk_top = cam.quad([(x, top_y, z), (x + w, top_y, z), (x + w, top_y, z + d), (x, top_y, z + d)])
    edge = cam.quad([(x, top_y - 0.03, z), (x + w, top_y - 0.03, z), (x + w, top_y, z), (x, top_y, z)])
    layer.fill(drawer, p.rgb("3A3A40"), box=_quad_box(cam, x, x + w, F, top_y, z, z + d))
    layer.fill(desk_top, lambda X, Y: _sunlit(X, Y, cam, top_y, wood, r), box=_quad_box(cam, x, x + w, F, top_y, z, z + d))
    layer.fill(edge, p.rgb("A87848"), box=_quad_box(cam, x, x + w, F, top_y, z, z + d))
    cz = z - 0.3
    x0, x1 = x + 0.1, x + w - 0.1
    for lx in (x0 + 0.02, x1 - 0.02):
        foot, top = cam.at(lx, F, cz - 0.1), cam.at(lx, F + 0.82, cz - 0.1)
        layer.fill(p.stroke([foot, top], max(0.6, 0.015 * cam.scale(cz))), metal, box=(foot[0] - 4, top[1] - 2, foot[0] + 4, foot[1] + 2))
    seat = cam.quad([(x0, F + 0.42, cz - 0.12), (x1, F + 0.42, cz - 0.12), (x1, F + 0.42, cz + 0.28), (x0, F + 0.42, cz + 0.28)])
    back = cam.quad([(x0, F + 0.55, cz - 0.12), (x1, F + 0.55, cz - 0.12), (x1, F + 0.84, cz - 0.12), (x0, F + 0.84, cz - 0.12)])
    layer.fill(seat, p.rgb("A87A4C"), box=_quad_box(cam, x0, x1, F, F + 0.9, cz - 0.12, cz + 0.28))
    layer.fill(back, lambda X, Y: p.ramp([(0, p.rgb("C89A64")), (1, p.rgb("9A6E44"))], (Y - cam.at(x0, F + 0.84, cz)[1]) / 30),
               box=_quad_box(cam, x0, x1, F, F + 0.9, cz - 0.12, cz + 0.28))


def _quad_box(cam, x0, x1, y0, y1, z0, z1):
    """The screen rectangle around a box of the room, for fills to stay inside."""
    pts = [cam.at(x, y, z) for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]
    xs, ys = [q[0] for q in pts], [q[1] for q in pts]
    return (min(xs) - 3, min(ys) - 3, max(xs) + 3, max(ys) + 3)


def _sunlit(X, Y, cam, plane_y, color, r):
    """`color` on a level surface at height `plane_y`, brighter where the window's light falls."""
    z = cam.focal * -plane_y / np.where(np.abs(Y - cam.vy) < 1e-3, 1e-3, Y - cam.vy)
    x = (X - cam.vx) * z / cam.focal
    lit = _window_light(x, plane_y, z, r)
    out = np.empty(X.shape + (4,), np.float32)
    out[...] = color
    out[..., :3] *= (0.82 + 0.42 * lit)[..., None]
    return out


def _window_light(x, y, z, r):
    """1 where a point is reached by sun through a window pane, traced back to the left wall."""
    t = (x - r["left"]) / SUN[0]
    wy, wz = y - SUN[1] * t, z - SUN[2] * t
    sill, head = r["floor"] + 0.95, r["floor"] + 2.85
    in_pane = (wy > sill) & (wy < head) & (np.abs(((wz - 0.6) % 1.8) - 0.75) < 0.7)
    return (in_pane & (t > 0)).astype(np.float32)


def _floor_sun(layer, cam, r):
    """Sunlight falling through the windows onto the floorboards."""
    F = r["floor"]

    def strength(X, Y):
        z = cam.focal * -F / np.maximum(Y - cam.vy, 1e-3)
        return 0.45 * _window_light((X - cam.vx) * z / cam.focal, F, z, r)
    layer.add_light(None, p.rgb("FFE8C0"), box=(0, cam.vy + 2, W, H), strength=strength)


def _sun_beams(layer, cam):
    """A faint haze of light in the air near the windows."""
    layer.fill(None, p.rgb("FFF4DC"), box=(0, 0, cam.vx, H),
               alpha=lambda X, Y: 0.08 * p.smoothstep(0.3, 0.9, np.sin((X * 0.8 + Y * 0.55) / 55) * 0.5 + 0.5) * np.clip(1 - X / cam.vx, 0, 1))


def room_at_night():
    layer = p.Layer(W, H)
    cam = s.Camera(560, 380, 600)
    L, R, F, C, Z = -3.0, 3.2, -1.4, 1.25, 5.0
    near = 0.4
    layer.fill(cam.quad([(L, C, near), (R, C, near), (R, C, Z), (L, C, Z)]), p.rgb("1C2240"), box=(0, 0, W, cam.vy))
    layer.fill(cam.quad([(L, F, near), (R, F, near), (R, F, Z), (L, F, Z)]),
               lambda X, Y: p.ramp([(0, p.rgb("3A3450")), (1, p.rgb("221E34"))], (Y - cam.vy) / (H - cam.vy)), box=(0, cam.vy, W, H))
    layer.fill(cam.quad([(L, F, near), (L, C, near), (L, C, Z), (L, F, Z)]), p.rgb("262C4E"), box=(0, 0, cam.vx + 2, H))
    layer.fill(cam.quad([(R, F, near), (R, C, near), (R, C, Z), (R, F, Z)]), p.rgb("2A3052"), box=(cam.vx - 2, 0, W, H))
    layer.fill(cam.quad([(L, F, Z), (L, C, Z), (R, C, Z), (R, F, Z)]), p.rgb("2E3458"), box=(0, 0, W, H))
    window = (-1.7, 0.7, -0.45, 0.95)  # x0, x1, y0, y1 on the back wall
    _night_window(layer, cam, Z, window)
    _moonlight(layer, cam, F, Z, window)
    _bookshelf(layer, cam, 1.2, 2.9, Z - 0.02, F)
    _poster(layer, cam, R, 1.6, 2.6)
    _bed(layer, cam, L, F, Z)
    _desk_with_lamp(layer, cam, R, F)
    return s.finish(layer, 35, vignette_strength=0.45)


def _night_window(layer, cam, z, window):
    x0, x1, y0, y1 = window
    a, b = cam.at(x0, y1, z), cam.at(x1, y0, z)

    def view(X, Y):
        sky = p.ramp([(0, p.rgb("0A1030")), (0.7, p.rgb("22306A")), (1, p.rgb("4A4A80"))], (Y - a[1]) / (b[1] - a[1]))
        town = (Y > b[1] - 38 - 18 * p.value_noise(X, np.zeros_like(X), 9, 91)).astype(np.float32)
        lights = (p.hash01(np.floor(X / 3).astype(np.int64), np.floor(Y / 3).astype(np.int64), 92) > 0.93) * town
        out = sky * (1 - town[..., None]) + np.asarray(p.rgb("141630"), np.float32) * town[..., None]
        out[..., :3] += (lights[..., None] * np.asarray(p.rgb("F6C070")[:3], np.float32))
        return np.clip(out, 0, 1)
    layer.fill(p.box(a[0], a[1], b[0], b[1]), view, box=(a[0], a[1], b[0], b[1]))
    s.stars(layer, 93, 40, a[1] + 4, b[1] - 60, 0.9, left=a[0] + 4, right=b[0] - 4)
    mx, my = a[0] + (b[0] - a[0]) * 0.7, a[1] + 50
    layer.add_light(p.box(a[0], a[1], b[0], b[1]), p.rgb("8CA8E8"), box=(a[0], a[1], b[0], b[1]), strength=p.glow(mx, my, 160, 2))
    layer.fill(p.circle(mx, my, 20), p.rgb("FFF8E6"), box=(mx - 24, my - 24, mx + 24, my + 24))
    frame = p.rgb("C8CCE0")
    for xx in (a[0], (a[0] + b[0]) / 2, b[0]):
        layer.fill(p.box(xx - 3, a[1], xx + 3, b[1]), frame, box=(xx - 5, a[1] - 2, xx + 5, b[1] + 2))
    for yy in (a[1], b[1]):
        layer.fill(p.box(a[0] - 3, yy - 3, b[0] + 3, yy + 3), frame, box=(a[0] - 5, yy - 5, b[0] + 5, yy + 5))
    for side in (-1, 1):  # sheer curtains, a little moonlit
        cx = a[0] - 6 if side < 0 else b[0] + 6
        wave = lambda X, Y, cx=cx: 0.9 + 0.1 * np.sin((X - cx) / 5.0)
        curtain = p.box(cx - 38, a[1] - 14, cx + 38, b[1] + 34, 4)
        layer.fill(curtain, lambda X, Y, wave=wave: np.concatenate([np.asarray(p.rgb("8090C8")[:3], np.float32) * wave(X, Y)[..., None],
                                                                    np.full(X.shape + (1,), 1, np.float32)], axis=2),
                   box=(cx - 40, a[1] - 16, cx + 40, b[1] + 36), alpha=0.75)


def _moonlight(layer, cam, floor, z, window):
    """The window's shape cast onto the floor in pale blue."""
    x0, x1, y0, y1 = window
    ray = (0.25, -0.6, -1.0)  # towards the camera and down

    def to_floor(x, y):
        t = (y - floor) / -ray[1]
        return cam.at(x + ray[0] * t, floor, z + ray[2] * t)
    patch = p.polygon([to_floor(x0, y0), to_floor(x1, y0), to_floor(x1, y1), to_floor(x0, y1)])
    xm = (x0 + x1) / 2
    bar = p.polygon([to_floor(xm - 0.03, y0), to_floor(xm + 0.03, y0), to_floor(xm + 0.03, y1), to_floor(xm - 0.03, y1)])
    layer.add_light(None, p.rgb("7890D8"), box=(0, cam.vy, W, H),
                    strength=lambda X, Y: 0.3 * np.clip(0.5 - patch(X, Y) / 14, 0, 1) * np.clip(0.5 + bar(X, Y) / 4, 0, 1))


def _bookshelf(layer, cam, x0, x1, z, floor):
    rng = np.random.default_rng(94)
    a, b = cam.at(x0, floor + 2.0, z), cam.at(x1, floor, z)
    layer.fill(p.box(a[0], a[1], b[0], b[1]), p.rgb("3A2E3A"), box=(a[0] - 2, a[1] - 2, b[0] + 2, b[1] + 2))
    for shelf in range(4):
        top = floor + 0.45 + shelf * 0.45
        sy = cam.at(x0, top, z)[1]
        x = a[0] + 4
        while x < b[0] - 8:
            bw = rng.uniform(5, 10)
            bh = rng.uniform(0.28, 0.4) * cam.scale(z)
            color = [p.rgb("8A4A5A"), p.rgb("4A6A8A"), p.rgb("8A7A4A"), p.rgb("5A7A5A"), p.rgb("6A5A8A")][rng.integers(5)]
            layer.fill(p.box(x, sy - bh, x + bw, sy), color, box=(x - 1, sy - bh - 1, x + bw + 1, sy + 1))
            x += bw + rng.uniform(0.5, 2)
        layer.fill(p.box(a[0], sy, b[0], sy + 4), p.rgb("4A3C46"), box=(a[0] - 1, sy - 1, b[0] + 1, sy + 5))


def _poster(layer, cam, x, z0, z1):
    corners = [(x, 0.9, z0), (x, 0.9, z1), (x, -0.1, z1), (x, -0.1, z0)]
    pts = [cam.at(*c) for c in corners]
    layer.fill(p.polygon(pts), lambda X, Y: p.ramp([(0, p.rgb("E88A9A")), (1, p.rgb("6A6AC8"))], (Y - pts[0][1]) / 140),
               box=(min(q[0] for q in pts) - 2, min(q[1] for q in pts) - 2, max(q[0] for q in pts) + 2, max(q[1] for q in pts) + 2))
    cx, cy = cam.at(x, 0.45, (z0 + z1) / 2)
    layer.fill(p.circle(cx, cy, 0.18 * cam.scale(z0)), p.rgb("FFE8B0"), box=(cx - 40, cy - 40, cx + 40, cy + 40), alpha=0.9)


def _bed(layer, cam, L, floor, z):
    x1, top = L + 1.5, floor + 0.55
    z0, z1 = 1.4, z - 0.05
    side = cam.quad([(x1, floor, z0), (x1, top, z0), (x1, top, z1), (x1, floor, z1)])
    front = cam.quad([(L, floor, z0), (L, top, z0), (x1, top, z0), (x1, floor, z0)])
    cover = cam.quad([(L, top, z0), (x1, top, z0), (x1, top, z1), (L, top, z1)])
    layer.fill(side, p.rgb("3A4A7A"), box=(0, cam.vy - 60, W, H))
    layer.fill(cover, lambda X, Y: p.ramp([(0, p.rgb("5A70B0")), (1, p.rgb("8AA0D8"))], (Y - cam.vy) / 200) *
               (0.92 + 0.08 * np.sin(X / 16 + Y / 40)[..., None]) * np.array([1, 1, 1, 0], np.float32) + np.array([0, 0, 0, 1], np.float32),
               box=(0, cam.vy - 60, W, H))
    layer.fill(front, p.rgb("2E3A64"), box=(0, cam.vy - 60, W, H))
    pa, pb = cam.at(L + 0.15, top + 0.22, z1 - 0.15), cam.at(x1 - 0.15, top, z1 - 0.7)
    layer.fill(p.box(pa[0], pa[1], pb[0], pb[1], 10), p.rgb("C8D0EC"), box=(pa[0] - 2, pa[1] - 2, pb[0] + 2, pb[1] + 2))


def _desk_with_lamp(layer, cam, R, floor):
    x0, top, z0, z1 = R - 1.0, floor + 0.75, 2.6, 4.4
    desk = cam.quad([(x0, top, z0), (R, top, z0), (R, top, z1), (x0, top, z1)])
    for lz in (z0 + 0.05, z1 - 0.05):  # legs, and a drawer unit at the far end
        foot, knee = cam.at(x0 + 0.05, floor, lz), cam.at(x0 + 0.05, top, lz)
        layer.fill(p.stroke([foot, knee], max(1.0, 0.03 * cam.scale(lz))), p.rgb("3A2A30"), box=(foot[0] - 8, knee[1] - 2, foot[0] + 8, foot[1] + 2))
    drawers = cam.quad([(x0, floor, z1 - 0.6), (x0, top, z1 - 0.6), (x0, top, z1), (x0, floor, z1)])
    layer.fill(drawers, p.rgb("4A3438"), box=(cam.vx - 2, cam.vy - 80, W, H))
    for dy in (0.25, 0.5):
        ha, hb = cam.at(x0, floor + dy, z1 - 0.45), cam.at(x0, floor + dy, z1 - 0.15)
        layer.fill(p.stroke([ha, hb], 1.2), p.rgb("C8A888"), box=(hb[0] - 4, min(ha[1], hb[1]) - 4, ha[0] + 4, max(ha[1], hb[1]) + 4))
    layer.fill(desk, p.rgb("8A6048"), box=(cam.vx - 2, cam.vy - 80, W, H))
    edge = cam.quad([(x0, top - 0.04, z0), (R, top - 0.04, z0), (R, top, z0), (x0, top, z0)])
    layer.fill(edge, p.rgb("5A3C30"), box=(cam.vx - 2, cam.vy - 80, W, H))
    base, head = cam.at(R - 0.35, top, 3.9), cam.at(R - 0.5, top + 0.5, 3.8)
    bulb = cam.at(R - 0.62, top + 0.42, 3.6)
    dark = p.rgb("1A1620")
    layer.fill(p.stroke([base, head], 2), dark, box=(min(base[0], head[0]) - 4, head[1] - 4, max(base[0], head[0]) + 4, base[1] + 4))
    layer.fill(p.stroke([head, bulb], 2), dark, box=(min(bulb[0], head[0]) - 4, head[1] - 6, max(bulb[0], head[0]) + 4, bulb[1] + 6))
    layer.fill(p.ellipse(base[0], base[1], 14, 4), dark, box=(base[0] - 16, base[1] - 6, base[0] + 16, base[1] + 6))
    shade = p.polygon([(bulb[0] - 10, bulb[1] - 8), (bulb[0] + 8, bulb[1] - 10), (bulb[0] + 14, bulb[1] + 6), (bulb[0] - 16, bulb[1] + 8)])
    layer.fill(shade, p.rgb("D8C890"), box=(bulb[0] - 20, bulb[1] - 14, bulb[0] + 20, bulb[1] + 12))
    pool = cam.at(R - 0.6, top, 3.5)
    layer.add_light(desk, p.rgb("FFC070"), box=(cam.vx, cam.vy - 80, W, H), strength=lambda X, Y: 0.9 * p.glow(pool[0], pool[1], 170, 1.6, 0.45)(X, Y))
    layer.add_light(None, p.rgb("FFB060"), strength=lambda X, Y: 0.5 * p.glow(bulb[0], bulb[1] + 6, 300, 2.0)(X, Y))
    for k in range(3):  # a stack of books
        ba, bb = cam.at(R - 0.95, top + 0.05 * (k + 1), 2.9), cam.at(R - 0.55, top + 0.05 * k, 2.9)
        layer.fill(p.box(ba[0] + k * 2, ba[1], bb[0] - k * 3, bb[1]), [p.rgb("C85A5A"), p.rgb("5A8AC8"), p.rgb("E8D8A8")][k],
                   box=(ba[0] - 2, ba[1] - 2, bb[0] + 2, bb[1] + 2))
