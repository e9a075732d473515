"""The demo game's sound effects and its two loopable ambiences, synthesised from noise and
resonances. Effects start and end at silence. The ambiences are built on noise that is periodic
in the file's length and on modulations of whole cycles per file, so each file loops into its
own start without a seam.
"""

import numpy as np

from demo_synth import SR, bandpass, chain, circular_noise, convolve, fade_edges, highpass, hz, lowpass, midi_of, \
    peak, periodic_wobble, reverb_ir, rng_of, spectral_filter


def _t(n):
    return np.arange(n) / SR


def _normalise(signal, peak_db):
    return signal * (10 ** (peak_db / 20.0) / (np.max(np.abs(signal)) + 1e-12))


def _room(mono, rt60, mix, seed, length=None):
    """A mono sound in a small space, back to mono."""
    ir = reverb_ir(rt60 + 0.2, rt60, 1.5, seed)
    wet = convolve(np.stack([mono, mono], axis=1), ir).mean(axis=1)
    n = length or len(wet)
    out = np.zeros(n)
    out[:len(mono)] += mono[:n]
    out += mix * wet[:n] / (np.max(np.abs(wet)) + 1e-12) * np.max(np.abs(mono))
    return out


def _modes(n, modes, rng):
    """A struck body: damped sines at its resonances, excited with random phases."""
    t = _t(n)
    out = np.zeros(n)
    for freq, amp, tau in modes:
        out += amp * np.sin(2 * np.pi * freq * t + rng.uniform(0, 0.3)) * np.exp(-t / tau)
    return out


def door():
    """A door swung shut: a short creak of the hinge, the slab's thud, the latch's click."""
    rng = rng_of("door")
    n = int(1.3 * SR)
    out = np.zeros(n)
    # The hinge: a train of tiny slips whose rate rises, through the wood's resonances.
    creak = np.zeros(int(0.45 * SR))
    at, rate = 0.0, 55.0
    while at < 0.42:
        i = int(at * SR)
        creak[i] += rng.uniform(0.5, 1.0)
        rate *= 1.02
        at += 1.0 / rate * rng.uniform(0.8, 1.2)
    creak = spectral_filter(creak, chain(bandpass(300, 3000, 1), peak(720, 3.0, 12), peak(1450, 4.0, 8)))
    creak *= np.sin(np.pi * np.linspace(0, 1, len(creak))) ** 2
    out[:len(creak)] += _normalise(creak, -14)
    slam = int(0.5 * SR)
    body = _modes(n - slam, [(92, 1.0, 0.09), (148, 0.7, 0.07), (233, 0.5, 0.05), (410, 0.3, 0.03)], rng)
    hit = spectral_filter(rng.normal(size=n - slam) * np.exp(-_t(n - slam) / 0.012), lowpass(1800, 1))
    out[slam:] += _normalise(body, -3) + _normalise(hit, -9)
    click = int(0.56 * SR)
    latch = spectral_filter(rng.normal(size=n - click) * np.exp(-_t(n - click) / 0.003), highpass(2500, 2))
    latch += 0.5 * np.sin(2 * np.pi * 3100 * _t(n - click)) * np.exp(-_t(n - click) / 0.02)
    out[click:] += _normalise(latch, -10)
    return _normalise(fade_edges(_room(out, 0.5, 0.25, "door", n), 0.002, 0.15), -3)


def footsteps():
    """Six steps on pavement, heel then sole, each a little different."""
    rng = rng_of("footsteps")
    n = int(2.9 * SR)
    out = np.zeros(n)
    for step in range(6):
        at = int((0.08 + step * 0.44 + rng.uniform(-0.015, 0.015)) * SR)
        level = rng.uniform(0.8, 1.0)
        m = int(0.18 * SR)
        t = _t(m)
        heel = spectral_filter(rng.normal(size=m), chain(lowpass(2500, 2), peak(420, 1.5, 8))) * np.exp(-t / 0.012)
        heel += 0.8 * np.sin(2 * np.pi * (95 + 20 * rng.uniform()) * t) * np.exp(-t / 0.025)
        sole = spectral_filter(rng.normal(size=m), bandpass(1500, 6000, 2)) * np.exp(-t / 0.02) * 0.35
        out[at:at + m] += level * fade_edges(heel, 0.0005, 0.02)
        lag = at + int(0.045 * SR)
        out[lag:lag + m] += level * fade_edges(sole, 0.002, 0.02)[:n - lag]
    return _normalise(fade_edges(_room(out, 0.6, 0.2, "steps", n), 0.001, 0.1), -4)


def train():
    """A train passing from left to right: rumble and roar that swell and fade, the wheels'
    paired clatter on the rail joints, a motor whine that drops as it goes by (stereo)."""
    rng = rng_of("train")
    seconds = 6.5
    n = int(seconds * SR)
    t = _t(n)
    centre = 3.2
    near = np.exp(-0.5 * ((t - centre) / 1.1) ** 2)
    rumble = circular_noise(n, lowpass(220, 2), rng) * 0.9 + circular_noise(n, bandpass(400, 2500, 1), rng) * 0.4
    clatter = np.zeros(n)
    car = 0.0
    while car < seconds:
        for offset in (0.0, 0.11):
            i = int((car + offset) * SR)
            if i < n - 2000:
                m = min(int(0.08 * SR), n - i)
                clack = _modes(m, [(620, 1.0, 0.02), (1350, 0.6, 0.012), (2900, 0.3, 0.006)], rng)
                clatter[i:i + m] += clack * rng.uniform(0.7, 1.0)
        car += 0.62
    whine_freq = 210.0 * (1.0 + 0.06 * np.tanh((centre - t) / 0.5))
    whine = np.sin(2 * np.pi * np.cumsum(whine_freq) / SR) + 0.4 * np.sin(4 * np.pi * np.cumsum(whine_freq) / SR)
    mono = near * (rumble + 1.4 * clatter) + 0.06 * near ** 2 * whine
    position = np.tanh((t - centre) / 1.0)  # -1 left .. 1 right
    left, right = np.sqrt(0.5 * (1 - position)), np.sqrt(0.5 * (1 + position))
    stereo = np.stack([mono * left, mono * right], axis=1)
    stereo = fade_edges(stereo, 0.3, 0.6)
    return _normalise(stereo, -3)


def school_bell():
    """The school chime: eight strikes of a tuned bell, the last left to ring."""
    notes = ["E5", "C5", "D5", "G4", "G4", "D5", "E5", "C5"]
    gap = 0.72
    n = int((gap * len(notes) + 3.2) * SR)
    out = np.zeros(n)
    for i, name in enumerate(notes):
        f = hz(midi_of(name))
        at = int((0.02 + i * gap + (0.36 if i >= 4 else 0.0)) * SR)
        m = min(int(3.4 * SR), n - at)
        t = _t(m)
        # Frequency modulation at a non-integer ratio gives the bell its clang; the hum and
        # the nominal an octave apart ring on after it.
        index = 2.2 * np.exp(-t / 0.5)
        strike = np.sin(2 * np.pi * f * t + index * np.sin(2 * np.pi * 1.4 * f * t)) * np.exp(-t / 1.1)
        ring = 0.5 * np.sin(2 * np.pi * 0.5 * f * t) * np.exp(-t / 1.6) + 0.25 * np.sin(2 * np.pi * 2.0 * f * t) * np.exp(-t / 0.6)
        out[at:at + m] += fade_edges(strike + ring, 0.001, 0.3)
    out = out[:n]
    return _normalise(fade_edges(_room(out, 1.8, 0.35, "bell", n), 0.001, 0.5), -3)


def paper():
    """A sheet of paper picked up and unfolded: a swish, then crackles."""
    rng = rng_of("paper")
    n = int(0.85 * SR)
    t = _t(n)
    swish = spectral_filter(rng.normal(size=n), bandpass(900, 6000, 1)) * np.sin(np.pi * np.clip(t / 0.45, 0, 1)) ** 2
    grains = np.zeros(n)
    for _ in range(70):
        at = rng.uniform(0.12, 0.75)
        i = int(at * SR)
        m = min(int(rng.uniform(0.002, 0.008) * SR), n - i)
        grains[i:i + m] += rng.normal(size=m) * np.hanning(m) * rng.uniform(0.3, 1.0) * np.sin(np.pi * (at - 0.1) / 0.7)
    grains = spectral_filter(grains, highpass(1800, 2))
    out = _normalise(swish, -12) + _normalise(grains, -5)
    return _normalise(fade_edges(out, 0.01, 0.08), -4)


def impact():
    """A heavy blow for the screen's quakes: a falling boom, a dull crack, the room ringing."""
    rng = rng_of("impact")
    n = int(2.2 * SR)
    t = _t(n)
    boom = np.sin(2 * np.pi * np.cumsum(30.0 + 70.0 * np.exp(-t / 0.12)) / SR) * np.exp(-t / 0.45)
    crack = spectral_filter(rng.normal(size=n), lowpass(900, 2)) * np.exp(-t / 0.05)
    debris = spectral_filter(rng.normal(size=n), bandpass(200, 3000, 1)) * np.exp(-t / 0.25) * 0.15
    out = _normalise(boom, -3) + _normalise(crack, -6) + debris
    out = _room(out, 1.2, 0.3, "impact", n)
    return _normalise(fade_edges(out, 0.0005, 0.4), -2)


def wind(seconds=16.0):
    """Wind over open ground: a dark rush that gusts, and two whistling bands that come and go,
    each side its own air."""
    rng = rng_of("wind")
    n = int(seconds * SR)
    rush = circular_noise(n, chain(lowpass(500, 2), highpass(60, 2)), rng, 2)
    whistle_lo = circular_noise(n, chain(bandpass(520, 760, 4)), rng, 2)
    whistle_hi = circular_noise(n, chain(bandpass(1100, 1500, 4)), rng, 2)
    gust = 0.6 + 0.4 * periodic_wobble(n, (1, 2, 3, 5), rng)
    lo = np.clip(periodic_wobble(n, (2, 3, 4), rng), 0, 1) ** 2
    hi = np.clip(periodic_wobble(n, (3, 4, 6), rng), 0, 1) ** 2
    out = rush * gust[:, None] + 0.35 * whistle_lo * (lo * gust)[:, None] + 0.18 * whistle_hi * (hi * gust)[:, None]
    return out


def river(seconds=15.0):
    """A stream over stones: a steady wash, a brighter ripple, and bubbles popping all along;
    bubbles that run past the end wrap round to the start."""
    rng = rng_of("river")
    n = int(seconds * SR)
    wash = circular_noise(n, chain(lowpass(1400, 1), highpass(120, 2)), rng, 2)
    ripple = circular_noise(n, bandpass(2500, 7000, 2), rng, 2) * (0.7 + 0.3 * periodic_wobble(n, (7, 11, 13), rng))[:, None]
    bubbles = np.zeros((n, 2))
    for _ in range(int(28 * seconds)):
        start = int(rng.uniform(0, n))
        f0 = rng.uniform(350, 1300)
        length = rng.uniform(0.01, 0.04)
        m = int(length * SR)
        t = _t(m)
        bubble = np.sin(2 * np.pi * np.cumsum(f0 * (1 + 2.5 * t / length)) / SR) * np.exp(-t / (length / 3))
        bubble = fade_edges(bubble, 0.0005, 0.003) * rng.uniform(0.2, 1.0)
        pan = rng.uniform(0.2, 0.8)
        idx = (start + np.arange(m)) % n
        bubbles[idx, 0] += bubble * (1 - pan)
        bubbles[idx, 1] += bubble * pan
    return 0.8 * wash + 0.25 * ripple + 0.9 * bubbles
