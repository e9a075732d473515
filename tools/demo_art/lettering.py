"""Words on the pictures: the outlines of a font's glyphs turned into shapes like every other one
here (signed distances, negative inside), so lettering takes outlines, glows and shadows the way
the panels do. The fonts are Debian's IPA fonts (fonts-ipafont-gothic, which the setup script
installs, and fonts-ipafont-mincho); the outlines are read with fontTools (python3-fonttools)
and drawn by our own code, so the same font file always gives the same pixels.

    GOTHIC  the labels (IPA P Gothic)        MINCHO  the title and the studio mark (IPA P Mincho)
"""
import functools
import os

import numpy as np

GOTHIC = ("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",)
MINCHO = ("/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",)


class _FlatPen:
    """Collects a glyph's contours as polygons, curves cut into short straight pieces."""

    def __init__(self, glyph_set):
        from fontTools.pens.basePen import BasePen

        contours = self.contours = []

        class Pen(BasePen):
            def _moveTo(self, pt):
                contours.append([pt])

            def _lineTo(self, pt):
                contours[-1].append(pt)

            def _qCurveToOne(self, p1, p2):
                p0 = contours[-1][-1]
                for t in np.linspace(0, 1, 9)[1:]:
                    contours[-1].append(tuple((1 - t) ** 2 * np.array(p0) + 2 * (1 - t) * t * np.array(p1) + t ** 2 * np.array(p2)))

            def _curveToOne(self, p1, p2, p3):
                p0 = contours[-1][-1]
                for t in np.linspace(0, 1, 11)[1:]:
                    contours[-1].append(tuple((1 - t) ** 3 * np.array(p0) + 3 * (1 - t) ** 2 * t * np.array(p1)
                                              + 3 * (1 - t) * t ** 2 * np.array(p2) + t ** 3 * np.array(p3)))

            def _closePath(self):
                pass

        self.pen = Pen(glyph_set)


@functools.lru_cache(maxsize=None)
def _font(paths):
    from fontTools.ttLib import TTFont

    for path in paths:
        if os.path.exists(path):
            return TTFont(path)
    raise SystemExit("no font at " + " or ".join(paths) + ": apt-get install fonts-ipafont-gothic fonts-ipafont-mincho")


@functools.lru_cache(maxsize=None)
def _glyph(paths, char):
    """(advance, contours) of one character in font units, y up."""
    font = _font(paths)
    name = font.getBestCmap()[ord(char)]
    glyphs = font.getGlyphSet()
    pen = _FlatPen(glyphs)
    glyphs[name].draw(pen.pen)
    return glyphs[name].width, [np.array(c, np.float64) for c in pen.contours if len(c) > 2]


class Text:
    """A line of `text` set in `font` at `size` pixels to the em, with `tracking` extra pixels
    between characters, placed so that its ink's centre lies at (cx, cy). `box` is the ink's
    bounding box in picture pixels; `shape` the signed distance of the letters."""

    def __init__(self, text, font, size, cx, cy, tracking=0.0):
        units = _font(font)["head"].unitsPerEm
        scale = size / units
        self.glyphs = []  # (edges as (ax, ay, ex, ey) arrays, ink box)
        pen_x = 0.0
        placed = []
        for char in text:
            advance, contours = _glyph(font, char)
            if contours:
                placed.append([np.column_stack([pen_x + c[:, 0] * scale, -c[:, 1] * scale]) for c in contours])
            pen_x += advance * scale + tracking
        points = np.concatenate([np.concatenate(g) for g in placed])
        x0, y0 = points.min(axis=0)
        x1, y1 = points.max(axis=0)
        dx, dy = cx - (x0 + x1) / 2, cy - (y0 + y1) / 2
        self.box = (x0 + dx, y0 + dy, x1 + dx, y1 + dy)
        for contours in placed:
            contours = [c + (dx, dy) for c in contours]
            pts = np.concatenate(contours)
            edges = np.concatenate([np.column_stack([c, np.roll(c, -1, axis=0) - c]) for c in contours])
            self.glyphs.append((edges[(edges[:, 2] != 0) | (edges[:, 3] != 0)], (*pts.min(axis=0), *pts.max(axis=0))))

    def shape(self, X, Y):
        """Distance to the nearest outline, negative where the contours wind round the point
        (the non-zero rule: a font's strokes may overlap)."""
        best = np.full(X.shape, np.inf, np.float32)
        winding = np.zeros(X.shape, np.int16)
        for edges, (gx0, gy0, gx1, gy1) in self.glyphs:
            rows = (Y[:, 0] >= gy0 - 64) & (Y[:, 0] <= gy1 + 64)
            cols = (X[0] >= gx0 - 64) & (X[0] <= gx1 + 64)
            if not rows.any() or not cols.any():
                continue
            r0, r1 = np.flatnonzero(rows)[[0, -1]]
            c0, c1 = np.flatnonzero(cols)[[0, -1]]
            x, y = X[r0:r1 + 1, c0:c1 + 1], Y[r0:r1 + 1, c0:c1 + 1]
            near = best[r0:r1 + 1, c0:c1 + 1]
            turns = winding[r0:r1 + 1, c0:c1 + 1]
            for ax, ay, ex, ey in edges.astype(np.float32):
                wx, wy = x - ax, y - ay
                t = np.clip((wx * ex + wy * ey) / (ex * ex + ey * ey), 0, 1)
                np.minimum(near, (wx - ex * t) ** 2 + (wy - ey * t) ** 2, out=near)
                if ey != 0:
                    up, down = (ay <= y) & (y < ay + ey), (ay + ey <= y) & (y < ay)
                    left = x < ax + (y - ay) * (ex / ey)
                    turns += (up & left).astype(np.int16) - (down & left).astype(np.int16)
        dist = np.sqrt(best)
        return np.where(winding != 0, -dist, dist)

    def padded(self, pad):
        """The ink's box grown by `pad` pixels: where a fill of the letters has to look."""
        x0, y0, x1, y1 = self.box
        return (x0 - pad, y0 - pad, x1 + pad, y1 + pad)
