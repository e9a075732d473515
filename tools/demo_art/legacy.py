"""The first demo's placeholder pair, kept while the current scripts still show them: Aoi's three
layers (body, faces with the mouth drawn in, a blush) and the old ribbon layer `ren_extra`, as
flat shapes on a 300 x 560 canvas. They go once the scenario uses the new cast."""
from . import paint as p

W, H = 300, 560
HEAD_X, HEAD_Y, HEAD_R = 150, 150, 78
AOI = {"hair": p.rgb("2E3A6B"), "skin": p.rgb("F6D9C4"), "clothes": p.rgb("4F8FC0"), "accent": p.rgb("F2F5FA"),
       "eyes": p.rgb("1E2A4A")}


def _paint(shapes):
    layer = p.Layer(W, H)
    for shape, color in shapes:
        layer.fill(shape, color)
    return layer


def aoi_body():
    return _paint([
        (p.box(54, 80, 246, 380, 60), AOI["hair"]),
        (p.box(30, 320, 270, 620, 70), AOI["clothes"]),
        (p.box(104, 311, 196, 379, 14), AOI["accent"]),
        (p.box(128, 210, 172, 290, 10), AOI["skin"]),
        (p.circle(HEAD_X, HEAD_Y, HEAD_R), AOI["skin"]),
        (p.intersect(p.circle(HEAD_X, HEAD_Y - 12, HEAD_R + 6), lambda X, Y: Y - 128), AOI["hair"]),
    ])


def aoi_face(expression):
    eye, mouth, white = AOI["eyes"], p.rgb("B5475A"), p.rgb("FFFFFF")
    shapes = []
    for side in (-1, 1):
        ex = HEAD_X + side * 30
        if expression == "smile":
            shapes.append((p.intersect(p.band(p.circle(ex, 166, 12), 5), lambda X, Y: Y - 164), eye))
        else:
            ry = 15 if expression == "surprised" else 12
            shapes.append((p.ellipse(ex, 160, 9, ry), eye))
            shapes.append((p.circle(ex + 3, 155, 3.2), white))
    if expression == "smile":
        shapes.append((p.intersect(p.band(p.circle(HEAD_X, 184, 16), 5), lambda X, Y: 188 - Y), mouth))
    elif expression == "surprised":
        shapes.append((p.ellipse(HEAD_X, 196, 8, 10), mouth))
    else:
        shapes.append((p.box(HEAD_X - 10, 191.5, HEAD_X + 10, 196.5, 2.5), mouth))
    return _paint(shapes)


def aoi_extra():
    """A blush on both cheeks."""
    return _paint([(p.ellipse(HEAD_X + side * 44, 184, 14, 7), p.rgb("F28BA0", 0.55)) for side in (-1, 1)])


def ren_extra():
    """A ribbon on the hair."""
    ribbon = p.rgb("F7E3A3")
    return _paint([(p.ellipse(96, 92, 22, 14), ribbon), (p.ellipse(136, 92, 22, 14), ribbon), (p.circle(116, 92, 9), p.rgb("E0B450"))])
