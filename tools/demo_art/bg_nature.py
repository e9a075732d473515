"""The open-air backgrounds: the riverbank in spring under cherry trees, and the starfield the
title cards are shown on."""
import numpy as np

from . import paint as p
from . import scenery as s
from .scenery import W, H

BLOSSOM_LIGHT, BLOSSOM_SHADE = p.rgb("FFE4EC"), p.rgb("E89AB4")
BLOSSOM = (p.rgb("D27A9C"), p.rgb("F2A8C0"), p.rgb("FFDCE8"))


def riverbank_in_spring():
    layer = p.Layer(W, H)
    horizon = 330
    s.sky(layer, [(0.0, p.rgb("4E96E6")), (0.3, p.rgb("8CC0F0")), (0.46, p.rgb("D8ECF8"))])
    _cumulus(layer, horizon)
    _far_hills(layer, horizon)
    _river(layer, horizon)
    _far_bank_trees(layer, horizon)
    _bridge(layer, horizon)
    _near_bank(layer, horizon)
    s.cherry_tree(layer, 201, 1210, 600, 560, p.rgb("3E2C32"), BLOSSOM, lean=0.3, depth=4)
    s.cherry_tree(layer, 204, 60, 760, 820, p.rgb("3A282E"), BLOSSOM, lean=-0.22, depth=4)
    s.petals(layer, 205, 160, (0, 0, W, H), p.rgb("FFC8D8"), size=(2.5, 5.5), alpha=(0.6, 0.95))
    return s.finish(layer, 36, vignette_strength=0.18)


def _cumulus(layer, horizon):
    def amount(X, Y):
        n = p.fbm(X * 0.55, Y, 130, 111, 5) - (Y / horizon) * 0.25
        return p.smoothstep(0.42, 0.55, n) * 0.95

    def color(X, Y):
        n = p.fbm(X * 0.55, Y - 14, 130, 111, 5)
        shade = np.clip((n - p.fbm(X * 0.55, Y, 130, 111, 5)) * -6 + 0.5, 0, 1)[..., None]
        return np.asarray(p.rgb("FFFFFF"), np.float32) * (1 - shade) + np.asarray(p.rgb("B8CCE6"), np.float32) * shade
    layer.fill(None, color, box=(0, 0, W, horizon), alpha=amount)


def _far_hills(layer, horizon):
    for seed, lift, color in ((121, 70, p.rgb("9CB8D8")), (122, 36, p.rgb("7EA890"))):
        ridge = lambda X, Y, seed=seed, lift=lift: Y - (horizon - lift * (0.4 + 0.8 * p.fbm(X, np.zeros_like(X), 300, seed, 4)))
        layer.fill(lambda X, Y, r=ridge: -r(X, Y), color, box=(0, horizon - 120, W, horizon + 4))


def _river_edges(Y, horizon):
    """Left and right banks of the river for each row: it widens as it comes nearer."""
    t = np.clip((Y - horizon) / (H - horizon), 0, 1)
    centre = 760 + 340 * t ** 1.4
    half = 8 + 330 * t ** 1.2
    return centre - half, centre + half


def _river(layer, horizon):
    layer.fill(None, lambda X, Y: p.ramp([(0, p.rgb("8AB8D8")), (1, p.rgb("5A8AB8"))], (Y - horizon) / (H - horizon)),
               box=(0, horizon, W, H))  # the far bank's grass is painted over this below

    def water(X, Y):
        t = np.clip((Y - horizon) / (H - horizon), 0, 1)
        col = p.ramp([(0, p.rgb("CFE6F6")), (0.4, p.rgb("7EB6E0")), (1, p.rgb("3E78B0"))], t)
        ripple = p.value_noise(X * 0.08, Y * 1.0, 3 + 10 * t, 131)
        col[..., :3] *= (0.92 + 0.14 * ripple)[..., None]
        sparkle = (p.hash01(np.floor(X / 2).astype(np.int64), np.floor(Y / 2).astype(np.int64), 132) > 0.985) & (ripple > 0.6)
        col[..., :3] = np.where(sparkle[..., None], 1.0, col[..., :3])
        return col

    def inside(X, Y):
        left, right = _river_edges(Y, horizon)
        return np.maximum(left - X, X - right)
    grass = lambda X, Y: p.ramp([(0, p.rgb("A8CC80")), (1, p.rgb("78A858"))], (Y - horizon) / (H - horizon)) * \
        (0.94 + 0.1 * p.fbm(X, Y * 3, 10, 133, 3)[..., None]) * np.array([1, 1, 1, 0], np.float32) + np.array([0, 0, 0, 1], np.float32)
    layer.fill(None, grass, box=(0, horizon, W, H))
    layer.fill(inside, water, box=(0, horizon, W, H))
    layer.fill(lambda X, Y: np.abs(inside(X, Y) + 2) - 1.5, p.rgb("C8B890"), box=(0, horizon, W, H), alpha=0.8)


def _far_bank_trees(layer, horizon):
    """A row of small cherry trees along the far bank, shrinking into the distance."""
    for k in range(16):
        t = k / 15
        y = horizon + 6 + 150 * (1 - t) ** 2
        x = _river_edges(np.array([y], np.float32), horizon)[1][0] + 30 + 40 * (1 - t)
        r = 6 + 36 * (1 - t) ** 2
        layer.fill(p.stroke([(x, y), (x, y - r * 1.4)], max(0.8, r * 0.08)), p.rgb("5A4044"), box=(x - r, y - r * 2, x + r, y + 2))
        blob = lambda X, Y, x=x, y=y, r=r, k=k: p.ellipse(x, y - r * 1.6, r * 1.2, r * 0.9)(X, Y) + (p.fbm(X, Y, r * 0.5, 140 + k, 3) - 0.5) * r * 0.7
        layer.fill(blob, lambda X, Y, y=y, r=r: p.ramp([(0, BLOSSOM_LIGHT), (1, BLOSSOM_SHADE)], (Y - (y - r * 2.5)) / (r * 1.8)),
                   box=(x - r * 1.8, y - r * 3, x + r * 1.8, y))


def _bridge(layer, horizon):
    y = horizon + 14
    x0, x1 = 700, 860
    deck = p.box(x0, y - 4, x1, y + 1)
    layer.fill(deck, p.rgb("8A7070"), box=(x0 - 2, y - 8, x1 + 2, y + 4))
    for x in np.arange(x0 + 4, x1, 9):
        layer.fill(p.box(x, y - 10, x + 1.2, y - 4), p.rgb("8A7070"), box=(x - 1, y - 12, x + 3, y - 3))
    layer.fill(p.box(x0, y - 11, x1, y - 9.6), p.rgb("8A7070"), box=(x0 - 1, y - 12, x1 + 1, y - 9))
    for x in (740, 790, 830):
        layer.fill(p.box(x, y, x + 4, y + 10), p.rgb("7A6464"), box=(x - 1, y - 1, x + 5, y + 11))


def _near_bank(layer, horizon):
    """The path along the top of the embankment and the grass beside it."""
    def path(X, Y):
        t = np.clip((Y - horizon) / (H - horizon), 0, 1)
        left, right = 560 - 700 * t ** 1.15, 620 - 250 * t ** 1.1
        return np.maximum(left - X, X - right)
    layer.fill(path, lambda X, Y: p.ramp([(0, p.rgb("E8D8B8")), (1, p.rgb("C8B088"))], (Y - horizon) / (H - horizon)) *
               (0.95 + 0.08 * p.fbm(X, Y * 2, 6, 151, 3)[..., None]) * np.array([1, 1, 1, 0], np.float32) + np.array([0, 0, 0, 1], np.float32),
               box=(0, horizon, W, H))
    # Dappled shade from the blossoms overhead.
    layer.fill(path, p.rgb("7A6A90"), box=(0, horizon + 60, W, H),
               alpha=lambda X, Y: 0.25 * p.smoothstep(0.5, 0.62, p.fbm(X * 0.6, Y * 1.8, 60, 152, 3)))
    rng = np.random.default_rng(153)
    for _ in range(260):  # tufts of grass along the edges
        y = rng.uniform(horizon + 40, H)
        t = (y - horizon) / (H - horizon)
        x = 560 - 700 * t ** 1.15 + rng.uniform(-30, 10) if rng.uniform() < 0.5 else 620 - 250 * t ** 1.1 + rng.uniform(-10, 30)
        h = 4 + 14 * t
        layer.fill(p.stroke([(x, y), (x + rng.uniform(-3, 3), y - h)], [1.2 * (0.5 + t), 0.2]), p.rgb("5A8A48"), box=(x - 6, y - h - 2, x + 6, y + 2))


def black_stars():
    """The title-card sky: nearly black, a faint band of the Milky Way and many stars."""
    layer = p.Layer(W, H)
    s.sky(layer, [(0.0, p.rgb("02030A")), (0.6, p.rgb("070B1E")), (1.0, p.rgb("0E1230"))])

    def band(X, Y):
        d = (Y - (560 - X * 0.42)) / 130
        return np.exp(-d * d) * (0.35 + 0.65 * p.fbm(X, Y, 120, 161, 5))
    layer.add_light(None, p.rgb("5A6AB0"), strength=lambda X, Y: 0.35 * band(X, Y))
    layer.add_light(None, p.rgb("B070A0"), strength=lambda X, Y: 0.12 * band(X + 60, Y - 20) * p.fbm(X, Y, 60, 162, 3))
    s.stars(layer, 163, 900, 0, H, 0.85)
    rng = np.random.default_rng(164)
    for _ in range(9):  # a few bright ones with a soft cross of light
        x, y = rng.uniform(60, W - 60), rng.uniform(40, H - 40)
        r = rng.uniform(30, 60)
        layer.add_light(None, p.rgb("C8D8FF"), box=(x - r, y - r, x + r, y + r), strength=lambda X, Y, x=x, y=y, r=r: 0.6 * p.glow(x, y, r, 3)(X, Y))
        for dx, dy in ((1, 0), (0, 1)):
            ray = p.stroke([(x - dx * r, y - dy * r), (x + dx * r, y + dy * r)], 0.6)
            layer.add_light(ray, p.rgb("E8F0FF"), box=(x - r, y - r, x + r, y + r),
                            strength=lambda X, Y, x=x, y=y, r=r: 0.8 * np.clip(1 - np.hypot(X - x, Y - y) / r, 0, 1) ** 2)
        layer.fill(p.circle(x, y, 1.6), p.rgb("FFFFFF"), box=(x - 3, y - 3, x + 3, y + 3))
    return s.finish(layer, 37, vignette_strength=0.3)
