"""The four characters as three layers on one canvas each: the body (back hair, clothes, neck,
head and front hair), an expression (eyes, brows, blush) and a mouth. Clothes are drawn part by
part in head radii, back to front, each inked and cel-shaded from the upper left."""
from . import paint as p
from .cast import CAST
from .faces import draw_face, draw_mouth
from .figure_parts import SS, cel_shade, draw_head, draw_neck, face_outline, fold, inked, mirror_points, pts
from .hair import STYLES, akari_clip


def _whole(fig):
    return (0, 0, fig.width, fig.height)


def part(layer, fig, points, color, ink, shade=None, shift=(-0.16, -0.06), mirror=False):
    """A piece of clothing from an outline in head radii (mirrored when only its left half is
    given), inked and, with `shade`, cel-shaded on the side away from the light."""
    outline = pts(fig, mirror_points(points) if mirror else points)
    shape = p.polygon(outline)
    box = _around(outline)
    inked(layer, shape, color, ink, box=box)
    if shade is not None:
        cel_shade(layer, shape, shade, shift[0] * fig.r, shift[1] * fig.r, box=box, alpha=0.9)
    return shape


def _around(points, pad=4):
    xs, ys = [q[0] for q in points], [q[1] for q in points]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


def legs(layer, fig, top, spread=0.45, width=0.42, stockings=None):
    bottom = (fig.height - fig.cy) / fig.r + 0.2
    for side in (-1, 1):
        u = side * spread
        leg = [(u - width, top), (u + width, top), (u + width * 0.86, bottom), (u - width * 0.86, bottom)]
        part(layer, fig, leg, stockings or fig.skin["base"], stockings and p.mix(stockings, (0, 0, 0, 1), 0.5) or fig.skin["ink"],
             shade=fig.skin["shade"] if stockings is None else None, shift=(-0.12, 0))


# --- Mio ------------------------------------------------------------------------------------------

def mio_body(fig):
    layer = p.Layer(fig.width, fig.height, SS)
    c = fig.clothes
    back, front = STYLES["mio"]
    back(layer, fig)
    legs(layer, fig, 7.0)
    for side in (-1, 1):  # sleeves, the hands held behind her back
        arm = [(side * 1.18, 1.9), (side * 1.58, 2.3), (side * 1.7, 4.3), (side * 1.5, 5.7), (side * 1.12, 5.6), (side * 1.22, 4.3), (side * 1.08, 2.8)]
        part(layer, fig, arm, c["blazer"], c["ink"], c["blazer_shade"])
        fold(layer, fig, [(side * 1.55, 4.0), (side * 1.4, 4.4), (side * 1.3, 4.6)], c["blazer_shade"])
    skirt = [(-1.05, 4.9), (-1.75, 7.3), (-0.9, 7.45), (0.0, 7.4)]
    shape = part(layer, fig, skirt, c["skirt"], c["ink"], p.mix(c["skirt"], (0, 0, 0, 1), 0.3), mirror=True)
    for u in (-1.2, -0.65, -0.1, 0.45, 1.0):  # pleats and a line of plaid
        fold(layer, fig, [(u * 0.7, 5.1), (u * 0.95, 6.2), (u * 1.15, 7.35)], c["ink"], width=0.8, alpha=0.5)
    layer.fill(p.intersect(shape, p.box(0, fig.at(0, 6.7)[1], fig.width, fig.at(0, 6.78)[1])), c["ribbon"], box=_whole(fig), alpha=0.5)
    torso = [(-0.34, 1.5), (-1.2, 1.82), (-1.36, 2.3), (-1.2, 3.6), (-1.0, 4.6), (-1.12, 5.45), (0.0, 5.6)]
    part(layer, fig, torso, c["blazer"], c["ink"], c["blazer_shade"], mirror=True)
    shirt = [(-0.36, 1.52), (0.36, 1.52), (0.14, 3.5), (-0.14, 3.5)]
    part(layer, fig, shirt, c["shirt"], c["ink"], p.rgb("D8DCEA"))
    for side in (-1, 1):  # lapels, with a gold edge
        lapel = [(side * 0.38, 1.55), (side * 0.7, 1.8), (side * 0.52, 2.4), (side * 0.16, 3.55)]
        part(layer, fig, lapel, c["blazer_shade"], c["ink"])
        fold(layer, fig, [(side * 0.36, 1.6), (side * 0.26, 2.6), (side * 0.16, 3.5)], c["trim"], width=0.7, alpha=0.9)
        fold(layer, fig, [(side * 0.9, 3.1), (side * 0.6, 3.3), (side * 0.3, 3.25)], c["blazer_shade"], width=1.0)
    for v in (4.05, 4.75):
        inked(layer, p.circle(*fig.at(0.0, v), 0.07 * fig.r), c["trim"], c["ink"], box=_whole(fig))
    inked(layer, p.circle(*fig.at(-0.7, 2.75), 0.13 * fig.r), c["trim"], c["ink"], box=_whole(fig))  # the school badge
    draw_neck(layer, fig, face_outline(fig), 0.26, 1.62)
    draw_head(layer, fig)
    collar = [(-0.34, 1.4), (-0.5, 1.75), (-0.1, 1.72), (0.0, 1.6), (0.1, 1.72), (0.5, 1.75), (0.34, 1.4), (0.0, 1.56)]
    part(layer, fig, collar, c["shirt"], c["ink"])
    _ribbon(layer, fig, c["ribbon"], c["ink"], 1.78)
    front(layer, fig)
    return layer


def _ribbon(layer, fig, color, ink, v):
    for side in (-1, 1):
        loop = [(0.0, v), (side * 0.34, v - 0.16), (side * 0.36, v + 0.14)]
        part(layer, fig, loop, color, ink, p.mix(color, (0, 0, 0, 1), 0.25))
        tail = [(side * 0.02, v), (side * 0.2, v + 0.6), (side * 0.06, v + 0.52), (0.0, v + 0.1)]
        part(layer, fig, tail, color, ink, p.mix(color, (0, 0, 0, 1), 0.25))
    inked(layer, p.ellipse(*fig.at(0, v), 0.08 * fig.r, 0.09 * fig.r), color, ink, box=_whole(fig))


# --- Ren ------------------------------------------------------------------------------------------

def ren_body(fig):
    layer = p.Layer(fig.width, fig.height, SS)
    c = fig.clothes
    back, front = STYLES["ren"]
    back(layer, fig)
    bottom = (fig.height - fig.cy) / fig.r + 0.2
    trousers = [(-0.6, 5.8), (0.6, 5.8), (0.7, bottom), (-0.7, bottom)]
    part(layer, fig, trousers, p.rgb("2A2A36"), c["ink"], p.rgb("1C1C26"))
    coat = [(-0.4, 1.45), (-1.45, 1.9), (-1.55, 2.6), (-1.48, 4.8), (-1.6, bottom), (0.0, bottom)]
    part(layer, fig, coat, c["coat"], c["ink"], c["coat_shade"], mirror=True)
    jumper = [(-0.42, 1.5), (0.42, 1.5), (0.5, 6.0), (0.0, 6.15), (-0.5, 6.0)]
    part(layer, fig, jumper, c["jumper"], c["ink"], c["jumper_shade"])
    for u in (-0.3, -0.1, 0.1, 0.3):
        fold(layer, fig, [(u, 5.6), (u * 1.05, 5.85), (u * 1.08, 6.05)], c["jumper_shade"], width=0.7)
    for side in (-1, 1):
        front_edge = [(side * 0.42, 1.55), (side * 0.95, 1.85), (side * 0.75, 3.0), (side * 0.55, 6.2), (side * 0.6, bottom),
                      (side * 0.9, bottom), (side * 1.0, 3.0)]
        part(layer, fig, front_edge, c["coat"], c["ink"])
        lapel = [(side * 0.42, 1.5), (side * 1.0, 1.7), (side * 0.8, 2.2), (side * 0.6, 3.2)]
        part(layer, fig, lapel, c["coat_shade"], c["ink"])
        for v in (3.8, 5.0):
            inked(layer, p.circle(*fig.at(side * 0.68, v), 0.07 * fig.r), c["button"], c["ink"], box=_whole(fig))
        # Sleeves with the hands in the coat's pockets.
        arm = [(side * 1.42, 1.95), (side * 1.78, 2.4), (side * 1.86, 4.5), (side * 1.66, 6.3), (side * 1.3, 6.25), (side * 1.38, 4.4), (side * 1.24, 2.7)]
        part(layer, fig, arm, c["coat"], c["ink"], c["coat_shade"])
        fold(layer, fig, [(side * 1.75, 4.1), (side * 1.55, 4.5), (side * 1.45, 4.7)], c["coat_shade"], width=1.1)
        pocket = [(side * 1.05, 6.1), (side * 1.62, 6.1)]
        layer.fill(p.stroke(pts(fig, pocket), 1.4), c["ink"], box=_whole(fig))
    neck_tube = [(-0.34, 1.15), (0.34, 1.15), (0.42, 1.7), (-0.42, 1.7)]
    draw_neck(layer, fig, face_outline(fig, 1.04), 0.3, 1.5)
    part(layer, fig, neck_tube, c["jumper"], c["ink"], c["jumper_shade"])
    for u in (-0.24, -0.08, 0.08, 0.24):
        fold(layer, fig, [(u, 1.22), (u * 1.05, 1.45), (u * 1.1, 1.66)], c["jumper_shade"], width=0.6)
    draw_head(layer, fig, jaw=1.04)
    front(layer, fig)
    return layer


# --- Akari ----------------------------------------------------------------------------------------

def akari_body(fig):
    layer = p.Layer(fig.width, fig.height, SS)
    c = fig.clothes
    back, front = STYLES["akari"]
    back(layer, fig)
    legs(layer, fig, 7.6, spread=0.42, width=0.4)
    skirt = [(-1.2, 6.2), (-1.6, 7.9), (-0.8, 8.0), (0.0, 7.96)]
    part(layer, fig, skirt, p.rgb("5A6A8A"), c["ink"], p.rgb("44506C"), mirror=True)
    for u in (-1.1, -0.55, 0.0, 0.55, 1.1):
        fold(layer, fig, [(u * 0.9, 6.5), (u * 1.05, 7.2), (u * 1.2, 7.9)], p.rgb("2E3448"), width=0.8, alpha=0.5)
    sweater = [(-0.36, 1.55), (-1.15, 1.85), (-1.42, 2.4), (-1.3, 4.2), (-1.34, 6.3), (-0.6, 6.7), (0.0, 6.7)]
    shape = part(layer, fig, sweater, c["sweater"], c["ink"], c["sweater_shade"], mirror=True)
    hem = p.intersect(shape, p.box(0, fig.at(0, 6.25)[1], fig.width, fig.height))
    layer.fill(hem, c["sweater_shade"], box=_whole(fig), alpha=0.6)
    for u in (-1.0, -0.6, -0.2, 0.2, 0.6, 1.0):  # knitted ribs
        fold(layer, fig, [(u * 0.95, 2.6), (u, 4.5), (u * 1.02, 6.6)], c["sweater_shade"], width=0.7, alpha=0.45)
    for side in (-1, 1):  # sleeves crossing in front, hands half hidden in the cuffs
        arm = [(side * 1.12, 1.9), (side * 1.5, 2.3), (side * 1.6, 4.2), (side * 1.2, 5.6), (side * 0.2, 6.3), (side * 0.0, 5.9),
               (side * 0.9, 5.0), (side * 1.08, 4.0), (side * 1.02, 2.8)]
        part(layer, fig, arm, c["sweater"], c["ink"], c["sweater_shade"])
        cuff = [(side * 0.02, 5.85), (side * 0.32, 5.65), (side * 0.45, 6.2), (side * 0.16, 6.36)]
        part(layer, fig, cuff, c["sweater_shade"], c["ink"])
        fold(layer, fig, [(side * 1.5, 4.0), (side * 1.3, 4.3), (side * 1.2, 4.4)], c["sweater_shade"], width=1.0)
    for side in (-1, 1):
        hand = p.ellipse(*fig.at(side * 0.1, 6.3), 0.16 * fig.r, 0.12 * fig.r)
        inked(layer, hand, fig.skin["base"], fig.skin["ink"], box=_whole(fig))
    draw_neck(layer, fig, face_outline(fig), 0.25, 1.7)
    neckline = [(-0.42, 1.52), (0.42, 1.52), (0.0, 2.05)]
    part(layer, fig, neckline, c["shirt"], c["ink"])
    collar = [(-0.3, 1.45), (-0.5, 1.85), (-0.06, 1.86), (0.0, 1.7), (0.06, 1.86), (0.5, 1.85), (0.3, 1.45), (0.0, 1.62)]
    part(layer, fig, collar, c["shirt"], c["ink"], p.rgb("DCDCE6"))
    _ribbon(layer, fig, c["ribbon"], c["ink"], 1.86)
    draw_head(layer, fig)
    front(layer, fig)
    akari_clip(layer, fig, c["clip"], p.mix(c["clip"], (0, 0, 0, 1), 0.55))
    return layer


# --- Sota -----------------------------------------------------------------------------------------

def sota_body(fig):
    layer = p.Layer(fig.width, fig.height, SS)
    c = fig.clothes
    back, front = STYLES["sota"]
    back(layer, fig)
    bottom = (fig.height - fig.cy) / fig.r + 0.2
    jeans = [(-1.1, 6.8), (1.1, 6.8), (1.05, bottom), (-1.05, bottom)]
    part(layer, fig, jeans, p.rgb("3A4A66"), c["ink"], p.rgb("2A3650"))
    fold(layer, fig, [(0.0, 7.2), (0.02, 8.5), (0.0, bottom)], p.rgb("24304A"), width=1.0)
    hood = [(-0.9, 1.3), (-1.1, 1.9), (0.0, 2.2), (1.1, 1.9), (0.9, 1.3), (0.0, 1.5)]
    part(layer, fig, hood, c["hoodie_shade"], c["ink"])
    hoodie = [(-0.44, 1.6), (-1.5, 1.95), (-1.65, 2.6), (-1.5, 4.8), (-1.45, 7.1), (0.0, 7.2)]
    shape = part(layer, fig, hoodie, c["hoodie"], c["ink"], c["hoodie_shade"], mirror=True)
    layer.fill(p.intersect(shape, p.box(0, fig.at(0, 6.75)[1], fig.width, fig.height)), c["hoodie_shade"], box=_whole(fig), alpha=0.8)
    pocket = [(-0.95, 5.0), (0.95, 5.0), (1.15, 6.6), (-1.15, 6.6)]
    part(layer, fig, pocket, c["hoodie"], c["ink"], c["hoodie_shade"], shift=(0, -0.1))
    for side in (-1, 1):  # sleeves, the hands in the pocket
        arm = [(side * 1.45, 2.0), (side * 1.85, 2.5), (side * 1.95, 4.4), (side * 1.6, 5.9), (side * 1.0, 5.95), (side * 1.1, 5.2),
               (side * 1.42, 4.3), (side * 1.3, 2.8)]
        part(layer, fig, arm, c["hoodie"], c["ink"], c["hoodie_shade"])
        fold(layer, fig, [(side * 1.85, 4.0), (side * 1.6, 4.4), (side * 1.5, 4.6)], c["hoodie_shade"], width=1.1)
        fold(layer, fig, [(side * 1.1, 5.6), (side * 1.3, 5.8), (side * 1.55, 5.85)], c["hoodie_shade"], width=0.9)
    tee = [(-0.42, 1.6), (0.42, 1.6), (0.0, 2.05)]
    draw_neck(layer, fig, face_outline(fig, 1.02), 0.31, 1.75)
    part(layer, fig, tee, c["tee"], c["ink"])
    for side in (-1, 1):  # the drawstrings
        line = [fig.at(side * 0.26, 1.85), fig.at(side * 0.3, 2.8), fig.at(side * 0.27, 3.7)]
        layer.fill(p.stroke(line, 1.3), c["string"], box=_whole(fig))
        inked(layer, p.box(*fig.at(side * 0.27 - 0.05, 3.7), *fig.at(side * 0.27 + 0.05, 3.95), 1.5), c["frame"], c["ink"], box=_whole(fig))
    draw_head(layer, fig, jaw=1.02)
    front(layer, fig)
    return layer


BODIES = {"mio": mio_body, "ren": ren_body, "akari": akari_body, "sota": sota_body}


def body(name):
    return BODIES[name](CAST[name])


def face(name, expression):
    fig = CAST[name]
    layer = p.Layer(fig.width, fig.height, SS)
    draw_face(layer, fig, expression)
    return layer


def mouth(name, kind):
    fig = CAST[name]
    layer = p.Layer(fig.width, fig.height, SS)
    draw_mouth(layer, fig, kind)
    return layer
