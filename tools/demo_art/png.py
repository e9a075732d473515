"""Writes pictures as small PNG files: the narrowest colour type that holds the picture, the
row filter that suits each row best and zlib at level 9, so the committed files stay small and
the same picture always gives the same bytes."""
import struct
import zlib

import numpy as np

_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(left, up, upper_left):
    p = left + up - upper_left
    pa, pb, pc = np.abs(p - left), np.abs(p - up), np.abs(p - upper_left)
    return np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, up, upper_left))


def _filtered_rows(rows, bpp):
    """The five PNG filters applied to every row at once: a (5, height, stride) array."""
    x = rows.astype(np.int16)
    up = np.zeros_like(x)
    up[1:] = x[:-1]
    left = np.zeros_like(x)
    left[:, bpp:] = x[:, :-bpp]
    upper_left = np.zeros_like(x)
    upper_left[1:, bpp:] = x[:-1, :-bpp]
    candidates = [x, x - left, x - up, x - (left + up) // 2, x - _paeth(left, up, upper_left)]
    return np.stack([(c & 0xFF).astype(np.uint8) for c in candidates])


def _pick_filters(filtered):
    """Per row, the filter whose bytes, read as signed, sum smallest: the usual heuristic."""
    signed = filtered.view(np.int8).astype(np.int32)
    return np.argmin(np.abs(signed).sum(axis=2), axis=0)


def _encode(rows, bpp):
    filtered = _filtered_rows(rows, bpp)
    height = rows.shape[0]
    best = None
    # The adaptive choice usually wins; a single filter for the whole picture sometimes does.
    choices = [_pick_filters(filtered)] + [np.full(height, f) for f in range(5)]
    for choice in choices:
        lines = filtered[choice, np.arange(height)]
        raw = np.concatenate([choice.astype(np.uint8)[:, None], lines], axis=1).tobytes()
        packed = zlib.compress(raw, 9)
        if best is None or len(packed) < len(best):
            best = packed
    return best


def narrowest(pixels):
    """(colour type, channels) of the smallest PNG form that loses nothing of `pixels`
    (height x width x 4 uint8, straight alpha)."""
    opaque = bool((pixels[..., 3] == 255).all())
    grey = bool((pixels[..., 0] == pixels[..., 1]).all() and (pixels[..., 1] == pixels[..., 2]).all())
    if opaque:
        return (0, pixels[..., :1]) if grey else (2, pixels[..., :3])
    return (4, pixels[..., [0, 3]]) if grey else (6, pixels)


def write_png(path, pixels):
    """`pixels`: height x width x 4 uint8, straight alpha."""
    height, width, _ = pixels.shape
    color_type, channels = narrowest(pixels)
    bpp = channels.shape[2]
    rows = np.ascontiguousarray(channels).reshape(height, width * bpp)
    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    data = _SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", _encode(rows, bpp)) + _chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)
