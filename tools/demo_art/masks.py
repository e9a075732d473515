"""Transition masks, 1280 x 720 greys: a mask's brighter pixels are revealed first, so each is a
map of when each part of the stage changes. Smooth gradients give soft edges; the values
spread over the whole 0..1 range so the wipe takes its whole time."""
import numpy as np

from . import paint as p
from .scenery import W, H


def _grid():
    ys, xs = np.mgrid[0:H, 0:W].astype(np.float32)
    return xs + 0.5, ys + 0.5


def _grey(value):
    v = np.clip(value, 0, 1)
    layer = p.Layer(W, H)
    layer.px[..., :3] = v[..., None]
    layer.px[..., 3] = 1.0
    return layer


def wipe_from_left():
    """White at the left edge, black at the right: the new picture opens from the left."""
    X, _ = _grid()
    return _grey(1 - (X - 0.5) / (W - 1))


def open_from_middle():
    """White in the middle, black in the corners: it opens outwards."""
    X, Y = _grid()
    far = np.hypot(W / 2, H / 2)
    return _grey(1 - p.smoothstep(0.0, 1.0, np.hypot(X - W / 2, Y - H / 2) / far))


def blinds(slats=10):
    """Horizontal slats that each open from their top edge down, all at once."""
    _, Y = _grid()
    height = H / slats
    return _grey(1 - ((Y - 0.5) % height) / (height - 1))


def radial():
    """A clock hand sweeping from twelve o'clock round clockwise."""
    X, Y = _grid()
    angle = np.arctan2(X - W / 2, -(Y - H / 2))  # 0 straight up, growing clockwise
    return _grey(1 - (angle % (2 * np.pi)) / (2 * np.pi))


def diagonal():
    """From the top left corner to the bottom right one."""
    X, Y = _grid()
    t = (X / W + Y / H) / 2
    return _grey(1 - (t - t.min()) / (t.max() - t.min()))


def noise():
    """A soft cloudy dissolve. The noise is flattened to even ranks, so as many pixels change
    in each moment of the wipe."""
    X, Y = _grid()
    n = p.fbm(X, Y, 180, 501, octaves=5)
    order = np.argsort(n, axis=None, kind="stable")
    ranks = np.empty(order.size, np.float32)
    ranks[order] = np.linspace(0, 1, order.size, dtype=np.float32)
    return _grey(ranks.reshape(H, W))
