"""The four characters' measurements and colours. Every layer of a character is drawn on one
canvas, whose bottom edge is the stage's bottom edge, so the body, the expressions and the
mouths stack exactly; where the head sits on the canvas sets how tall the character stands."""
from dataclasses import dataclass, field

from . import paint as p


@dataclass
class Figure:
    name: str
    width: int
    height: int
    head: tuple          # centre x, centre y and radius of the skull, in canvas pixels
    girl: bool
    skin: dict = field(default_factory=dict)
    hair: dict = field(default_factory=dict)
    eyes: dict = field(default_factory=dict)
    clothes: dict = field(default_factory=dict)

    @property
    def cx(self):
        return self.head[0]

    @property
    def cy(self):
        return self.head[1]

    @property
    def r(self):
        return self.head[2]

    def at(self, u, v):
        """A point given in head radii from the skull's centre."""
        return (self.cx + u * self.r, self.cy + v * self.r)


SKIN = {"base": p.rgb("FDE8DA"), "shade": p.rgb("F2C4B2"), "deep": p.rgb("E3A898"), "ink": p.rgb("B8786A"),
        "blush": p.rgb("F48A9A")}

CAST = {
    # Long dark-blue hair and a navy school blazer with a red ribbon.
    "mio": Figure("mio", 320, 580, (160, 108, 52), girl=True, skin=SKIN,
                  hair={"base": p.rgb("26367E"), "shade": p.rgb("17204E"), "light": p.rgb("6A84D8"), "ink": p.rgb("0C1030")},
                  eyes={"iris_top": p.rgb("1E2A6A"), "iris_bottom": p.rgb("6C8CE8"), "ink": p.rgb("1A1430")},
                  clothes={"blazer": p.rgb("33364A"), "blazer_shade": p.rgb("222433"), "shirt": p.rgb("F6F6FA"),
                           "ribbon": p.rgb("D23A4E"), "skirt": p.rgb("3A3F5E"), "trim": p.rgb("D8C07A"), "ink": p.rgb("101430")}),
    # Short brown hair and a long dark coat over a grey jumper.
    "ren": Figure("ren", 300, 560, (150, 72, 53), girl=False, skin=SKIN,
                  hair={"base": p.rgb("7A4A2C"), "shade": p.rgb("52301C"), "light": p.rgb("C08A5C"), "ink": p.rgb("2E1A10")},
                  eyes={"iris_top": p.rgb("4A2A12"), "iris_bottom": p.rgb("C89A50"), "ink": p.rgb("2A1A14")},
                  clothes={"coat": p.rgb("2E323E"), "coat_shade": p.rgb("1C1F28"), "jumper": p.rgb("9A9EA8"),
                           "jumper_shade": p.rgb("767A86"), "button": p.rgb("C8B890"), "ink": p.rgb("0E1016")}),
    # An orange-red bob with a clip, and a loose cream sweater over a shirt collar.
    "akari": Figure("akari", 320, 560, (160, 94, 51), girl=True, skin=SKIN,
                    hair={"base": p.rgb("E0582E"), "shade": p.rgb("A8361C"), "light": p.rgb("FFA070"), "ink": p.rgb("6A1C0E")},
                    eyes={"iris_top": p.rgb("16603A"), "iris_bottom": p.rgb("70D49A"), "ink": p.rgb("3A1A14")},
                    clothes={"sweater": p.rgb("F2DDA8"), "sweater_shade": p.rgb("D6B980"), "shirt": p.rgb("FAFAFC"),
                             "ribbon": p.rgb("3AA070"), "clip": p.rgb("FFD84A"), "ink": p.rgb("7A5A30")}),
    # Tall, messy black hair, glasses and a grey-green hoodie.
    "sota": Figure("sota", 330, 620, (165, 92, 54), girl=False, skin=SKIN,
                   hair={"base": p.rgb("22242E"), "shade": p.rgb("121318"), "light": p.rgb("5A6070"), "ink": p.rgb("08080C")},
                   eyes={"iris_top": p.rgb("1E2630"), "iris_bottom": p.rgb("7A8A9A"), "ink": p.rgb("14141A")},
                   clothes={"hoodie": p.rgb("5E7468"), "hoodie_shade": p.rgb("465A50"), "string": p.rgb("EDEDE6"),
                            "tee": p.rgb("2A2E36"), "frame": p.rgb("2A2A34"), "ink": p.rgb("1E2822")}),
}

EXPRESSIONS = ("normal", "smile", "surprised", "sad", "angry")
MOUTHS = ("closed", "open", "smile")
