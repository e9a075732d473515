"""A small synthesiser for the demo game's music and effects, on numpy.

Instruments are functions of (frequency, held seconds, velocity) that return one note as a mono
array, tail included; every note depends on nothing else, so the same note renders to the same
samples wherever it stands (which is what lets a loop join seamlessly). Around them: envelopes,
band-limited oscillators, filters applied in the frequency domain, a convolution reverb, a
ping-pong delay, a BS.1770 loudness meter and a WAV writer.
"""

import hashlib
import math
import os
import struct

import numpy as np

SR = 44100

_NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_of(name):
    """'C#4', 'Bb3', 'A4' -> MIDI number (A4 = 69)."""
    step = _NOTE_STEPS[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def seed_of(*parts):
    """A stable seed from any values: the same note gets the same noise in every run."""
    digest = hashlib.sha1(repr(parts).encode()).digest()
    return int.from_bytes(digest[:4], "little")


def rng_of(*parts):
    return np.random.default_rng(seed_of(*parts))


# ---------------------------------------------------------------------------------------------
# Envelopes and oscillators


def adsr(held, attack, decay, sustain, release, shape=2.0):
    """Attack to 1, exponential decay toward `sustain` while held, then a release that reaches
    exactly zero with zero slope (no click however the note ends)."""
    n_held = max(1, int(round(held * SR)))
    n_rel = max(1, int(round(release * SR)))
    t = np.arange(n_held) / SR
    rise = np.clip(t / max(attack, 1e-4), 0.0, 1.0)
    fall = sustain + (1.0 - sustain) * np.exp(-np.maximum(t - attack, 0.0) / max(decay / 3.0, 1e-4))
    env = rise * fall
    tail = env[-1] * (1.0 - np.arange(1, n_rel + 1) / n_rel) ** shape
    return np.concatenate([env, tail])


def fade_edges(signal, fade_in=0.002, fade_out=0.01):
    """Raised-cosine edges, so that a sound starts and ends at zero."""
    out = np.array(signal, dtype=np.float64, copy=True)
    n_in, n_out = min(int(fade_in * SR), len(out)), min(int(fade_out * SR), len(out))
    if n_in > 0:
        out[:n_in] *= (0.5 - 0.5 * np.cos(np.pi * np.arange(n_in) / n_in)).reshape((-1,) + (1,) * (out.ndim - 1))
    if n_out > 0:
        ramp = 0.5 + 0.5 * np.cos(np.pi * np.arange(1, n_out + 1) / n_out)
        out[len(out) - n_out:] *= ramp.reshape((-1,) + (1,) * (out.ndim - 1))
    return out


def vibrato_phase(freq, n, rate=5.0, depth=0.004, delay=0.3):
    """Phase in cycles of a tone whose pitch wavers after `delay` seconds (a player's vibrato)."""
    t = np.arange(n) / SR
    amount = np.clip((t - delay) / 0.4, 0.0, 1.0) * depth
    inst = freq * (1.0 + amount * np.sin(2 * np.pi * rate * t))
    return np.cumsum(inst) / SR


def harmonics(phase, amplitudes, freq):
    """Sum of harmonics of a phase (in cycles); harmonics above 18 kHz are left out."""
    out = np.zeros_like(phase)
    for k, a in enumerate(amplitudes, start=1):
        if a and k * freq < 18000:
            out += a * np.sin(2 * np.pi * k * phase)
    return out


def saw(phase, dt):
    """Band-limited sawtooth (PolyBLEP) from a phase in cycles and its step per sample."""
    p = np.mod(phase, 1.0)
    y = 2.0 * p - 1.0
    lo = p < dt
    x = p[lo] / dt
    y[lo] -= x + x - x * x - 1.0
    hi = p > 1.0 - dt
    x = (p[hi] - 1.0) / dt
    y[hi] -= x * x + x + x + 1.0
    return y


# ---------------------------------------------------------------------------------------------
# Filters in the frequency domain (zero phase; applied to whole stems, so they cost little)


def _bins(n):
    return np.fft.rfftfreq(n, 1.0 / SR)


def spectral_filter(signal, response):
    """Multiply the spectrum of a mono or (n, 2) signal by response(frequencies in Hz). The
    signal is padded so the filter's ringing never wraps around."""
    signal = np.asarray(signal, dtype=np.float64)
    n = len(signal)
    size = 1 << int(math.ceil(math.log2(n + SR // 4)))
    gains = response(_bins(size))
    spectrum = np.fft.rfft(signal, size, axis=0)
    if signal.ndim == 2:
        gains = gains[:, None]
    return np.fft.irfft(spectrum * gains, size, axis=0)[:n]


def lowpass(cutoff, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (f / cutoff) ** (2 * order))


def highpass(cutoff, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (cutoff / np.maximum(f, 1e-3)) ** (2 * order))


def bandpass(low, high, order=2):
    lp, hp = lowpass(high, order), highpass(low, order)
    return lambda f: lp(f) * hp(f)


def peak(center, q, gain_db):
    """A resonance of `gain_db` at `center` Hz (a bell curve on a log-frequency axis)."""
    width = 1.0 / q
    return lambda f: 10 ** (gain_db / 20.0 * np.exp(-0.5 * (np.log2(np.maximum(f, 1.0) / center) / width) ** 2))


def chain(*responses):
    def response(f):
        out = np.ones_like(f)
        for r in responses:
            out = out * r(f)
        return out
    return response


def circular_noise(n, response, rng, channels=1):
    """Noise of exactly n samples shaped by `response`, periodic in n: its last sample leads into
    its first, so it loops without a seam."""
    spectrum = rng.normal(size=(n // 2 + 1, channels)) + 1j * rng.normal(size=(n // 2 + 1, channels))
    spectrum *= response(_bins(n))[:, None]
    spectrum[0] = 0.0
    out = np.fft.irfft(spectrum, n, axis=0)
    out /= np.sqrt(np.mean(out ** 2)) + 1e-12
    return out if channels > 1 else out[:, 0]


def periodic_wobble(n, cycles, rng, depth=1.0):
    """A slow random curve in -1..1 that repeats every n samples: sines of whole cycles per n."""
    t = np.arange(n) / n
    out = np.zeros(n)
    for c in cycles:
        out += rng.uniform(0.4, 1.0) * np.sin(2 * np.pi * (c * t + rng.uniform()))
    return depth * out / (np.max(np.abs(out)) + 1e-12)


# ---------------------------------------------------------------------------------------------
# Space: reverb and delay


def reverb_ir(seconds, rt60, damping, seed, predelay=0.015, width=1.0):
    """A stereo room: early reflections, then a noise tail that decays by 60 dB in rt60 and
    faster the higher the band (damping: how much faster at 8 kHz)."""
    rng = rng_of("reverb", seed)
    n = int(seconds * SR)
    t = np.arange(n) / SR
    ir = np.zeros((n, 2))
    bands = [(0, 500), (500, 1500), (1500, 4000), (4000, 22050)]
    for i, (lo, hi) in enumerate(bands):
        rt = rt60 / (1.0 + damping * i / (len(bands) - 1))
        noise = circular_noise(n, lambda f, lo=lo, hi=hi: ((f >= lo) & (f < hi)).astype(float), rng, 2)
        ir += noise * np.exp(-6.91 * t / rt)[:, None]
    mid = ir.mean(axis=1, keepdims=True)
    ir = mid + width * (ir - mid)
    onset = np.clip((t - predelay) / 0.02, 0.0, 1.0) ** 2
    ir *= onset[:, None]
    ir[-int(0.05 * SR):] *= np.linspace(1.0, 0.0, int(0.05 * SR))[:, None]
    ir /= np.sqrt(np.sum(ir ** 2) / 2)
    for delay, gain, side in ((0.011, 0.3, 0), (0.017, 0.27, 1), (0.023, 0.22, 0), (0.031, 0.18, 1)):
        ir[int(delay * SR), side] += gain
    return ir / np.sqrt(np.sum(ir ** 2) / 2)


def convolve(signal, ir):
    """Stereo signal (n, 2) through a stereo impulse response, by FFT; the tail is kept."""
    n = len(signal) + len(ir) - 1
    size = 1 << int(math.ceil(math.log2(n)))
    out = np.empty((n, 2))
    for ch in range(2):
        out[:, ch] = np.fft.irfft(np.fft.rfft(signal[:, ch], size) * np.fft.rfft(ir[:, ch], size), size)[:n]
    return out


def ping_pong(signal, delay_s, feedback, repeats=8, tone=3500.0):
    """Echoes of a stereo signal that alternate sides, each darker and quieter."""
    d = int(round(delay_s * SR))
    mono = signal.mean(axis=1)
    out = np.zeros((len(signal) + d * repeats, 2))
    echo = mono
    for k in range(1, repeats + 1):
        echo = spectral_filter(echo, lowpass(tone, 1)) * feedback
        side = (k + 1) % 2
        out[k * d:k * d + len(echo), side] += echo
    return out


# ---------------------------------------------------------------------------------------------
# Placing sounds


def pan_gains(pan):
    """Equal-power pan, -1 left .. 1 right."""
    angle = (pan + 1.0) * np.pi / 4.0
    return np.array([np.cos(angle), np.sin(angle)]) * np.sqrt(2.0)


class Stem:
    """One instrument's track: notes added at sample positions, panned to stereo."""

    def __init__(self, length):
        self.data = np.zeros((length, 2))

    def add(self, start, note, pan=0.0, gain=1.0):
        if start >= len(self.data):
            return
        end = min(len(self.data), start + len(note))
        self.data[start:end] += (gain * note[:end - start])[:, None] * pan_gains(pan)[None, :]

    def add_stereo(self, start, sound, gain=1.0):
        end = min(len(self.data), start + len(sound))
        self.data[start:end] += gain * sound[:end - start]


# ---------------------------------------------------------------------------------------------
# Loudness (ITU-R BS.1770 integrated loudness, gated)


def _biquad_response(b, a, f):
    z = np.exp(-1j * 2 * np.pi * f / SR)
    return np.abs((b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z))


def _k_weighting(f):
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / SR)
    vh = 10 ** (gain / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf = _biquad_response([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
                             [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0], f)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / SR)
    a0 = 1.0 + k / q + k * k
    high = _biquad_response([1.0, -2.0, 1.0], [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0], f)
    return shelf * high


def loudness_lufs(stereo):
    weighted = spectral_filter(stereo, _k_weighting)
    block, hop = int(0.4 * SR), int(0.1 * SR)
    power = np.cumsum(np.concatenate([np.zeros((1, 2)), weighted ** 2]), axis=0)
    starts = np.arange(0, len(weighted) - block + 1, hop)
    z = ((power[starts + block] - power[starts]) / block).sum(axis=1)
    z = z[z > 0]
    level = -0.691 + 10 * np.log10(z)
    z = z[level > -70.0]
    relative = -0.691 + 10 * np.log10(np.mean(z)) - 10.0
    z = z[-0.691 + 10 * np.log10(z) > relative]
    return -0.691 + 10 * np.log10(np.mean(z))


def soft_clip(signal, knee=0.6, ceiling=0.85):
    """Leaves everything below `knee` as it is and bends what is above smoothly toward
    `ceiling`; memoryless, so a loop stays a loop."""
    mag = np.abs(signal)
    over = mag > knee
    out = np.array(signal, copy=True)
    span = ceiling - knee
    out[over] = np.sign(signal[over]) * (knee + span * np.tanh((mag[over] - knee) / span))
    return out


# ---------------------------------------------------------------------------------------------
# Files


def write_wav(path, samples, bits=16, rate=SR):
    """Mono (n,) or stereo (n, 2) samples in -1..1 as a PCM WAV (16-bit) or float WAV (32)."""
    data = np.asarray(samples, dtype=np.float64)
    channels = 1 if data.ndim == 1 else data.shape[1]
    if bits == 16:
        # The same dither every run, wherever the file goes: triangular noise of one step.
        rng = rng_of("dither", os.path.basename(str(path)))
        dither = (rng.uniform(-0.5, 0.5, data.shape) + rng.uniform(-0.5, 0.5, data.shape)) / 32767.0
        raw = np.clip(np.round((data + dither) * 32767.0), -32768, 32767).astype("<i2").tobytes()
        fmt, block = 1, 2 * channels
    else:
        raw = data.astype("<f4").tobytes()
        fmt, block = 3, 4 * channels
    header = b"RIFF" + struct.pack("<I", 36 + len(raw)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, fmt, channels, rate, rate * block, block, 8 * block // channels)
    header += b"data" + struct.pack("<I", len(raw))
    with open(path, "wb") as out:
        out.write(header + raw)
