"""The story's special pictures: the event CG of the promise (two figures under the cherry
blossom against the setting sun, the full stage) and the letter on a desk, a still sprite the
story lays over the stage."""
import numpy as np

from . import paint as p
from . import scenery as s
from .scenery import W, H

DUSK_BLOSSOM = (p.rgb("4A2446"), p.rgb("8A4470"), p.rgb("B25E82"))


def promise():
    layer = p.Layer(W, H)
    horizon = 420
    s.sky(layer, [(0.0, p.rgb("221E50")), (0.2, p.rgb("5A3A7A")), (0.42, p.rgb("C05A7A")), (0.53, p.rgb("F29060")),
                  (0.6, p.rgb("FFD494"))])
    s.clouds(layer, 301, 80, 360, lit=p.rgb("FFB48A"), shade=p.rgb("6A3A70"), density=0.55, stretch=6.0)
    sun_x, sun_y = 640, horizon - 16
    layer.add_light(None, p.rgb("FFB070"), strength=p.glow(sun_x, sun_y, 760, 2.0, 0.55))
    layer.add_light(None, p.rgb("FFE8C0"), box=(sun_x - 160, sun_y - 160, sun_x + 160, sun_y + 160), strength=p.glow(sun_x, sun_y, 160, 1.4))
    layer.fill(p.circle(sun_x, sun_y, 40), p.rgb("FFF8E0"), box=(sun_x - 44, sun_y - 44, sun_x + 44, sun_y + 44))
    _far_town(layer, horizon)
    _hill(layer, horizon)
    _figures(layer)
    s.cherry_tree(layer, 302, 40, 700, 760, p.rgb("1E1226"), DUSK_BLOSSOM, lean=0.05, depth=4)
    s.cherry_tree(layer, 303, 1250, 640, 640, p.rgb("1E1226"), DUSK_BLOSSOM, lean=0.2, depth=4)
    _glowing_petals(layer)
    return s.finish(layer, 38, vignette_strength=0.45)


def _far_town(layer, horizon):
    s.skyline(layer, 304, horizon + 6, (6, 22), (18, 50), p.rgb("8A4A6A"), windows=(p.rgb("FFD8A0"), 0.1))


def _hill(layer, horizon):
    def ground(X, Y):
        top = horizon + 88 + 0.00022 * (X - 640) ** 2 + 6 * np.sin(X / 70)
        return top - Y
    layer.fill(ground, lambda X, Y: p.ramp([(0, p.rgb("3A2040")), (1, p.rgb("140A1A"))], (Y - horizon) / (H - horizon)),
               box=(0, horizon, W, H))
    rng = np.random.default_rng(305)
    for _ in range(220):  # grass blades against the light
        x = rng.uniform(0, W)
        top = horizon + 88 + 0.00022 * (x - 640) ** 2 + 6 * np.sin(x / 70)
        h = rng.uniform(6, 18)
        layer.fill(p.stroke([(x, top + 4), (x + rng.uniform(-5, 5), top - h)], [1.4, 0.2]), p.rgb("1E1026"), box=(x - 8, top - h - 2, x + 8, top + 6))


def _girl():
    """Facing right: long hair streaming behind, a skirt, one arm reaching out."""
    return [
        p.circle(568, 350, 24),
        p.polygon([(548, 330), (584, 328), (566, 368), (530, 452), (512, 450), (534, 390)]),  # hair
        p.stroke([(568, 366), (568, 380)], 6),
        p.ellipse(567, 384, 14, 7),  # shoulders
        p.polygon([(556, 376), (578, 376), (586, 452), (550, 454)]),  # body
        p.polygon([(552, 436), (586, 436), (608, 512), (530, 514)]),  # skirt
        p.stroke([(556, 510), (552, 600)], [6, 4.5]),
        p.stroke([(584, 510), (590, 600)], [6, 4.5]),
        p.stroke([(576, 388), (604, 420), (636, 426)], [6, 5, 4]),
        p.stroke([(560, 390), (556, 430)], [5.5, 4.5]),
        p.ellipse(552, 602, 9, 4), p.ellipse(592, 602, 9, 4),
    ]


def _boy():
    """Facing left and taller: short hair, a long coat, his hand meeting hers."""
    return [
        p.circle(716, 316, 26),
        p.ellipse(716, 354, 24, 9),  # shoulders
        p.polygon([(692, 304), (700, 286), (724, 282), (744, 296), (744, 318), (734, 304)]),  # hair
        p.stroke([(712, 342), (716, 350)], 9),
        p.polygon([(694, 346), (738, 346), (748, 482), (688, 484)]),  # coat
        p.polygon([(690, 466), (748, 466), (752, 520), (686, 522)]),
        p.stroke([(704, 520), (700, 600)], [8, 6]),
        p.stroke([(734, 520), (740, 600)], [8, 6]),
        p.stroke([(700, 362), (672, 404), (642, 424)], [7, 6, 4.5]),
        p.stroke([(738, 362), (746, 440)], [7, 5.5]),
        p.ellipse(696, 603, 11, 4.5), p.ellipse(744, 603, 11, 4.5),
    ]


FIGURES_LIFT = -92  # the figures stand higher than drawn below, clear of the message window


def _figures(layer):
    box = (480, 260 + FIGURES_LIFT, 800, 620 + FIGURES_LIFT)
    for parts in (_girl(), _boy()):
        shape = p.shifted(p.union(*parts), 0, FIGURES_LIFT)
        layer.fill(shape, p.rgb("1C1024"), box=box)
        # Rim light from the sun behind them, strongest on top.
        rim = lambda X, Y, shape=shape: np.abs(shape(X, Y) + 1.4) - 1.2
        layer.fill(rim, p.rgb("FFC890"), box=box, alpha=lambda X, Y: 0.85 * np.clip(1.2 - (Y - 280 - FIGURES_LIFT) / 320, 0.2, 1))
    # The light squeezed between their hands.
    hx, hy = 639, 425 + FIGURES_LIFT
    layer.add_light(None, p.rgb("FFE8B0"), box=(hx - 40, hy - 45, hx + 40, hy + 45), strength=p.glow(hx, hy, 36, 2.2))


def _glowing_petals(layer):
    rng = np.random.default_rng(306)
    for _ in range(90):
        x, y = rng.uniform(0, W), rng.uniform(0, H * 0.85)
        r = rng.uniform(2.5, 6)
        near_sun = np.exp(-((x - 640) ** 2 + (y - 400) ** 2) / 300 ** 2)
        color = p.mix(p.rgb("C06A8C"), p.rgb("FFE0C8"), float(near_sun))
        layer.fill(p.ellipse(x, y, r, r * 0.55, rng.uniform(0, np.pi)), color, box=(x - r - 2, y - r - 2, x + r + 2, y + r + 2),
                   alpha=rng.uniform(0.6, 1.0))


# --- the letter ------------------------------------------------------------------------------------

LETTER_W, LETTER_H = 560, 400


def letter():
    """A folded letter lying on a corner of a wooden desk, seen from above, with a pressed petal:
    a picture with soft transparent edges, shown as a still sprite."""
    layer = p.Layer(LETTER_W, LETTER_H, ss=2)
    desk = p.box(10, 10, LETTER_W - 10, LETTER_H - 10, 28)
    grain_wood = lambda X, Y: p.ramp([(0, p.rgb("8A5A3A")), (1, p.rgb("5A3422"))],
                                     0.5 + 0.35 * np.sin((Y + 9 * p.fbm(X, Y, 60, 401, 3)) / 6) * 0.3 + 0.4 * p.fbm(X * 0.2, Y, 30, 402, 3) - 0.2)
    layer.fill(desk, grain_wood, alpha=lambda X, Y: np.clip(-desk(X, Y) / 24, 0, 1))
    paper = p.polygon([(120, 70), (440, 52), (462, 330), (138, 350)])
    layer.fill(p.shifted(paper, 8, 10), p.rgb("1A0C08"), alpha=0.35)
    layer.fill(paper, lambda X, Y: p.ramp([(0, p.rgb("FBF4E4")), (1, p.rgb("E8DCC4"))], (Y - 52) / 300))
    fold = p.stroke([(128, 208), (452, 190)], 0.8)
    layer.fill(fold, p.rgb("B8A888"), alpha=0.7)
    layer.fill(p.intersect(paper, lambda X, Y: Y - (208 - (X - 128) * 18 / 324)), p.rgb("6A5038"), alpha=0.07)
    rng = np.random.default_rng(403)
    for row in range(9):  # lines of handwriting, a little aslant
        x = 160 + rng.uniform(0, 10)
        end = 420 - rng.uniform(0, 60) if row < 8 else 300
        while x < end:
            size = rng.uniform(9, 12)
            y = 96 + row * 26 - (x - 120) * 0.055
            layer.fill(handwritten(rng, x + size / 2, y, size), p.rgb("3A4A7A"), box=(x - 3, y - size, x + size + 3, y + size), alpha=0.85)
            x += size * rng.uniform(1.05, 1.3)
    petal = p.ellipse(410, 300, 13, 8, 0.6)
    layer.fill(petal, p.rgb("F4A8C0"))
    layer.fill(p.ellipse(404, 296, 6, 3, 0.6), p.rgb("FFE0EA"), alpha=0.8)
    return layer


def handwritten(rng, cx, cy, size):
    """One hand-written character: two to four short pen strokes, some curved."""
    h = size / 2
    strokes = []
    for _ in range(int(rng.integers(2, 5))):
        a = (cx + rng.uniform(-h, h), cy + rng.uniform(-h, h))
        b = (cx + rng.uniform(-h, h), cy + rng.uniform(-h, h))
        bend = ((a[0] + b[0]) / 2 + rng.uniform(-h, h) * 0.5, (a[1] + b[1]) / 2 + rng.uniform(-h, h) * 0.5)
        strokes.append(p.stroke(p.bezier(a, bend, b, steps=6), [0.9, 0.8, 0.7, 0.6, 0.5, 0.4]))
    return p.union(*strokes)
