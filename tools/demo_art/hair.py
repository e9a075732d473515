"""The four hairstyles, each as a back part (drawn behind the body) and a front part (bangs and
side locks over the face), with the shine band and strand lines that make hair read as hair.
Shapes are outlines in head radii: a crown arc over the skull and an edge of strand tips."""
import numpy as np

from . import paint as p
from .figure_parts import inked, cel_shade, curve, pts


def crown(fig, radius, start, end, spikes=(), steps=48, centre_v=0.0):
    """Points over the top of the head from angle `start` to `end` (radians, 0 to the right,
    counter-clockwise), pushed out at `spikes`: (angle, height, width) tufts."""
    out = []
    for t in np.linspace(start, end, steps):
        r = radius
        for angle, height, width in spikes:
            r += height * max(0.0, 1 - abs(t - angle) / width)
        out.append((r * np.cos(t), centre_v - r * np.sin(t)))
    return out


def strand_edge(tips, notch_lift):
    """The lower edge of bangs from right to left: a curved strand ending in each tip (u, v),
    with notches `notch_lift` radii higher between neighbours."""
    out = []
    for (u0, v0), (u1, v1) in zip(tips, tips[1:]):
        un, vn = (u0 + u1) / 2, min(v0, v1) - notch_lift
        out += p.bezier((u0, v0), (u0 + (un - u0) * 0.3, v0 - notch_lift * 0.7), (un, vn), steps=6)
        out += p.bezier((un, vn), (u1 - (u1 - un) * 0.3, v1 - notch_lift * 0.7), (u1, v1), steps=6)
    return out


def lock(fig, top, bottom, width, sway=0.0):
    """A single lock of hair hanging from `top` to a pointed `bottom`, `width` radii wide."""
    (ut, vt), (ub, vb) = top, bottom
    mid = ((ut + ub) / 2 + sway, (vt + vb) / 2)
    left = p.bezier((ut - width / 2, vt), (mid[0] - width * 0.55, mid[1]), (ub, vb), steps=12)
    right = p.bezier((ub, vb), (mid[0] + width * 0.55, mid[1]), (ut + width / 2, vt), steps=12)
    return left + right[1:]


def shine(layer, fig, hair_shape, color, v=-0.56, thickness=0.07, teeth=7):
    """The band of light across the crown, its lower edge saw-toothed into glints that point
    down the strands."""
    ring = p.ellipse(*fig.at(0, v + 0.98), 1.02 * fig.r, 0.98 * fig.r)
    lowest = fig.at(0, v + 0.38)[1]

    def band(X, Y):
        d = ring(X, Y)
        u = (X - fig.cx) / fig.r * teeth / 2
        wave = 0.25 + 0.75 * (1 - np.abs(2 * (u - np.floor(u)) - 1))
        return np.maximum(np.maximum(d, -(d + thickness * fig.r * 2 * wave)), Y - lowest)
    box = (fig.cx - 1.3 * fig.r, fig.cy - 1.4 * fig.r, fig.cx + 1.3 * fig.r, fig.cy + 0.4 * fig.r)
    layer.fill(p.intersect(band, hair_shape), color, box=box, alpha=0.8)


def strands(layer, fig, lines, color, width=0.6, alpha=0.55):
    for line in lines:
        c = curve(fig, *line, steps=12)
        xs, ys = [q[0] for q in c], [q[1] for q in c]
        layer.fill(p.stroke(c, p.tapered(c, 0.15, width, 0.1)), color, box=(min(xs) - 3, min(ys) - 3, max(xs) + 3, max(ys) + 3), alpha=alpha)


def _draw(layer, fig, outline, shade=(0.16, 0.1)):
    """A hair shape from its outline in head radii: inked, then shaded away from the light.
    Returns the shape, for the shine to stay inside it."""
    h = fig.hair
    points = pts(fig, outline)
    shape = p.polygon(points)
    xs, ys = [q[0] for q in points], [q[1] for q in points]
    box = (min(xs) - 4, min(ys) - 4, max(xs) + 4, max(ys) + 4)
    inked(layer, shape, h["base"], h["ink"], box=box)
    cel_shade(layer, shape, h["shade"], -shade[0] * fig.r, -shade[1] * fig.r, box=box, alpha=0.9)
    return shape


# --- Mio: long and straight -----------------------------------------------------------------------

def mio_back(layer, fig):
    top = crown(fig, 1.1, -0.25, np.pi + 0.25)
    side = [(-1.12, 0.6), (-1.4, 1.7), (-1.8, 2.6), (-1.9, 4.0)]
    tips = [(-1.95, 5.0), (-1.7, 5.5), (-1.45, 5.1), (-1.2, 5.6), (-0.9, 5.0), (0.9, 5.0), (1.2, 5.6), (1.45, 5.1), (1.7, 5.5),
            (1.95, 5.0)]
    outline = top + side + tips + [(1.9, 4.0), (1.8, 2.6), (1.4, 1.7), (1.12, 0.6)]
    _draw(layer, fig, outline)
    strands(layer, fig, [((-1.2, 1.2), (-1.75, 2.8), (-1.8, 4.8)), ((1.2, 1.2), (1.75, 2.8), (1.8, 4.8)),
                         ((-1.3, 2.0), (-1.6, 3.4), (-1.5, 5.2)), ((1.3, 2.0), (1.6, 3.4), (1.5, 5.2))], fig.hair["light"], alpha=0.35)


def mio_front(layer, fig):
    top = crown(fig, 1.08, -0.12, np.pi + 0.12)
    tips = [(0.98, 0.5), (0.76, 0.02), (0.5, -0.08), (0.27, 0.0), (0.06, -0.14), (-0.12, 0.02), (-0.36, -0.1), (-0.6, -0.02), (-0.8, -0.06), (-0.98, 0.5)]
    edge = strand_edge(tips, 0.15)
    for outline in (lock(fig, (-0.88, 0.1), (-0.86, 2.7), 0.34, -0.06), lock(fig, (0.88, 0.1), (0.86, 2.7), 0.34, 0.06)):
        _draw(layer, fig, outline)
    bangs = _draw(layer, fig, [(1.06, 0.2)] + edge + [(-1.06, 0.2)] + top[::-1])
    shine(layer, fig, bangs, fig.hair["light"])
    strands(layer, fig, [((-0.3, -0.9), (-0.35, -0.3), (-0.46, 0.12)), ((0.2, -0.95), (0.24, -0.3), (0.22, 0.05)),
                         ((0.6, -0.7), (0.7, -0.2), (0.74, 0.1)), ((-0.85, 0.5), (-0.9, 1.4), (-0.86, 2.5)),
                         ((0.85, 0.5), (0.9, 1.4), (0.86, 2.5))], fig.hair["shade"])


# --- Ren: short, a little tousled ------------------------------------------------------------------

def ren_back(layer, fig):
    top = crown(fig, 1.1, -0.3, np.pi + 0.3, spikes=[(1.2, 0.12, 0.3), (1.9, 0.1, 0.3)])
    outline = top + [(-1.05, 0.5), (-0.9, 0.95), (-0.5, 1.0), (0.5, 1.0), (0.9, 0.95), (1.05, 0.5)]
    _draw(layer, fig, outline)


def ren_front(layer, fig):
    spikes = [(0.5, 0.14, 0.25), (1.1, 0.2, 0.3), (1.7, 0.16, 0.28), (2.4, 0.12, 0.25)]
    top = crown(fig, 1.1, -0.1, np.pi + 0.1, spikes=spikes)
    tips = [(1.02, 0.42), (0.78, -0.08), (0.52, 0.02), (0.26, -0.12), (0.04, 0.04), (-0.22, -0.1), (-0.5, 0.04), (-0.78, -0.08), (-1.02, 0.42)]
    edge = strand_edge(tips, 0.2)
    bangs = _draw(layer, fig, [(1.08, 0.2)] + edge + [(-1.08, 0.2)] + top[::-1])
    shine(layer, fig, bangs, fig.hair["light"], v=-0.62, thickness=0.06, teeth=9)
    strands(layer, fig, [((-0.2, -0.95), (-0.3, -0.4), (-0.22, 0.0)), ((0.3, -0.9), (0.45, -0.4), (0.52, 0.12)),
                         ((-0.6, -0.7), (-0.7, -0.2), (-0.78, 0.0))], fig.hair["shade"])


# --- Akari: a rounded bob with a clip ---------------------------------------------------------------

def akari_back(layer, fig):
    top = crown(fig, 1.14, -0.35, np.pi + 0.35)
    outline = top + [(-1.2, 0.5), (-1.28, 0.95), (-1.12, 1.2), (-0.7, 1.05), (0.7, 1.05), (1.12, 1.2), (1.28, 0.95), (1.2, 0.5)]
    _draw(layer, fig, outline)


def akari_front(layer, fig):
    top = crown(fig, 1.12, -0.15, np.pi + 0.15)
    tips = [(1.0, 0.45), (0.76, -0.04), (0.48, -0.1), (0.2, -0.02), (-0.08, -0.14), (-0.36, -0.04), (-0.62, -0.1), (-1.0, 0.45)]
    edge = strand_edge(tips, 0.13)
    sides = []
    for side in (-1, 1):  # the bob's front, curling in under the cheeks
        outline = [(side * 0.86, -0.1), (side * 1.14, 0.4), (side * 1.16, 0.86), (side * 0.98, 1.12), (side * 0.8, 1.0),
                   (side * 0.86, 0.7), (side * 0.8, 0.3)]
        sides.append(outline)
    for outline in sides:
        _draw(layer, fig, outline)
    bangs = _draw(layer, fig, [(1.1, 0.2)] + edge + [(-1.1, 0.2)] + top[::-1])
    shine(layer, fig, bangs, fig.hair["light"], v=-0.6, teeth=8)
    strands(layer, fig, [((-0.4, -0.9), (-0.42, -0.3), (-0.36, 0.0)), ((0.3, -0.95), (0.42, -0.4), (0.48, 0.1)),
                         ((-1.0, 0.3), (-1.08, 0.7), (-0.96, 1.05)), ((1.0, 0.3), (1.08, 0.7), (0.96, 1.05))], fig.hair["shade"])


def akari_clip(layer, fig, color, ink):
    """Two crossed bars on her left, over the bangs."""
    box = (fig.cx - 1.2 * fig.r, fig.cy - 0.8 * fig.r, fig.cx, fig.cy + 0.2 * fig.r)
    for a, b in (((-0.78, -0.42), (-0.46, -0.2)), ((-0.78, -0.24), (-0.48, -0.4))):
        bar = p.stroke(pts(fig, [a, b]), 0.07 * fig.r)
        inked(layer, bar, color, ink, box=box)


# --- Sota: messy, spiky, long at the front ----------------------------------------------------------

def sota_back(layer, fig):
    spikes = [(0.1, 0.14, 0.2), (0.9, 0.2, 0.22), (1.7, 0.22, 0.22), (2.5, 0.18, 0.2), (3.2, 0.12, 0.2)]
    top = crown(fig, 1.12, -0.4, np.pi + 0.4, spikes=spikes)
    outline = top + [(-1.15, 0.6), (-1.05, 1.05), (-0.7, 0.9), (-0.4, 1.1), (0.4, 1.1), (0.7, 0.9), (1.05, 1.05), (1.15, 0.6)]
    _draw(layer, fig, outline)


def sota_front(layer, fig):
    spikes = [(0.35, 0.16, 0.2), (0.95, 0.26, 0.22), (1.55, 0.3, 0.22), (2.15, 0.24, 0.2), (2.75, 0.16, 0.2)]
    top = crown(fig, 1.12, -0.15, np.pi + 0.15, spikes=spikes)
    tips = [(1.06, 0.56), (0.84, 0.0), (0.6, 0.1), (0.36, -0.08), (0.12, 0.12), (-0.12, -0.06), (-0.36, 0.1), (-0.6, -0.08),
            (-0.84, 0.06), (-1.06, 0.56)]
    edge = strand_edge(tips, 0.18)
    bangs = _draw(layer, fig, [(1.12, 0.2)] + edge + [(-1.12, 0.2)] + top[::-1])
    shine(layer, fig, bangs, fig.hair["light"], v=-0.66, thickness=0.05, teeth=10)
    strands(layer, fig, [((-0.1, -1.0), (-0.15, -0.4), (-0.12, 0.02)), ((0.4, -0.95), (0.38, -0.3), (0.36, 0.06)),
                         ((-0.55, -0.8), (-0.6, -0.3), (-0.6, 0.04)), ((0.75, -0.6), (0.82, -0.2), (0.84, 0.1))],
            fig.hair["light"], alpha=0.3)


STYLES = {"mio": (mio_back, mio_front), "ren": (ren_back, ren_front), "akari": (akari_back, akari_front),
          "sota": (sota_back, sota_front)}
