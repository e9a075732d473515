"""Animated pictures: the sparkle (a strip of four frames and the same frames as a frame folder)
and the strip of falling petals that scrolls across the stage for good."""
import numpy as np

from . import paint as p

SPARKLE_FRAMES, SPARKLE_SIZE = 4, 96
GOLD = p.rgb("FFE28A")


def _sparkle(layer, left, frame):
    """One frame of a four-pointed star that grows and fades, drawn at column `left`."""
    t = (frame + 1) / SPARKLE_FRAMES
    reach, alpha = SPARKLE_SIZE * (0.2 + 0.25 * t), 1.0 - 0.6 * t * t
    cx, cy = left + SPARKLE_SIZE / 2, SPARKLE_SIZE / 2
    # A star: the sum of the square roots of the distances along both axes stays under the reach.
    star = lambda X, Y: (np.sqrt(np.abs(X - cx)) + np.sqrt(np.abs(Y - cy)) - np.sqrt(reach)) * 4
    layer.fill(star, GOLD, box=(left, 0, left + SPARKLE_SIZE, SPARKLE_SIZE), alpha=alpha)


def sparkle_strip():
    """The sparkle's frames side by side in one picture."""
    layer = p.Layer(SPARKLE_FRAMES * SPARKLE_SIZE, SPARKLE_SIZE)
    for frame in range(SPARKLE_FRAMES):
        _sparkle(layer, frame * SPARKLE_SIZE, frame)
    return layer


def sparkle_frame(frame):
    """One frame of the sparkle as a picture of its own (the frames of a frame folder)."""
    layer = p.Layer(SPARKLE_SIZE, SPARKLE_SIZE)
    _sparkle(layer, 0, frame)
    return layer


# --- petals ------------------------------------------------------------------------------------------

STAGE_W, STAGE_H = 1280, 720
PETAL_PERIOD = 1600  # the pattern repeats every this many pixels, wider than the stage


def petals_strip(count=120):
    """Falling cherry petals on a transparent strip PETAL_PERIOD + 1280 wide: its last 1280 columns
    repeat its first 1280, so a sprite scrolling by the period wraps without a seam. Near petals
    are bigger and softer, far ones small and pale."""
    period = p.Layer(PETAL_PERIOD, STAGE_H)
    rng = np.random.default_rng(601)
    for _ in range(count):
        x, y = rng.uniform(0, PETAL_PERIOD), rng.uniform(-10, STAGE_H + 10)
        depth = rng.uniform() ** 1.5
        size = 3 + 9 * depth
        angle, turn = rng.uniform(0, np.pi), rng.uniform(0.35, 0.8)
        tint = p.mix(p.rgb("F7B2C8"), p.rgb("FFE8EE"), rng.uniform(0, 0.6))
        alpha = 0.55 + 0.4 * depth
        for copy in (x - PETAL_PERIOD, x, x + PETAL_PERIOD):  # petals crossing the seam show on both sides
            _petal(period, copy, y, size, angle, turn, tint, alpha)
    strip = p.Layer(PETAL_PERIOD + STAGE_W, STAGE_H)
    strip.px[:, :PETAL_PERIOD] = period.px
    strip.px[:, PETAL_PERIOD:] = period.px[:, :STAGE_W]
    return strip


def _petal(layer, x, y, size, angle, turn, tint, alpha):
    """A petal seen tumbling: an ellipse squashed by how far it is turned, notched at its tip."""
    body = p.ellipse(x, y, size, size * turn, angle)
    tip = p.circle(x + np.cos(angle) * size * 1.05, y + np.sin(angle) * size * 1.05, size * 0.28)
    box = (x - size - 2, y - size - 2, x + size + 2, y + size + 2)
    layer.fill(p.subtract(body, tip), tint, box=box, alpha=alpha)
    layer.fill(p.ellipse(x - np.cos(angle) * size * 0.3, y - np.sin(angle) * size * 0.3, size * 0.45, size * turn * 0.35, angle),
               p.rgb("FFF4F6"), box=box, alpha=alpha * 0.5)
