"""The pictures of the screens around the story: the splash with the studio mark, the title
screen's background, logo and buttons, and the confirmation dialog. Buttons and the dialog share
the message window's navy and gold (ui.panel); the title background is the riverbank's spring at
the hour the story ends, with the middle kept clear for the logo and the buttons."""
import numpy as np

from . import paint as p
from . import scenery as s
from .lettering import GOTHIC, MINCHO, Text
from .scenery import W, H
from .ui import panel

# The title screen's buttons: file-table name part and label, in the order the title shows them.
TITLE_BUTTONS = [
    ("gamestart", "はじめから"), ("continue", "つづきから"), ("load", "ロード"), ("config", "コンフィグ"),
    ("extra", "おまけ"), ("cg", "CGギャラリー"), ("replay", "シーンリプレイ"), ("movie", "ムービー"),
    ("voice", "ボイス"), ("mainmenu", "もどる"),
]
BUTTON_STATES = ("normal", "selected", "disabled")
DIALOG_BUTTONS = [("yes", "はい"), ("no", "いいえ"), ("ok", "OK")]

CREAM, NAVY_INK = p.rgb("F8EEDC"), p.rgb("1A2248")
PLUM = p.rgb("3A2440")
PETAL_PINK = (p.rgb("E27EA2"), p.rgb("FFD6E4"))


# --- the splash --------------------------------------------------------------------------------

def splash_bg():
    """Warm paper white, a blush of pink in the middle where the mark sits, and a few petals
    drifting in from the corners."""
    layer = p.Layer(W, H)
    s.sky(layer, [(0.0, p.rgb("FBF6EF")), (1.0, p.rgb("F4ECE4"))])
    layer.fill(None, p.rgb("FCE4EA"), alpha=p.glow(W / 2, H / 2, 520, 1.6, 0.7))
    rng = np.random.default_rng(801)
    for corner_x, corner_y in ((0, 0), (W, H)):
        for _ in range(14):
            x = corner_x + (1 if corner_x == 0 else -1) * rng.uniform(10, 300) * rng.uniform(0.3, 1)
            y = corner_y + (1 if corner_y == 0 else -1) * rng.uniform(10, 200) * rng.uniform(0.3, 1)
            r = rng.uniform(4, 9)
            layer.fill(p.ellipse(x, y, r, r * 0.58, rng.uniform(0, np.pi)), p.rgb("F6B8CA"),
                       box=(x - r - 2, y - r - 2, x + r + 2, y + r + 2), alpha=rng.uniform(0.35, 0.7))
    return layer


def _petal(cx, cy, angle, length, width):
    """A cherry petal pointing away from (cx, cy) along `angle`: a round blade with the notch at
    its tip that tells a cherry petal from any other."""
    ux, uy = np.cos(angle), np.sin(angle)

    def at(u, v):  # along the petal by u, across it by v
        return cx + ux * u - uy * v, cy + uy * u + ux * v
    blade = p.ellipse(*at(length * 0.54, 0), length * 0.54, width * 0.5, angle)
    notch = p.polygon([at(length * 0.86, 0), at(length * 1.25, -width * 0.34), at(length * 1.25, width * 0.34)])
    return p.subtract(blade, notch)


def splash_logo():
    """The demo's studio, 春灯舎 (a spring lantern): five petals round a small flame, the name in
    Mincho and its reading in spaced capitals, in plum on the splash's light paper."""
    width, height = 520, 320
    layer = p.Layer(width, height, ss=3)
    cx, cy = width / 2, 104
    for k in range(5):
        angle = -np.pi / 2 + k * 2 * np.pi / 5
        petal = _petal(cx, cy, angle, 62, 44)
        shade = p.radial([(0, PETAL_PINK[1]), (0.55, p.rgb("F5A6C0")), (1, PETAL_PINK[0])], cx, cy, 70)
        layer.fill(p.grow(petal, -3), shade, box=(cx - 80, cy - 80, cx + 80, cy + 80))
        layer.fill(p.band(p.grow(petal, -3), 1.4), p.rgb("B0486E"), box=(cx - 80, cy - 80, cx + 80, cy + 80), alpha=0.7)
    flame = p.union(p.circle(cx, cy + 4, 10), p.polygon([(cx - 9.4, cy + 1), (cx, cy - 24), (cx + 9.4, cy + 1)]))
    layer.add_light(None, p.rgb("FFE0A0"), box=(cx - 40, cy - 40, cx + 40, cy + 40), strength=p.glow(cx, cy, 36, 2))
    layer.fill(flame, p.vertical([(0, p.rgb("FFF4C8")), (1, p.rgb("F0A040"))], cy - 24, cy + 14))
    layer.fill(p.band(flame, 1.2), p.rgb("C07830"), alpha=0.8)
    name = Text("春灯舎", MINCHO, 70, cx, 232, tracking=14)
    layer.fill(name.shape, PLUM, box=name.padded(2))
    reading = Text("SHUNTOSHA", GOTHIC, 19, cx, 290, tracking=9)
    layer.fill(reading.shape, p.rgb("8A6478"), box=reading.padded(2))
    for side in (-1, 1):  # a hairline either side of the reading
        x0 = cx + side * (reading.box[2] - reading.box[0]) / 2 + side * 16
        layer.fill(p.box(min(x0, x0 + side * 70), 289.3, max(x0, x0 + side * 70), 290.7), p.rgb("C89AAE"))
    return layer


# --- the title ---------------------------------------------------------------------------------

TITLE_BLOSSOM = (p.rgb("D27A9C"), p.rgb("F4AECA"), p.rgb("FFE2EC"))


def title_bg():
    """Late afternoon by the river: a sky going from clear blue to the first pink of evening, the
    far hills and the town, water catching the light, and two cherry trees in full bloom at the
    edges whose petals drift across the open middle."""
    layer = p.Layer(W, H)
    horizon = 468
    s.sky(layer, [(0.0, p.rgb("6E8ED8")), (0.3, p.rgb("A8B8EC")), (0.52, p.rgb("F0C4D8")), (0.65, p.rgb("FFE2D2"))])
    s.clouds(layer, 811, 60, 380, lit=p.rgb("FFE4EC"), shade=p.rgb("B8A8DC"), density=0.58, stretch=7.0, alpha=0.75)
    layer.add_light(None, p.rgb("FFD8B8"), strength=p.glow(W * 0.62, horizon - 20, 700, 2.2, 0.5))
    for seed, lift, color in ((812, 78, p.rgb("B4A8D4")), (813, 44, p.rgb("9C94C4"))):
        ridge = lambda X, Y, seed=seed, lift=lift: (horizon - lift * (0.45 + 0.8 * p.fbm(X, np.zeros_like(X), 320, seed, 4))) - Y
        layer.fill(ridge, color, box=(0, horizon - 130, W, horizon + 4))
    s.skyline(layer, 814, horizon + 2, (4, 14), (14, 40), p.rgb("8A80B4"), windows=(p.rgb("FFE8C8"), 0.06))

    def water(X, Y):
        t = np.clip((Y - horizon) / (H - horizon), 0, 1)
        col = p.ramp([(0, p.rgb("FFE4DA")), (0.35, p.rgb("C8B8E4")), (1, p.rgb("7C88C8"))], t)
        ripple = p.value_noise(X * 0.06, Y, 2.5 + 9 * t, 815)
        col[..., :3] *= (0.95 + 0.08 * ripple)[..., None]
        return col
    layer.fill(None, water, box=(0, horizon, W, H))
    layer.add_light(None, p.rgb("FFF0E0"), box=(0, horizon, W, H),
                    strength=lambda X, Y: 0.35 * np.exp(-((X - W * 0.62) / 150) ** 2) * (p.value_noise(X * 0.05, Y, 3, 816) > 0.55))
    bank = lambda X, Y: Y - (H - 70 + 26 * np.sin(X / 210) + 0.00005 * (X - 640) ** 2)
    layer.fill(lambda X, Y: -bank(X, Y), p.vertical([(0, p.rgb("8AA86E")), (1, p.rgb("5E7E50"))], H - 110, H), box=(0, H - 120, W, H))
    s.cherry_tree(layer, 817, 0, 780, 800, p.rgb("4A3038"), TITLE_BLOSSOM, lean=-0.5, depth=4)
    s.cherry_tree(layer, 818, 1290, 760, 700, p.rgb("4A3038"), TITLE_BLOSSOM, lean=0.5, depth=4)
    s.petals(layer, 819, 120, (0, 0, W, H), p.rgb("FFC8DA"), size=(2.5, 6.0), alpha=(0.6, 0.95))
    return s.finish(layer, 820, vignette_strength=0.15)


def title_logo():
    """「春の終わりに」 in Mincho: pale letters edged in rose over a soft glow and shadow, so they
    read on the bright sky, above a gold rule with a petal and the title's reading."""
    width, height = 820, 260
    layer = p.Layer(width, height, ss=2)
    title = Text("春の終わりに", MINCHO, 128, width / 2, 98, tracking=6)
    box = title.padded(30)
    # A shadow: the letters a little lower and bolder, blurred.
    shadow = np.zeros((height * 2, width * 2), np.float32)
    where, X, Y = layer.grid(box)
    shadow[where] = layer.cover(title.shape(X, Y - 4) - 6)
    layer.composite(*layer.grid(), p.blur(shadow, 14), p.rgb("5A2A52"), 0.55)
    layer.fill(p.grow(title.shape, 3.2), p.rgb("B24C7C"), box=box)
    layer.fill(title.shape, p.vertical([(0, p.rgb("FFFFFF")), (0.6, p.rgb("FFF2F4")), (1, p.rgb("FFD2E0"))],
                                       title.box[1], title.box[3]), box=box)
    rule_y = 196
    for side in (-1, 1):
        x0, x1 = sorted((width / 2 + side * 22, width / 2 + side * 250))
        fade = lambda X, Y, x0=x0, x1=x1, side=side: np.clip(1 - np.abs(X - width / 2) / 250, 0, 1) ** 0.6
        layer.fill(p.box(x0, rule_y - 1.1, x1, rule_y + 1.1), p.rgb("E8C88A"), alpha=fade)
    layer.fill(p.grow(_petal(width / 2, rule_y + 9, -np.pi / 2, 15, 11), 0), p.rgb("F4A8C4"))
    layer.fill(p.band(_petal(width / 2, rule_y + 9, -np.pi / 2, 15, 11), 1.0), p.rgb("B24C7C"))
    reading = Text("HARU NO OWARI NI", GOTHIC, 20, width / 2, 232, tracking=8)
    layer.fill(p.grow(reading.shape, 2.0), p.rgb("5A2A52"), box=reading.padded(4), alpha=0.6)
    layer.fill(reading.shape, p.rgb("FFF4EA"), box=reading.padded(3))
    return layer


def _button(width, height, label, state, size):
    """A label on a panel of the message window's kind: quiet navy, lit gold when selected,
    faded when it cannot be pressed."""
    margin = 6
    if state == "selected":
        top, bottom = p.rgb("FDEBBE", 0.98), p.rgb("D6A24C", 0.98)
        lines = [(0.0, 1.6, p.rgb("FFF8E2")), (4.0, 1.0, p.rgb("8C6428", 0.6))]
        layer = panel(width, height, margin, 14, top, bottom, lines, shadow=0.5, sheen=0.3, corners=(10, 2.6, p.rgb("8C6428", 0.8)))
        ink, edge = NAVY_INK, None
    elif state == "disabled":
        top, bottom = p.rgb("3A3F56", 0.55), p.rgb("22263A", 0.6)
        lines = [(0.0, 1.0, p.rgb("9AA0B8", 0.35))]
        layer = panel(width, height, margin, 14, top, bottom, lines, shadow=0.2, sheen=0.04)
        ink, edge = p.rgb("A4A8B8", 0.7), None
    else:
        top, bottom = p.rgb("22315E", 0.86), p.rgb("0C1330", 0.9)
        lines = [(0.0, 1.2, p.rgb("A9B9E0", 0.65)), (4.0, 0.8, p.rgb("D8BE82", 0.4))]
        layer = panel(width, height, margin, 14, top, bottom, lines, shadow=0.45, sheen=0.08)
        ink, edge = CREAM, p.rgb("05081A", 0.6)
    text = Text(label, GOTHIC, size, width / 2, height / 2 + 0.5, tracking=2)
    if edge is not None:
        layer.fill(p.shifted(text.shape, 0, 1.2), edge, box=text.padded(3))
    layer.fill(text.shape, ink, box=text.padded(2))
    return layer


def title_button(label, state):
    return _button(320, 64, label, state, 27)


# --- the dialog --------------------------------------------------------------------------------

def dialog_frame():
    """The confirmation dialog's panel, drawn to be sliced: its corners and their marks stay
    inside 40 pixels of each edge, so it stretches to any size."""
    top, bottom = p.rgb("1C2A56", 0.97), p.rgb("080C22", 0.98)
    lines = [(0.0, 1.2, p.rgb("BFD0F2", 0.4)), (7.0, 1.6, p.rgb("D9BF84", 0.95)), (11.0, 0.8, p.rgb("D9BF84", 0.35))]
    return panel(720, 300, 10, 24, top, bottom, lines, shadow=0.55, sheen=0.07, corners=(18, 4.5, p.rgb("F0DCA8", 0.95)))


def dialog_button(label, selected):
    return _button(200, 64, label, "selected" if selected else "normal", 26)
