"""The in-game menu's pictures: the button panel in its three looks, shared by every button, an
item per button (an icon over a short label) in the same three looks, and the small marks that
show while skip or auto mode is on. Items are the size of the panel and clear round their ink,
so the menu lays an item straight over its panel. Eight buttons of 72 pixels fill the expanded
column of 580, two the reduced one of 150."""
import numpy as np

from . import paint as p
from .lettering import GOTHIC, Text
from .shell import CREAM, NAVY_INK
from .ui import panel

BUTTON_W, BUTTON_H = 96, 72
STATES = ("normal", "selected", "disabled")
INDICATOR_W, INDICATOR_H = 168, 44

# Icon centre and the label's line inside an item.
_ICON_X, _ICON_Y = BUTTON_W / 2, 28.0
_LABEL_Y = 54.0


def button_bg(state):
    """Quiet translucent navy so the stage shows a little through the column, lit gold when
    selected (pressed, or a mode that is on), faded when the button cannot act."""
    margin, radius = 4, 11
    if state == "selected":
        top, bottom = p.rgb("FDEBBE", 0.98), p.rgb("D6A24C", 0.98)
        lines = [(0.0, 1.4, p.rgb("FFF8E2")), (3.5, 0.9, p.rgb("8C6428", 0.6))]
        return panel(BUTTON_W, BUTTON_H, margin, radius, top, bottom, lines, shadow=0.5, sheen=0.3,
                     corners=(8, 2.2, p.rgb("8C6428", 0.8)))
    if state == "disabled":
        top, bottom = p.rgb("3A3F56", 0.72), p.rgb("22263A", 0.78)
        return panel(BUTTON_W, BUTTON_H, margin, radius, top, bottom, [(0.0, 1.0, p.rgb("9AA0B8", 0.35))],
                     shadow=0.2, sheen=0.04)
    top, bottom = p.rgb("22315E", 0.8), p.rgb("0C1330", 0.86)
    lines = [(0.0, 1.1, p.rgb("A9B9E0", 0.6)), (3.5, 0.8, p.rgb("D8BE82", 0.45))]
    return panel(BUTTON_W, BUTTON_H, margin, radius, top, bottom, lines, shadow=0.45, sheen=0.08)


# --- icons: shapes round (0, 0), about 30 pixels across -------------------------------------------

def _ring(r, width):
    return p.band(p.circle(0, 0, r), width)


def _arc(r, width, start, end, cx=0.0, cy=0.0):
    """An arc of a ring from angle `start` to `end` (radians, y down, start < end)."""
    mid, half = (start + end) / 2, (end - start) / 2

    def d(X, Y):
        angle = np.angle(np.exp(1j * (np.arctan2(Y - cy, X - cx) - mid)))
        ring = np.abs(np.hypot(X - cx, Y - cy) - r) - width / 2
        return np.maximum(ring, (np.abs(angle) - half) * r)
    return d


def _auto():
    """A play mark inside a ring: the story goes on by itself."""
    return p.union(_ring(13, 2.2), p.polygon([(-4, -7.5), (8, 0), (-4, 7.5)]))


def _backlog():
    """A page of lines: the lines already read."""
    page = p.band(p.box(-10, -13, 10, 13, 2.5), 2.0)
    lines = [p.box(-6, y - 1, 6, y + 1, 1) for y in (-6, 0, 6)]
    return p.union(page, *lines)


def _skip():
    """Fast forward: two triangles and a bar."""
    return p.union(p.polygon([(-14, -9), (-2, 0), (-14, 9)]), p.polygon([(-2, -9), (10, 0), (-2, 9)]),
                   p.box(10.5, -9, 14, 9, 0.8))


def _voice():
    cone = p.polygon([(-11, -4.5), (-6, -4.5), (0, -11), (0, 11), (-6, 4.5), (-11, 4.5)])
    return p.union(cone, _arc(5.8, 2.2, -0.85, 0.85, 1.5, 0), _arc(11, 2.2, -0.85, 0.85, 1.5, 0))


def _screenshot():
    """A camera: body, lens and the bump of the viewfinder."""
    body = p.box(-14, -7, 14, 12, 3)
    bump = p.box(-6, -12, 4, -5, 1.5)
    lens = p.circle(0, 2.5, 6.2)
    return p.union(p.subtract(p.union(body, bump), p.grow(lens, 1.6)), p.grow(lens, -1.8))


def _hide():
    """An eye struck through: the window goes away."""
    outline = p.intersect(p.circle(0, 10, 16), p.circle(0, -10, 16))
    eye = p.subtract(p.band(outline, 2.2), p.box(-2, -3, 2, 3))
    pupil = p.circle(0, 0, 3.6)
    slash = p.stroke([(-12, 11), (12, -11)], 1.4)
    gap = p.stroke([(-12, 11), (12, -11)], 3.6)
    return p.union(p.subtract(p.union(eye, pupil), gap), slash)


def _tray(y=5.0):
    """An open box the arrows of save and load go into and come out of."""
    return p.union(p.box(-12, y + 5, 12, y + 7.2, 1), p.box(-12, y - 2, -9.8, y + 7.2, 1), p.box(9.8, y - 2, 12, y + 7.2, 1))


def _arrow(down, x=0.0):
    shaft = p.box(x - 1.6, -12, x + 1.6, 3, 0.8) if down else p.box(x - 1.6, -6, x + 1.6, 8, 0.8)
    head = p.polygon([(x - 6.5, -1), (x, 7), (x + 6.5, -1)]) if down else p.polygon([(x - 6.5, -7), (x, -15), (x + 6.5, -7)])
    return p.union(shaft, head)


def _save():
    return p.union(_tray(), _arrow(True))


def _load():
    return p.union(_tray(), _arrow(False))


def _bolt(x, y):
    """The small lightning of the quick buttons."""
    return p.polygon([(x + 1.5, y - 8), (x - 4, y + 1), (x - 0.3, y + 1), (x - 1.5, y + 8), (x + 4, y - 1), (x + 0.3, y - 1)])


def _qsave():
    return p.union(p.shifted(_save(), -3.5, 0), _bolt(12.5, -8))


def _qload():
    return p.union(p.shifted(_load(), -3.5, 0), _bolt(12.5, -8))


def _config():
    """A gear of eight teeth round a hole."""
    def teeth(X, Y):
        angle = np.arctan2(Y, X)
        wave = np.clip(np.cos(angle * 8) * 1.8, -1, 1)
        return np.hypot(X, Y) - (10.5 + 2.8 * wave)
    return p.subtract(teeth, p.circle(0, 0, 4.4))


def _exit():
    """A back arrow bending round: to the title."""
    bend = _arc(8, 2.6, -np.pi / 2, np.pi / 2, 2, 0)
    tail = p.box(-3, 6.7, 2.5, 9.3, 0.6)
    top = p.box(-6, -9.3, 2.5, -6.7, 0.6)
    head = p.polygon([(-13, -8), (-5, -14.5), (-5, -1.5)])
    return p.union(bend, tail, top, head)


def _menu():
    """Three bars with dots: back to the list of scenes."""
    parts = []
    for y in (-8, 0, 8):
        parts.append(p.circle(-10, y, 2))
        parts.append(p.box(-5, y - 1.3, 12, y + 1.3, 1.2))
    return p.union(*parts)


def _expand():
    """A chevron pointing down, the way the column opens; the menu turns it to close."""
    return p.union(p.stroke([(-13, -8.5), (0, 2.5), (13, -8.5)], 1.8), p.stroke([(-9, 1.5), (0, 9), (9, 1.5)], 1.3))


# (name part, label, icon): every button type, in the column's order.
ITEMS = [
    ("auto", "オート", _auto), ("backlog", "ログ", _backlog), ("skip", "スキップ", _skip),
    ("voice", "ボイス", _voice), ("screenshot", "撮影", _screenshot), ("hide", "非表示", _hide),
    ("save", "セーブ", _save), ("load", "ロード", _load), ("qsave", "Qセーブ", _qsave),
    ("qload", "Qロード", _qload), ("config", "設定", _config), ("exit", "タイトル", _exit),
    ("menu", "メニュー", _menu), ("expand", None, _expand),
]


def _inks(state):
    """(icon, label, dark edge under them or None) for a look of the panel."""
    if state == "selected":
        return NAVY_INK, NAVY_INK, None
    if state == "disabled":
        grey = p.rgb("A4A8B8", 0.6)
        return grey, grey, None
    return p.rgb("F0D9A0"), CREAM, p.rgb("05081A", 0.6)


def item(name, state):
    """The icon, and below it the label; the expand arrow alone sits in the middle, since the
    menu turns it half round about the picture's centre to close the column."""
    label, icon = next((label, icon) for n, label, icon in ITEMS if n == name)
    layer = p.Layer(BUTTON_W, BUTTON_H, ss=4)
    icon_ink, label_ink, edge = _inks(state)
    if label is None:
        edge = None  # a shadow below would stand above the arrow once it is turned
    cy = BUTTON_H / 2 if label is None else _ICON_Y
    shape = p.shifted(icon(), _ICON_X, cy)
    icon_box = (_ICON_X - 22, cy - 20, _ICON_X + 22, cy + 20)
    if edge is not None:
        layer.fill(p.shifted(shape, 0, 1.2), edge, box=icon_box)
    layer.fill(shape, icon_ink, box=icon_box)
    if label is not None:
        text = Text(label, GOTHIC, 14, BUTTON_W / 2, _LABEL_Y, tracking=1)
        if edge is not None:
            layer.fill(p.shifted(text.shape, 0, 1.0), edge, box=text.padded(3))
        layer.fill(text.shape, label_ink, box=text.padded(2))
    return layer


# --- the mode marks ----------------------------------------------------------------------------------

def indicator(kind):
    """A small translucent plate with the mode's icon and name, to sit over the stage while the
    mode is on without hiding it."""
    icon, label = {"skip": (_skip, "スキップ中"), "auto": (_auto, "オート中")}[kind]
    top, bottom = p.rgb("1C2A56", 0.62), p.rgb("080C22", 0.7)
    lines = [(0.0, 1.0, p.rgb("BFD0F2", 0.35)), (3.0, 1.0, p.rgb("D9BF84", 0.7))]
    layer = panel(INDICATOR_W, INDICATOR_H, 4, 18, top, bottom, lines, shadow=0.3, sheen=0.06)
    cx, cy, scale = 31, INDICATOR_H / 2, 0.8
    shape = p.shifted(lambda X, Y: icon()(X / scale, Y / scale) * scale, cx, cy)
    layer.fill(shape, p.rgb("F0D9A0"), box=(cx - 16, cy - 16, cx + 16, cy + 16))
    text = Text(label, GOTHIC, 16, (cx + 16 + INDICATOR_W - 12) / 2, cy, tracking=1)
    layer.fill(p.shifted(text.shape, 0, 1.0), p.rgb("05081A", 0.6), box=text.padded(3))
    layer.fill(text.shape, CREAM, box=text.padded(2))
    return layer
