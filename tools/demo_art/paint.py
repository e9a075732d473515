"""The drawing kit every picture uses: a premultiplied RGBA layer that can be supersampled,
shapes given as signed distances (negative inside, in picture pixels) so their edges come out
anti-aliased, gradients, value noise and blurs. Everything is plain numpy and seeded, so a
picture is the same on every run."""
import numpy as np


# --- colours ------------------------------------------------------------------------------------

def rgb(text, alpha=1.0):
    """'#RRGGBB' as an (r, g, b, a) tuple in 0..1."""
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def mix(a, b, t):
    """Colours or arrays `a` and `b` mixed by `t` (0: a, 1: b)."""
    return tuple(x + (y - x) * t for x, y in zip(a, b)) if isinstance(a, tuple) else a + (b - a) * t


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def ramp(stops, t):
    """A colour per value of `t` from (position, colour) `stops`, sorted by position, eased between
    stops: an (..., 4) array."""
    t = np.asarray(t, np.float32)
    out = np.empty(t.shape + (4,), np.float32)
    out[...] = stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        k = smoothstep(p0, p1, t)[..., None]
        seg = np.asarray(c0, np.float32) + (np.asarray(c1, np.float32) - np.asarray(c0, np.float32)) * k
        out = np.where((t >= p0)[..., None], seg, out)
    return out


# --- the layer ----------------------------------------------------------------------------------

class Layer:
    """`width` x `height` picture pixels, drawn `ss` x `ss` times finer and averaged at the end.
    Pixels are premultiplied RGBA float32."""

    def __init__(self, width, height, ss=1, color=None):
        self.width, self.height, self.ss = width, height, ss
        self.px = np.zeros((height * ss, width * ss, 4), np.float32)
        if color is not None:
            self.px[...] = _premultiplied(np.asarray(color, np.float32))

    def grid(self, box=None):
        """Slices into the pixel array and the picture coordinates (X, Y) of the pixel centres
        in `box` (x0, y0, x1, y1 in picture pixels), clipped to the picture."""
        ss = self.ss
        if box is None:
            box = (0, 0, self.width, self.height)
        x0 = max(0, int(np.floor(box[0] * ss)))
        y0 = max(0, int(np.floor(box[1] * ss)))
        x1 = min(self.width * ss, int(np.ceil(box[2] * ss)))
        y1 = min(self.height * ss, int(np.ceil(box[3] * ss)))
        if x1 <= x0 or y1 <= y0:
            return None, None, None
        xs = (np.arange(x0, x1, dtype=np.float32) + 0.5) / ss
        ys = (np.arange(y0, y1, dtype=np.float32) + 0.5) / ss
        X, Y = np.meshgrid(xs, ys)
        return (slice(y0, y1), slice(x0, x1)), X, Y

    def cover(self, distance):
        """How much of each (sub)pixel lies inside a shape, from its signed distance."""
        return np.clip(0.5 - distance * self.ss, 0.0, 1.0)

    def fill(self, shape, color, box=None, alpha=1.0):
        """Paints `color` inside `shape` (a distance function of X, Y). `color` is an (r, g, b, a)
        tuple or a function of X, Y giving an (..., 4) straight-alpha array; `alpha` a number or
        a function of X, Y."""
        where, X, Y = self.grid(box)
        if where is None:
            return
        if shape is None:
            coverage = np.ones_like(X)
        else:
            coverage = self.cover(shape(X, Y))
            where, X, Y, coverage = _crop(where, X, Y, coverage)
            if where is None:
                return
        self.composite(where, X, Y, coverage, color, alpha)

    def composite(self, where, X, Y, coverage, color, alpha=1.0):
        paint = color(X, Y) if callable(color) else np.broadcast_to(np.asarray(color, np.float32), X.shape + (4,))
        a = paint[..., 3] * coverage * (alpha(X, Y) if callable(alpha) else alpha)
        region = self.px[where]
        region *= (1 - a)[..., None]
        region[..., :3] += paint[..., :3] * a[..., None]
        region[..., 3] += a

    def add_light(self, shape, color, box=None, strength=1.0):
        """Adds light (a glow) inside `shape`: the colour is added, not painted over."""
        where, X, Y = self.grid(box)
        if where is None:
            return
        weight = strength(X, Y) if callable(strength) else strength
        if shape is not None:
            weight = weight * self.cover(shape(X, Y))
        region = self.px[where]
        region[..., :3] += np.asarray(color[:3], np.float32) * (weight * region[..., 3])[..., None]

    def draw(self, other, left=0, top=0):
        """Another layer of the same fineness painted over this one at (left, top)."""
        h, w = other.px.shape[:2]
        y0, x0 = top * self.ss, left * self.ss
        region = self.px[y0:y0 + h, x0:x0 + w]
        src = other.px[:region.shape[0], :region.shape[1]]
        region *= (1 - src[..., 3:4])
        region += src

    def pixels(self):
        """The picture as height x width x 4 uint8, straight alpha, averaged over the fine pixels."""
        ss = self.ss
        px = self.px.reshape(self.height, ss, self.width, ss, 4).mean(axis=(1, 3)) if ss > 1 else self.px
        alpha = np.clip(px[..., 3:4], 0, 1)
        color = np.where(alpha > 1e-6, px[..., :3] / np.maximum(alpha, 1e-6), 0)
        out = np.concatenate([np.clip(color, 0, 1), alpha], axis=2)
        return np.round(out * 255).astype(np.uint8)


def _crop(where, X, Y, coverage):
    """The part of a region where `coverage` is not zero, so fills only pay for what they paint."""
    rows, cols = np.flatnonzero(coverage.any(axis=1)), np.flatnonzero(coverage.any(axis=0))
    if rows.size == 0:
        return None, None, None, None
    r0, r1, c0, c1 = rows[0], rows[-1] + 1, cols[0], cols[-1] + 1
    inner = (slice(where[0].start + r0, where[0].start + r1), slice(where[1].start + c0, where[1].start + c1))
    return inner, X[r0:r1, c0:c1], Y[r0:r1, c0:c1], coverage[r0:r1, c0:c1]


def _premultiplied(color):
    return np.concatenate([color[:3] * color[3], color[3:4]])


# --- shapes: signed distance functions of X, Y ---------------------------------------------------

def circle(cx, cy, r):
    return lambda X, Y: np.hypot(X - cx, Y - cy) - r


def ellipse(cx, cy, rx, ry, angle=0.0):
    """Close to a true distance near the edge, which is all coverage needs."""
    c, s = np.cos(angle), np.sin(angle)

    def d(X, Y):
        dx, dy = X - cx, Y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        k = np.hypot(u / rx, v / ry)
        grad = np.hypot(u / (rx * rx), v / (ry * ry))
        return (k - 1) * k / np.maximum(grad, 1e-6)
    return d


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def d(X, Y):
        qx = np.abs(X - cx) - (hw - radius)
        qy = np.abs(Y - cy) - (hh - radius)
        outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
        return outside + np.minimum(np.maximum(qx, qy), 0) - radius
    return d


def polygon(points):
    """A closed polygon (any winding, may be concave)."""
    pts = [(float(x), float(y)) for x, y in points]
    edges = [(ax, ay, bx - ax, by - ay) for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1])]

    def d(X, Y):
        best = np.full(X.shape, np.inf, np.float32)
        inside = np.zeros(X.shape, bool)
        t = np.empty_like(X)
        for ax, ay, ex, ey in edges:
            wx, wy = X - np.float32(ax), Y - np.float32(ay)
            length2 = ex * ex + ey * ey
            if length2 < 1e-12:
                continue
            np.multiply(wx, np.float32(ex / length2), out=t)
            t += wy * np.float32(ey / length2)
            np.maximum(t, 0, out=t)
            np.minimum(t, 1, out=t)
            wx -= np.float32(ex) * t
            wy -= np.float32(ey) * t
            np.minimum(best, wx * wx + wy * wy, out=best)
            if ey != 0:
                crosses = (Y < np.float32(ay)) != (Y < np.float32(ay + ey))
                inside ^= crosses & (X < np.float32(ax) + (Y - np.float32(ay)) * np.float32(ex / ey))
        dist = np.sqrt(best)
        return np.where(inside, -dist, dist)
    return d


def stroke(points, widths):
    """A line through `points` whose half-width runs through `widths` (one per point): tapered
    brush strokes, strands of hair, branches."""
    if np.isscalar(widths):
        widths = [widths] * len(points)

    def d(X, Y):
        best = np.full(X.shape, np.inf, np.float32)
        for (ax, ay), (bx, by), wa, wb in zip(points, points[1:], widths, widths[1:]):
            ex, ey = bx - ax, by - ay
            wx, wy = X - ax, Y - ay
            t = np.clip((wx * ex + wy * ey) / max(ex * ex + ey * ey, 1e-9), 0, 1)
            best = np.minimum(best, np.hypot(wx - ex * t, wy - ey * t) - (wa + (wb - wa) * t))
        return best
    return d


def bezier(p0, p1, p2, p3=None, steps=24):
    """Points along a quadratic (or, with `p3`, cubic) Bézier curve."""
    t = np.linspace(0, 1, steps)[:, None]
    p0, p1, p2 = np.array(p0, float), np.array(p1, float), np.array(p2, float)
    if p3 is None:
        pts = (1 - t) ** 2 * p0 + 2 * (1 - t) * t * p1 + t ** 2 * p2
    else:
        p3 = np.array(p3, float)
        pts = (1 - t) ** 3 * p0 + 3 * (1 - t) ** 2 * t * p1 + 3 * (1 - t) * t ** 2 * p2 + t ** 3 * p3
    return [tuple(p) for p in pts]


def tapered(points, start, middle, end):
    """Half-widths for `points`: `start` at the first, `middle` halfway, `end` at the last."""
    n = len(points)
    out = []
    for i in range(n):
        t = i / max(n - 1, 1)
        out.append(start + (middle - start) * (t * 2) if t < 0.5 else middle + (end - middle) * (t * 2 - 1))
    return out


def union(*shapes):
    return lambda X, Y: np.minimum.reduce([s(X, Y) for s in shapes])


def intersect(*shapes):
    return lambda X, Y: np.maximum.reduce([s(X, Y) for s in shapes])


def subtract(shape, cut):
    return lambda X, Y: np.maximum(shape(X, Y), -cut(X, Y))


def grow(shape, amount):
    """The shape widened by `amount` pixels (shrunk when negative)."""
    return lambda X, Y: shape(X, Y) - amount


def shifted(shape, dx, dy):
    return lambda X, Y: shape(X - dx, Y - dy)


def mirrored(shape, axis_x):
    """The shape and its mirror image about the vertical line x = `axis_x`."""
    return lambda X, Y: np.minimum(shape(X, Y), shape(2 * axis_x - X, Y))


def half_plane(ax, ay, bx, by):
    """Inside to the right of the line from a to b (y down), so a→b clockwise keeps the inside."""
    nx, ny = -(by - ay), bx - ax
    n = np.hypot(nx, ny)
    return lambda X, Y: ((X - ax) * nx + (Y - ay) * ny) / n


def band(shape, width):
    """A line `width` wide along the outline of `shape`."""
    return lambda X, Y: np.abs(shape(X, Y)) - width / 2


# --- fills ----------------------------------------------------------------------------------------

def vertical(stops, y0, y1):
    """A fill running through `stops` from y0 to y1."""
    return lambda X, Y: ramp(stops, (Y - y0) / (y1 - y0))


def linear(stops, ax, ay, bx, by):
    ex, ey = bx - ax, by - ay
    length2 = ex * ex + ey * ey
    return lambda X, Y: ramp(stops, ((X - ax) * ex + (Y - ay) * ey) / length2)


def radial(stops, cx, cy, r, squash=1.0):
    return lambda X, Y: ramp(stops, np.hypot(X - cx, (Y - cy) / squash) / r)


def glow(cx, cy, r, power=2.0, squash=1.0):
    """A soft light's strength: 1 at the centre, falling to 0 at radius `r`."""
    return lambda X, Y: np.clip(1 - np.hypot(X - cx, (Y - cy) / squash) / r, 0, 1) ** power


# --- noise ------------------------------------------------------------------------------------------

def hash01(ix, iy, seed):
    """A fixed pseudo-random value in 0..1 per integer lattice point."""
    n = (ix.astype(np.uint32) * np.uint32(374761393) + iy.astype(np.uint32) * np.uint32(668265263)
         + np.uint32(seed * 2654435761 % 2 ** 32))
    n = (n ^ (n >> np.uint32(13))) * np.uint32(1274126177)
    n = n ^ (n >> np.uint32(16))
    return n.astype(np.float32) / np.float32(2 ** 32)


def value_noise(X, Y, scale, seed):
    """Smooth noise in 0..1 with features about `scale` pixels across."""
    u, v = X / scale, Y / scale
    ix, iy = np.floor(u), np.floor(v)
    fx, fy = u - ix, v - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    ix, iy = ix.astype(np.int64), iy.astype(np.int64)
    a, b = hash01(ix, iy, seed), hash01(ix + 1, iy, seed)
    c, d = hash01(ix, iy + 1, seed), hash01(ix + 1, iy + 1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy


def fbm(X, Y, scale, seed, octaves=4, gain=0.5):
    """Noise of several sizes added up, in about 0..1."""
    total, amplitude, weight = np.zeros_like(X), 1.0, 0.0
    for octave in range(octaves):
        total += value_noise(X, Y, scale / 2 ** octave, seed + 17 * octave) * amplitude
        weight += amplitude
        amplitude *= gain
    return total / weight


def grain(layer, amount, seed):
    """A fine film grain over the whole layer: brightness jitter of about `amount`."""
    h, w = layer.px.shape[:2]
    iy, ix = np.mgrid[0:h, 0:w]
    jitter = (hash01(ix, iy, seed) - 0.5) * 2 * amount
    layer.px[..., :3] += jitter[..., None] * layer.px[..., 3:4]


def blur(array, radius, passes=3):
    """A box blur repeated `passes` times along both axes (close to a Gaussian)."""
    out = array.astype(np.float32)
    if radius < 1:
        return out
    for axis in (0, 1):
        for _ in range(passes):
            out = _box(out, int(radius), axis)
    return out


def _box(array, r, axis):
    pad = [(0, 0)] * array.ndim
    pad[axis] = (r + 1, r)
    padded = np.pad(array, pad, mode="edge")
    summed = np.cumsum(padded, axis=axis, dtype=np.float64)
    n = array.shape[axis]
    hi = np.take(summed, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(summed, np.arange(0, n), axis=axis)
    return ((hi - lo) / (2 * r + 1)).astype(np.float32)
