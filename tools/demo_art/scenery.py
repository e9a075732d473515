"""Pieces the backgrounds share: a pinhole camera that turns metres into stage pixels, skies
with lit clouds, far skylines, lamps with their glow, stars, cherry trees and the last touches
(a vignette and a fine grain) that make a picture look painted rather than computed."""
import numpy as np

from . import paint as p

W, H = 1280, 720


class Camera:
    """Looks along +z from the origin; x to the right, y up, in metres. (vx, vy) is the
    vanishing point on the stage and `focal` the focal length in pixels."""

    def __init__(self, vx, vy, focal):
        self.vx, self.vy, self.focal = vx, vy, focal

    def at(self, x, y, z):
        return (self.vx + self.focal * x / z, self.vy - self.focal * y / z)

    def quad(self, corners):
        return p.polygon([self.at(*c) for c in corners])

    def scale(self, z):
        """Pixels per metre at depth z."""
        return self.focal / z


def sky(layer, stops, top=0, bottom=H):
    layer.fill(None, p.vertical(stops, top, bottom), box=(0, top, W, bottom))


def clouds(layer, seed, top, bottom, lit, shade, density=0.55, stretch=5.0, scale=260, alpha=0.9):
    """Flat bands of cloud between `top` and `bottom`, lit from below (`lit`) and darker above
    (`shade`), thinning out towards both edges of the band."""
    def amount(X, Y):
        n = p.fbm(X / stretch, Y, scale / stretch, seed, octaves=5)
        edge = p.smoothstep(top, top + (bottom - top) * 0.3, Y) * (1 - p.smoothstep(bottom - (bottom - top) * 0.35, bottom, Y))
        return p.smoothstep(density, density + 0.18, n) * edge * alpha

    def color(X, Y):
        n = p.fbm(X / stretch, (Y + 9) * 1.0, scale / stretch, seed, octaves=5)
        below = p.value_noise(X / stretch, Y + 14, scale / stretch * 0.7, seed + 5)
        t = np.clip((n - below) * 3 + 0.5, 0, 1)[..., None]
        return np.asarray(lit, np.float32) * (1 - t) + np.asarray(shade, np.float32) * t

    layer.fill(None, color, box=(0, top, W, bottom), alpha=amount)


def skyline(layer, seed, base, heights, widths, color, windows=None, box_top=0):
    """Flat-topped buildings standing on y = `base`, `heights` and `widths` (min, max) in pixels;
    `windows`: (colour, chance) of a small lit window."""
    rng = np.random.default_rng(seed)
    x = -rng.uniform(0, widths[1])
    while x < W:
        w = rng.uniform(*widths)
        h = rng.uniform(*heights)
        top = base - h
        layer.fill(p.box(x, top, x + w, base + 2), color, box=(x - 1, top - 1, x + w + 1, base + 3))
        if rng.uniform() < 0.35:  # a roof block or an antenna
            bw = w * rng.uniform(0.2, 0.5)
            bx = x + rng.uniform(0, w - bw)
            layer.fill(p.box(bx, top - h * 0.12, bx + bw, top + 1), color, box=(bx - 1, top - h * 0.12 - 1, bx + bw + 1, top + 2))
        if windows is not None:
            _windows(layer, rng, x, top, w, base, *windows)
        x += w + rng.uniform(-2, 6)
    return layer


def _windows(layer, rng, x, top, w, base, color, chance):
    size = max(2.0, min(w / 8, 5.0))
    step_x, step_y = size * 2.4, size * 2.6
    cols, rows = int((w - size) // step_x), int((base - top - size * 2) // step_y)
    for r in range(rows):
        for c in range(cols):
            if rng.uniform() < chance:
                wx, wy = x + size + c * step_x, top + size * 1.5 + r * step_y
                tint = p.mix(color, (1.0, 1.0, 1.0, color[3]), rng.uniform(0, 0.4))
                layer.fill(p.box(wx, wy, wx + size, wy + size * 1.3), tint, box=(wx - 1, wy - 1, wx + size + 1, wy + size * 1.3 + 1))


def lamp(layer, x, y, radius, color, core=4.0, strength=0.9, squash=1.0):
    """A light: a bright core and a wide soft glow that brightens what is behind it."""
    layer.add_light(None, color, box=(x - radius, y - radius * squash, x + radius, y + radius * squash),
                    strength=lambda X, Y: strength * p.glow(x, y, radius, 2.2, squash)(X, Y))
    layer.fill(p.circle(x, y, core), p.mix(color, (1, 1, 1, 1), 0.7), box=(x - core - 2, y - core - 2, x + core + 2, y + core + 2))


def stars(layer, seed, count, top, bottom, brightness=1.0, left=0, right=W):
    rng = np.random.default_rng(seed)
    for _ in range(count):
        x, y = rng.uniform(left, right), top + (bottom - top) * rng.uniform() ** 1.4
        size = rng.uniform(0.4, 1.0) ** 3 * 2.2 + 0.35
        hue = [(1.0, 0.95, 0.85, 1.0), (0.85, 0.9, 1.0, 1.0), (1.0, 1.0, 1.0, 1.0)][rng.integers(3)]
        a = brightness * rng.uniform(0.35, 1.0)
        layer.fill(p.circle(x, y, size * 0.6), hue, box=(x - 4, y - 4, x + 5, y + 5), alpha=a)
        if size > 1.6:
            layer.add_light(None, hue, box=(x - 12, y - 12, x + 12, y + 12),
                            strength=lambda X, Y, x=x, y=y: 0.5 * a * p.glow(x, y, 11, 3)(X, Y))


def vignette(layer, strength=0.35, color=(0.02, 0.01, 0.05, 1.0)):
    """Darkens the corners a little, which draws the eye to the middle."""
    def amount(X, Y):
        d = np.hypot((X - W / 2) / (W * 0.62), (Y - H * 0.45) / (H * 0.72))
        return strength * p.smoothstep(0.55, 1.15, d)
    layer.fill(None, color, alpha=amount)


def finish(layer, seed, grain=0.0, vignette_strength=0.3):
    vignette(layer, vignette_strength)
    if grain > 0:
        p.grain(layer, grain, seed)
    return layer


# --- cherry trees -------------------------------------------------------------------------------

def branches(rng, x, y, angle, length, width, depth, limbs, clumps):
    """A tree's limbs as (points, half-widths) strokes, each splitting into thinner ones; along
    the upper limbs `clumps` gathers (x, y, radius) places for blossom."""
    ex, ey = x + np.cos(angle) * length, y - np.sin(angle) * length
    bend = rng.uniform(-0.2, 0.2) * length
    mid = ((x + ex) / 2 + np.sin(angle) * bend, (y + ey) / 2 + np.cos(angle) * bend)
    pts = p.bezier((x, y), mid, (ex, ey), steps=10)
    limbs.append((pts, p.tapered(pts, width, width * 0.8, width * 0.6)))
    if depth <= 1:
        for t in (0.5, 1.0):
            q = pts[int(t * (len(pts) - 1))]
            clumps.append((q[0], q[1], length * rng.uniform(0.45, 0.65)))
    if depth == 0:
        return
    for k in range(int(rng.integers(2, 4))):
        spread = rng.uniform(0.3, 0.75) * (1 if k % 2 == 0 else -1)
        upward = 0.12 * np.sign(np.pi / 2 - (angle + spread))  # limbs turn a little towards the sky
        branches(rng, ex, ey, angle + spread + upward, length * rng.uniform(0.62, 0.8), width * 0.58, depth - 1, limbs, clumps)


def _clumps_distance(clumps, seed, dx=0.0, dy=0.0, shrink=1.0):
    def d(X, Y):
        best = np.full(X.shape, np.inf, np.float32)
        for cx, cy, r in clumps:
            best = np.minimum(best, np.hypot(X - cx - dx * r, Y - cy - dy * r) - r * shrink)
        return best + (p.fbm(X, Y, 22, seed, 3) - 0.5) * 18
    return d


def cherry_tree(layer, seed, x, y, height, bark, colors, lean=0.0, depth=4):
    """A cherry tree in bloom standing at (x, y): a dark trunk and limbs under a canopy of pink
    clumps, shaded below and right, lit above and left, dotted with single flowers.
    `colors`: the canopy's shade, middle and light."""
    rng = np.random.default_rng(seed)
    limbs, clumps = [], []
    branches(rng, x, y, np.pi / 2 + lean, height * 0.34, height * 0.04, depth, limbs, clumps)
    for pts, widths in limbs:
        _limb(layer, pts, widths, bark)
    xs = [c[0] for c in clumps]
    ys = [c[1] for c in clumps]
    reach = max(c[2] for c in clumps) * 1.6 + 12
    box = (min(xs) - reach, min(ys) - reach, max(xs) + reach, max(ys) + reach)
    shade, middle, light = colors
    layer.fill(_clumps_distance(clumps, seed, 0.12, 0.22), shade, box=box)
    layer.fill(_clumps_distance(clumps, seed + 1), middle, box=box)
    layer.fill(_clumps_distance(clumps, seed + 2, -0.2, -0.3, 0.5), light, box=box, alpha=0.85)
    flowers = _clumps_distance(clumps, seed + 1)
    layer.fill(lambda X, Y: np.maximum(flowers(X, Y), 0.9 - 2.4 * (p.hash01(np.floor(X / 3).astype(np.int64), np.floor(Y / 3).astype(np.int64), seed) - 0.6)),
               p.mix(light, (1, 1, 1, 1), 0.5), box=box, alpha=0.55)
    return clumps


def _limb(layer, pts, widths, bark):
    xs, ys = [q[0] for q in pts], [q[1] for q in pts]
    pad = max(widths) + 2
    layer.fill(p.stroke(pts, widths), bark, box=(min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad))


def petals(layer, seed, count, box, color, size=(2.5, 5.0), alpha=(0.6, 1.0)):
    """Loose petals: small tilted ellipses scattered in `box`."""
    rng = np.random.default_rng(seed)
    x0, y0, x1, y1 = box
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(*size)
        angle = rng.uniform(0, np.pi)
        tint = p.mix(color, (1, 1, 1, 1), rng.uniform(0, 0.35))
        layer.fill(p.ellipse(x, y, r, r * 0.55, angle), tint, box=(x - r - 2, y - r - 2, x + r + 2, y + r + 2),
                   alpha=rng.uniform(*alpha))
