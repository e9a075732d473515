"""The expression and mouth layers: eyes (white, iris, pupil, highlights and lashes), brows and
blush for each of the five expressions, glasses for the one who wears them, and the three
mouths. Nothing here paints skin, so a layer only covers what changes."""

from . import paint as p
from .figure_parts import curve, inked, pts

# Per expression: eye opening (times the normal height), iris size, how far the look drops, brow
# raise at the inner and outer end (head radii, up is negative), and the blush's strength.
LOOKS = {
    "normal":    dict(open=1.0, iris=1.0, look=0.0, brow_in=0.0, brow_out=0.0, blush=0.25, lid="level"),
    "smile":     dict(open=0.0, iris=1.0, look=0.0, brow_in=-0.04, brow_out=-0.02, blush=0.6, lid="closed"),
    "surprised": dict(open=1.22, iris=0.78, look=0.0, brow_in=-0.14, brow_out=-0.12, blush=0.15, lid="level"),
    "sad":       dict(open=0.78, iris=0.95, look=0.05, brow_in=-0.16, brow_out=0.05, blush=0.1, lid="droop"),
    "angry":     dict(open=0.8, iris=0.85, look=0.0, brow_in=0.07, brow_out=-0.08, blush=0.3, lid="frown"),
}


def eye_geometry(fig, side):
    """Centre (u, v) and half width / height of one eye, in head radii."""
    half_w, half_h = (0.215, 0.235) if fig.girl else (0.2, 0.165)
    return side * 0.4, 0.3, half_w, half_h


def _lids(fig, side, look):
    """Upper and lower lid lines of one eye, inner corner first, in head radii."""
    u, v, hw, hh = eye_geometry(fig, side)
    h = hh * look["open"]
    inner, outer = u - side * hw, u + side * hw
    tilt = {"level": (0.0, 0.0), "droop": (-0.02, 0.06), "frown": (0.07, -0.02)}[look["lid"]]
    upper = p.bezier((inner, v + 0.02 + tilt[0]), (inner + side * hw * 0.3, v - h * 1.25 + tilt[0]),
                     (outer - side * hw * 0.15, v - h * 1.2 + tilt[1]), (outer + side * 0.02, v + 0.01 + tilt[1] * 0.5), steps=16)
    lower = p.bezier((outer, v + 0.03), (outer - side * hw * 0.3, v + h * 0.95), (inner + side * hw * 0.3, v + h * 0.95), (inner, v + 0.02),
                     steps=14)
    return upper, lower


def draw_eye(layer, fig, side, look):
    u, v, hw, hh = eye_geometry(fig, side)
    box = (fig.at(u - 0.4, 0)[0], fig.at(0, v - 0.5)[1], fig.at(u + 0.4, 0)[0], fig.at(0, v + 0.4)[1])
    ink = fig.eyes["ink"]
    if look["lid"] == "closed":
        _closed_eye(layer, fig, side, box)
        return
    upper, lower = _lids(fig, side, look)
    white = p.polygon(pts(fig, upper + lower[1:-1]))
    layer.fill(white, p.rgb("FBFCFF"), box=box)
    # The iris, clipped by the lids, darker at the top, with its pupil and a ring.
    ix, iy = fig.at(u + side * 0.01, v + 0.03 + look["look"])
    rx, ry = hw * 0.7 * look["iris"] * fig.r, hh * (1.0 if fig.girl else 1.15) * look["iris"] * fig.r
    iris = p.ellipse(ix, iy, rx, ry)
    top = fig.at(0, v - hh)[1]
    layer.fill(p.intersect(iris, white), lambda X, Y: p.ramp([(0, fig.eyes["iris_top"]), (1, fig.eyes["iris_bottom"])],
                                                                (Y - top) / (2 * ry)), box=box)
    layer.fill(p.intersect(p.band(iris, 1.1), white), fig.eyes["iris_top"], box=box, alpha=0.9)
    layer.fill(p.intersect(p.ellipse(ix, iy + ry * 0.05, rx * 0.42, ry * 0.45), white), p.mix(fig.eyes["iris_top"], ink, 0.6), box=box)
    layer.fill(p.intersect(p.ellipse(ix, iy + ry * 0.55, rx * 0.6, ry * 0.3), white), p.mix(fig.eyes["iris_bottom"], p.rgb("FFFFFF"), 0.35),
               box=box, alpha=0.6)
    # The lid's shadow on the eye, then two highlights.
    layer.fill(p.intersect(white, p.shifted(p.subtract(p.grow(white, 20), white), 0, 0.07 * fig.r)), p.rgb("9AA4C8"), box=box, alpha=0.45)
    layer.fill(p.ellipse(ix - rx * 0.32 * side, iy - ry * 0.38, rx * 0.3, ry * 0.24), p.rgb("FFFFFF"), box=box)
    layer.fill(p.circle(ix + rx * 0.35 * side, iy + ry * 0.38, rx * 0.12), p.rgb("FFFFFF"), box=box, alpha=0.9)
    # Lashes: a heavy upper line thickening outwards, a light lower one.
    heavy = 1.9 if fig.girl else 1.35
    widths = [0.5 + (heavy - 0.5) * (i / (len(upper) - 1)) ** 0.8 for i in range(len(upper))]
    widths[-1] *= 0.6
    layer.fill(p.stroke(pts(fig, upper), widths), ink, box=box)
    if fig.girl:  # a flick at the outer corner
        end = upper[-1]
        flick = [end, (end[0] + side * 0.07, end[1] - 0.05)]
        layer.fill(p.stroke(pts(fig, flick), [1.2, 0.2]), ink, box=box)
    layer.fill(p.stroke(pts(fig, lower[1:-1]), p.tapered(lower[1:-1], 0.2, 0.6, 0.2)), ink, box=box, alpha=0.55)
    if look["lid"] == "droop":  # a wet shine along the lower lid
        layer.fill(p.stroke(pts(fig, lower[3:-3]), 0.9), p.rgb("E8F4FF"), box=box, alpha=0.8)


def _closed_eye(layer, fig, side, box):
    """A happy closed eye: an arch with a lash at its outer end."""
    u, v, hw, hh = eye_geometry(fig, side)
    arch = p.bezier((u - side * hw, v + 0.05), (u - side * hw * 0.3, v - 0.12), (u + side * hw * 0.3, v - 0.12), (u + side * hw, v + 0.05), steps=14)
    layer.fill(p.stroke(pts(fig, arch), p.tapered(arch, 0.5, 1.7, 1.0)), fig.eyes["ink"], box=box)


def draw_brow(layer, fig, side, look):
    u, v, hw, _ = eye_geometry(fig, side)
    top = v - (0.36 if fig.girl else 0.3)
    inner = (u - side * hw * 0.9, top + look["brow_in"])
    outer = (u + side * hw * 1.25, top + 0.02 + look["brow_out"])
    middle = ((inner[0] + outer[0]) / 2, min(inner[1], outer[1]) - 0.05)
    line = p.bezier(inner, middle, outer, steps=12)
    thick = 1.1 if fig.girl else 1.6
    box = (fig.at(u - 0.45, 0)[0], fig.at(0, top - 0.4)[1], fig.at(u + 0.45, 0)[0], fig.at(0, top + 0.3)[1])
    layer.fill(p.stroke(pts(fig, line), p.tapered(line, thick, thick * 0.9, 0.3)), p.mix(fig.hair["shade"], fig.eyes["ink"], 0.3),
               box=box, alpha=0.9)


def draw_blush(layer, fig, strength):
    for side in (-1, 1):
        cx, cy = fig.at(side * 0.5, 0.6)
        rx, ry = 0.2 * fig.r, 0.09 * fig.r
        box = (cx - rx * 1.5, cy - ry * 3, cx + rx * 1.5, cy + ry * 3)
        layer.fill(None, fig.skin["blush"], box=box, alpha=lambda X, Y, cx=cx, cy=cy: strength * 0.7 * p.glow(cx, cy, rx, 1.2, ry / rx)(X, Y))
        if strength >= 0.5:  # the drawn lines of a deep blush
            for k in (-1, 0, 1):
                a, b = (cx + k * rx * 0.45 + 2, cy - ry * 0.7), (cx + k * rx * 0.45 - 2, cy + ry * 0.7)
                layer.fill(p.stroke([a, b], 0.5), p.mix(fig.skin["blush"], fig.skin["ink"], 0.4), box=box, alpha=0.7)


def draw_glasses(layer, fig):
    frame = fig.clothes["frame"]
    box = (fig.cx - 1.3 * fig.r, fig.cy - 0.2 * fig.r, fig.cx + 1.3 * fig.r, fig.cy + 0.8 * fig.r)
    for side in (-1, 1):
        u, v, hw, hh = eye_geometry(fig, side)
        cx, cy = fig.at(u, v + 0.02)
        lens = p.box(cx - hw * 1.45 * fig.r, cy - hh * 1.7 * fig.r, cx + hw * 1.45 * fig.r, cy + hh * 1.7 * fig.r, 0.09 * fig.r)
        layer.fill(lens, p.rgb("DDEBFF"), box=box, alpha=0.14)
        for k, width in ((0, 3.0), (1, 1.6)):  # glare across the lens
            ga = (cx - hw * fig.r * (0.9 - 0.5 * k), cy - hh * fig.r * 1.4)
            gb = (cx - hw * fig.r * (0.2 - 0.5 * k), cy + hh * fig.r * 0.2)
            layer.fill(p.intersect(p.stroke([ga, gb], width), lens), p.rgb("FFFFFF"), box=box, alpha=0.35)
        layer.fill(p.band(lens, 1.6), frame, box=box)
        arm = [fig.at(u + side * hw * 1.45, v - 0.05), fig.at(side * 0.92, v - 0.02)]
        layer.fill(p.stroke(arm, 1.1), frame, box=box)
    bridge = p.stroke(pts(fig, p.bezier((-0.4 + 0.19 * 1.45, 0.27), (0, 0.22), (0.4 - 0.19 * 1.45, 0.27), steps=8)), 1.0)
    layer.fill(bridge, frame, box=box)


def draw_face(layer, fig, expression):
    look = LOOKS[expression]
    draw_blush(layer, fig, look["blush"])
    for side in (-1, 1):
        draw_eye(layer, fig, side, look)
        draw_brow(layer, fig, side, look)
    if fig.name == "sota":
        draw_glasses(layer, fig)
    if expression == "angry":  # a crease between the brows
        for side in (-1, 1):
            a, b = fig.at(side * 0.1, -0.02), fig.at(side * 0.06, 0.08)
            layer.fill(p.stroke([a, b], 0.6), fig.skin["ink"], box=(a[0] - 5, a[1] - 5, b[0] + 5, b[1] + 5), alpha=0.6)


def draw_mouth(layer, fig, kind):
    lip = p.mix(fig.skin["ink"], p.rgb("8A3A40"), 0.5)
    box = (fig.cx - 0.5 * fig.r, fig.cy + 0.55 * fig.r, fig.cx + 0.5 * fig.r, fig.cy + 1.1 * fig.r)
    scale = 1.0 if fig.girl else 0.9
    if kind == "closed":
        line = curve(fig, (-0.09 * scale, 0.82), (0.0, 0.845), (0.09 * scale, 0.82), steps=10)
        layer.fill(p.stroke(line, p.tapered(line, 0.35, 0.8, 0.35)), lip, box=box)
    elif kind == "smile":
        line = curve(fig, (-0.16 * scale, 0.78), (-0.05, 0.88), (0.05, 0.88), (0.16 * scale, 0.78), steps=14)
        layer.fill(p.stroke(line, p.tapered(line, 0.4, 0.95, 0.4)), lip, box=box)
    else:  # open: a rounded mouth with the tongue showing
        outline = curve(fig, (-0.12 * scale, 0.8), (-0.1, 0.96), (0.1, 0.96), (0.12 * scale, 0.8), steps=14) + \
            curve(fig, (0.12 * scale, 0.8), (0.0, 0.77), (-0.12 * scale, 0.8), steps=8)[1:-1]
        mouth = p.polygon(outline)
        inked(layer, mouth, p.rgb("8E2E3C"), lip, width=0.9, box=box)
        tongue = p.intersect(mouth, p.ellipse(*fig.at(0.01, 0.97), 0.1 * fig.r, 0.07 * fig.r))
        layer.fill(tongue, p.rgb("E8808A"), box=box)
        layer.fill(p.intersect(mouth, p.box(*fig.at(-0.2, 0.76), *fig.at(0.2, 0.815))), p.rgb("FFFFFF"), box=box, alpha=0.9)
