"""The message window's pieces: the window frame, the name plate, the two looks of an answer
button, the voice-repeat button and the click-wait mark. Panels are drawn to be sliced: their
corners stay inside the borders the layout gives (32, 26 and 28 pixels), so they stretch to any
size without blurring."""
import numpy as np

from . import paint as p

NAVY_TOP, NAVY_BOTTOM = p.rgb("18244C"), p.rgb("070B1E")
GOLD, PALE_GOLD = p.rgb("D9BF84"), p.rgb("F4E4BA")


def panel(width, height, margin, radius, top, bottom, lines, shadow=0.45, sheen=0.1, accent=None, corners=None):
    """A rounded panel `margin` pixels inside the picture with a soft shadow below it, a
    vertical gradient from `top` to `bottom`, a faint sheen on its upper half, `lines` as
    (inset, width, colour) borders, `accent` as (width, colour) of a bar at the left edge and
    `corners` as (inset, size, colour) of small diamonds in the four corners."""
    layer = p.Layer(width, height, ss=2)
    shape = p.box(margin, margin, width - margin, height - margin, radius)
    layer.fill(None, (0, 0, 0, 1), alpha=lambda X, Y: shadow * (1 - p.smoothstep(-margin * 0.4, margin * 0.9,
                                                                                 p.shifted(shape, 0, margin * 0.35)(X, Y))))
    layer.fill(shape, p.vertical([(0, top), (1, bottom)], margin, height - margin))
    if sheen > 0:
        layer.fill(shape, (1, 1, 1, 1), alpha=lambda X, Y: sheen * (1 - p.smoothstep(margin, height / 2, Y)))
    if accent is not None:
        layer.fill(p.intersect(shape, lambda X, Y: X - (margin + accent[0])), accent[1])
    for inset, line_width, color in lines:
        layer.fill(p.band(p.grow(shape, -inset - line_width / 2), line_width), color)
    if corners is not None:
        inset, size, color = corners
        for cx in (margin + inset, width - margin - inset):
            for cy in (margin + inset, height - margin - inset):
                diamond = lambda X, Y, cx=cx, cy=cy: (np.abs(X - cx) + np.abs(Y - cy) - size) / 1.414
                layer.fill(diamond, color)
    return layer


def window_frame():
    """Translucent navy, so the stage shows through, with a gold line and small corner marks."""
    top, bottom = p.rgb("16224A", 0.8), p.rgb("050818", 0.9)
    lines = [(0.0, 1.2, p.rgb("BFD0F2", 0.35)), (6.0, 1.4, p.rgb("D9BF84", 0.9)), (9.5, 0.8, p.rgb("D9BF84", 0.3))]
    return panel(320, 200, 8, 20, top, bottom, lines, shadow=0.5, sheen=0.06, corners=(14, 4.0, p.rgb("F0DCA8", 0.9)))


def name_plate():
    top, bottom = p.rgb("2C3B70", 0.95), p.rgb("121A3A", 0.95)
    lines = [(0.0, 1.0, p.rgb("F6E7BF", 0.55)), (3.5, 1.3, p.rgb("E3C98C"))]
    return panel(240, 64, 6, 14, top, bottom, lines, shadow=0.45, sheen=0.12, accent=(7.0, p.rgb("C9A45E", 0.85)))


def choice_button(selected):
    """The unselected look is quiet navy; the selected one lights up in warm gold."""
    if selected:
        top, bottom = p.rgb("FDEBBE", 0.98), p.rgb("D6A24C", 0.98)
        lines = [(0.0, 1.6, p.rgb("FFF8E2")), (4.0, 1.0, p.rgb("8C6428", 0.6))]
        return panel(256, 72, 5, 16, top, bottom, lines, shadow=0.55, sheen=0.3, corners=(11, 3.0, p.rgb("8C6428", 0.8)))
    top, bottom = p.rgb("22315E", 0.86), p.rgb("0C1330", 0.9)
    lines = [(0.0, 1.2, p.rgb("A9B9E0", 0.65)), (4.0, 0.8, p.rgb("D8BE82", 0.4))]
    return panel(256, 72, 5, 16, top, bottom, lines, shadow=0.45, sheen=0.08)


def repeat_voice():
    """A round button with a speaker and two sound waves."""
    size = 64
    layer = p.Layer(size, size, ss=4)
    c = size / 2
    face = p.circle(c, c, 27)
    layer.fill(None, (0, 0, 0, 1), alpha=lambda X, Y: 0.45 * (1 - p.smoothstep(-2, 4, p.circle(c, c + 1.5, 27)(X, Y))))
    layer.fill(face, p.vertical([(0, p.rgb("2C3B70", 0.96)), (1, p.rgb("0E1533", 0.96))], 5, 59))
    layer.fill(face, (1, 1, 1, 1), alpha=lambda X, Y: 0.12 * (1 - p.smoothstep(5, 32, Y)))
    layer.fill(p.band(p.grow(face, -3.3), 1.6), p.rgb("E3C98C"))
    icon = p.rgb("F5EEDC")
    cone = p.polygon([(c - 8.3, c - 5.8), (c - 2.6, c - 5.8), (c + 2.6, c - 13.4), (c + 2.6, c + 13.4), (c - 2.6, c + 5.8), (c - 8.3, c + 5.8)])
    layer.fill(cone, icon)
    for radius in (7.7, 12.8):
        arc = lambda X, Y, radius=radius: np.maximum(np.abs(np.hypot(X - c - 0.2, Y - c) - radius) - 1.4,
                                                      np.abs(np.arctan2(Y - c, X - c - 0.2)) * radius - radius * 0.85)
        layer.fill(arc, icon)
    return layer


def click_wait():
    """The click-wait mark: a small gold triangle pointing down, with a soft glow, shown at the
    end of a line that waits for a tap."""
    size = 32
    layer = p.Layer(size, size, ss=4)
    c = size / 2
    triangle = p.grow(p.polygon([(c - 8, c - 5), (c + 8, c - 5), (c, c + 7)]), -0.5)
    layer.fill(None, p.rgb("FFE6A8"), alpha=lambda X, Y: 0.45 * np.clip(1 - np.maximum(triangle(X, Y), 0) / 7, 0, 1) ** 2)
    layer.fill(p.shifted(triangle, 0, 1.5), (0, 0, 0, 1), alpha=0.35)
    layer.fill(triangle, p.vertical([(0, PALE_GOLD), (1, p.rgb("C89A4A"))], c - 5, c + 7))
    layer.fill(p.band(triangle, 1.0), p.rgb("FFF8E8"), alpha=0.8)
    return layer
