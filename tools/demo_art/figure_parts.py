"""Drawing helpers and the parts every character shares: inked fills (a dark line round a
coloured shape, as in cel animation), cel shadows, and the head, ears and neck, measured in
head radii from the skull's centre so the same code draws each of the four."""
import numpy as np

from . import paint as p

INK = 1.3  # line width of the outlines, in canvas pixels
SS = 3     # characters are drawn three times finer and averaged, for clean curves


def inked(layer, shape, color, ink, width=INK, box=None):
    """`shape` filled with `color`, with an outline of `ink` round it."""
    layer.fill(p.grow(shape, width), ink, box=box)
    layer.fill(shape, color, box=box)


def cel_shade(layer, shape, color, dx, dy, box=None, alpha=1.0):
    """A hard-edged shadow inside `shape`: the part a copy moved by (dx, dy) does not cover."""
    layer.fill(p.subtract(shape, p.shifted(shape, dx, dy)), color, box=box, alpha=alpha)


def pts(fig, points):
    """Points in head radii turned into canvas pixels."""
    return [fig.at(u, v) for u, v in points]


def poly(fig, points):
    return p.polygon(pts(fig, points))


def curve(fig, *control, steps=16):
    return p.bezier(*pts(fig, control), steps=steps)


def mirror_points(points):
    """A left-side outline given top to bottom, closed with its mirror image on the right."""
    return points + [(-u, v) for u, v in reversed(points)]


# --- head -------------------------------------------------------------------------------------------

def face_outline(fig, jaw=1.0):
    """The face: a round skull narrowing to a soft chin; `jaw` widens it for the boys."""
    left_jaw = [fig.at(u, v) for u, v in p.bezier((-0.93 * jaw, 0.0), (-0.93 * jaw, 0.62), (-0.42 * jaw, 1.02), (0.0, 1.12), steps=18)]
    right_jaw = [(2 * fig.cx - x, y) for x, y in reversed(left_jaw)]
    top = [fig.at(0.93 * jaw * np.cos(t), -1.0 * np.sin(t)) for t in np.linspace(0, np.pi, 30)]
    return p.polygon(left_jaw + right_jaw[1:] + top[1:-1])


def draw_head(layer, fig, jaw=1.0):
    skin = fig.skin
    face = face_outline(fig, jaw)
    box = (fig.cx - 1.4 * fig.r, fig.cy - 1.2 * fig.r, fig.cx + 1.4 * fig.r, fig.cy + 1.3 * fig.r)
    for side in (-1, 1):  # ears, half hidden by the hair later
        ear = p.ellipse(*fig.at(side * 0.9 * jaw, 0.32), 0.15 * fig.r, 0.22 * fig.r)
        inked(layer, ear, skin["base"], skin["ink"], box=box)
        layer.fill(p.ellipse(*fig.at(side * 0.92 * jaw, 0.34), 0.06 * fig.r, 0.12 * fig.r), skin["shade"], box=box)
    inked(layer, face, skin["base"], skin["ink"], box=box)
    # Soft warmth on the cheeks and a cel shadow down the right of the jaw.
    cel_shade(layer, face, skin["shade"], -0.12 * fig.r, -0.02 * fig.r, box=box, alpha=0.8)
    for side in (-1, 1):
        cx, cy = fig.at(side * 0.5, 0.62)
        layer.fill(None, skin["blush"], box=(cx - 0.3 * fig.r, cy - 0.2 * fig.r, cx + 0.3 * fig.r, cy + 0.2 * fig.r),
                   alpha=lambda X, Y, cx=cx, cy=cy: 0.18 * p.glow(cx, cy, 0.28 * fig.r, 1.5, 0.6)(X, Y) * np.clip(0.5 - face(X, Y), 0, 1))
    nose = p.stroke(curve(fig, (0.02, 0.52), (0.06, 0.62), (0.0, 0.66), steps=8), 0.55)
    layer.fill(nose, skin["ink"], box=box, alpha=0.6)
    return face


def draw_neck(layer, fig, face, half_width=0.28, bottom=1.9):
    neck = poly(fig, [(-half_width, 0.7), (half_width, 0.7), (half_width * 1.08, bottom), (-half_width * 1.08, bottom)])
    box = (fig.cx - fig.r, fig.cy, fig.cx + fig.r, fig.cy + (bottom + 0.2) * fig.r)
    inked(layer, neck, fig.skin["base"], fig.skin["ink"], box=box)
    # The chin's shadow on the throat.
    layer.fill(p.intersect(neck, p.shifted(face, 0, 0.22 * fig.r)), fig.skin["shade"], box=box)
    return neck


def fold(layer, fig, points, color, width=0.9, alpha=0.7):
    """A crease line in cloth, tapering at both ends."""
    line = curve(fig, *points, steps=12)
    xs, ys = [q[0] for q in line], [q[1] for q in line]
    layer.fill(p.stroke(line, p.tapered(line, 0.2, width, 0.2)), color, box=(min(xs) - 4, min(ys) - 4, max(xs) + 4, max(ys) + 4), alpha=alpha)
