"""The demo music's instruments: each a function (frequency, held seconds, velocity 0..1) ->
one note as a mono numpy array that ends at zero. A note's samples depend only on those three
values (noise is seeded from them), so a bar copied elsewhere renders to the same samples.
Drums are made once, like the samples of a drum machine.
"""

import numpy as np

from demo_synth import SR, adsr, fade_edges, harmonics, rng_of, saw, spectral_filter, vibrato_phase, bandpass, \
    highpass, lowpass


def _time(n):
    return np.arange(n) / SR


def piano(freq, held, vel):
    """Struck strings: slightly stretched partials, two detuned strings each, a quick first
    decay then a long ring; the damper ends the note."""
    ring = max(held, 0.05)
    n = int((ring + 0.45) * SR)
    t = _time(n)
    out = np.zeros(n)
    low = (261.6 / freq) ** 0.5
    for k in range(1, 13):
        fk = k * freq * np.sqrt(1.0 + 0.00025 * k * k)
        if fk > 16000:
            break
        amp = (1.0 / k ** 1.1) * np.exp(-(k - 1) * (0.55 - 0.35 * vel))
        slow = 3.2 * low / (1.0 + 0.45 * (k - 1))
        decay = 0.65 * np.exp(-t / (0.35 * slow)) + 0.35 * np.exp(-t / slow)
        beat = 0.0007 * (1 + 0.3 * k)
        out += amp * decay * 0.5 * (np.sin(2 * np.pi * fk * (1 + beat) * t) + np.sin(2 * np.pi * fk * (1 - beat) * t))
    damper = np.where(t < ring, 1.0, np.exp(-(t - ring) / 0.07))
    hammer = rng_of("hammer", round(freq, 3), round(held, 4), round(vel, 3)).normal(size=n) * np.exp(-t / 0.004)
    hammer = spectral_filter(hammer, bandpass(freq, 4 * freq + 1500, 1))
    note = (out * damper + 0.15 * hammer) * (0.35 + 0.65 * vel)
    return fade_edges(note, 0.001, 0.02)


def electric_piano(freq, held, vel):
    """A tine piano: frequency modulation at the note's own frequency, bright at the strike and
    mellow as it rings."""
    env = adsr(held, 0.003, 2.8, 0.0, 0.35, 1.5)
    n = len(env)
    t = _time(n)
    index = (0.8 + 1.6 * vel) * np.exp(-t / 0.35) + 0.25
    tone = np.sin(2 * np.pi * freq * t + index * np.sin(2 * np.pi * freq * t))
    tine = 0.12 * vel * np.sin(2 * np.pi * 7.0 * freq * t) * np.exp(-t / 0.05)
    return fade_edges((tone + tine) * env * (0.4 + 0.6 * vel), 0.001, 0.01)


def flute(freq, held, vel):
    """A soft breathy lead: few harmonics, a vibrato that grows in, a little breath."""
    env = adsr(held, 0.07, 0.3, 0.78, 0.28)
    n = len(env)
    phase = vibrato_phase(freq, n, 5.0, 0.0045, 0.3)
    tone = harmonics(phase, [1.0, 0.28, 0.1, 0.04], freq)
    breath = rng_of("breath", round(freq, 3), round(held, 4)).normal(size=n)
    breath = spectral_filter(breath, bandpass(freq * 0.8, freq * 3.0, 2)) * 0.12
    return tone * env * vel + breath * env * vel


def clarinet(freq, held, vel):
    """Mostly odd harmonics: a round, woody lead."""
    env = adsr(held, 0.03, 0.15, 0.8, 0.12)
    phase = vibrato_phase(freq, len(env), 5.5, 0.003, 0.25)
    tone = harmonics(phase, [1.0, 0.03, 0.45, 0.03, 0.22, 0.02, 0.1, 0.0, 0.05], freq)
    return tone * env * vel


def oboe(freq, held, vel):
    """A reedy, nasal lead with its strongest partials above the fundamental."""
    env = adsr(held, 0.05, 0.2, 0.85, 0.2)
    phase = vibrato_phase(freq, len(env), 5.6, 0.005, 0.25)
    tone = harmonics(phase, [0.45, 1.0, 0.8, 0.5, 0.32, 0.22, 0.14, 0.08, 0.05], freq)
    return tone * env * vel * 0.6


def soft_bass(freq, held, vel):
    env = adsr(held, 0.008, 0.6, 0.55, 0.15)
    t = _time(len(env))
    tone = np.sin(2 * np.pi * freq * t) + 0.25 * np.sin(4 * np.pi * freq * t) + 0.08 * np.sin(6 * np.pi * freq * t)
    return tone * env * vel


def pluck_bass(freq, held, vel):
    """A plucked string bass: the upper partials fade first."""
    env = adsr(held, 0.004, 1.2, 0.3, 0.08)
    t = _time(len(env))
    tone = np.zeros(len(env))
    for k in range(1, 7):
        tone += (1.0 / k) * np.exp(-t * (1.5 + 4.0 * k)) * np.sin(2 * np.pi * k * freq * t)
    tone += 0.5 * np.sin(2 * np.pi * freq * t)
    return tone * env * vel


def _saw_stack(freq, n, detune_cents, seed, vibrato=0.0):
    out = np.zeros(n)
    rng = rng_of("stack", seed, round(freq, 3))
    for cents in detune_cents:
        f = freq * 2 ** (cents / 1200.0)
        if vibrato:
            phase = vibrato_phase(f, n, 5.2 + cents * 0.03, vibrato, 0.2) + rng.uniform()
        else:
            phase = rng.uniform() + f * _time(n)
        out += saw(phase, f / SR)
    return out / len(detune_cents)


def pad(freq, held, vel):
    """Three detuned saws, slow to swell and slow to let go (filtered on its stem)."""
    env = adsr(held, 0.9, 1.0, 0.85, 1.4, 1.5)
    return _saw_stack(freq, len(env), (-9, 0, 8), "pad") * env * vel


def strings(freq, held, vel):
    """A bowed section: detuned saws, each with a vibrato of its own."""
    env = adsr(held, 0.35, 0.6, 0.9, 0.7, 1.5)
    return _saw_stack(freq, len(env), (-6, 0, 7), "strings", 0.003) * env * vel


def staccato_strings(freq, held, vel):
    env = adsr(held, 0.006, 0.18, 0.05, 0.06)
    return _saw_stack(freq, len(env), (-5, 5), "staccato") * env * vel


def marimba(freq, held, vel):
    """A wooden bar: the fundamental, its tuned fourth partial and a knock, all dying fast."""
    n = int(min(held + 0.6, 1.4) * SR)
    t = _time(n)
    tone = np.sin(2 * np.pi * freq * t) * np.exp(-t / (0.32 * (440.0 / freq) ** 0.3))
    tone += 0.35 * vel * np.sin(2 * np.pi * 4.0 * freq * t) * np.exp(-t / 0.06)
    tone += 0.12 * vel * np.sin(2 * np.pi * 9.9 * freq * t) * np.exp(-t / 0.015)
    return fade_edges(tone * vel, 0.0008, 0.05)


def glockenspiel(freq, held, vel):
    """Metal bars: inharmonic partials that ring a second or so."""
    n = int(1.8 * SR)
    t = _time(n)
    tone = np.zeros(n)
    for ratio, amp, tau in ((1.0, 1.0, 0.9), (2.76, 0.32, 0.35), (5.40, 0.12, 0.14), (8.93, 0.05, 0.06)):
        if ratio * freq < 18000:
            tone += amp * np.sin(2 * np.pi * ratio * freq * t) * np.exp(-t / tau)
    return fade_edges(tone * vel, 0.0005, 0.1)


def celesta(freq, held, vel):
    """Hammered plates: a gentle bell with nearly harmonic partials."""
    n = int(2.2 * SR)
    t = _time(n)
    tone = np.zeros(n)
    for ratio, amp, tau in ((1.0, 1.0, 1.1), (2.0, 0.3, 0.4), (3.01, 0.1, 0.18), (4.2, 0.05, 0.08)):
        if ratio * freq < 18000:
            tone += amp * np.sin(2 * np.pi * ratio * freq * t) * np.exp(-t / tau)
    return fade_edges(tone * vel, 0.001, 0.15)


# ---------------------------------------------------------------------------------------------
# Drums: each made once


def kick(depth=1.0):
    n = int(0.5 * SR)
    t = _time(n)
    freq = 44.0 + 80.0 * np.exp(-t / 0.035)
    body = np.sin(2 * np.pi * np.cumsum(freq) / SR) * np.exp(-t / 0.17)
    click = spectral_filter(rng_of("kick").normal(size=n) * np.exp(-t / 0.002), lowpass(4000, 1))
    return fade_edges(depth * (body + 0.2 * click), 0.0005, 0.05)


def heartbeat():
    """A low, soft double thump."""
    n = int(0.9 * SR)
    t = _time(n)
    out = np.zeros(n)
    for start, level in ((0.0, 1.0), (0.24, 0.7)):
        u = np.maximum(t - start, 0.0)
        freq = 36.0 + 30.0 * np.exp(-u / 0.04)
        thump = np.sin(2 * np.pi * np.cumsum(freq * (t >= start)) / SR) * np.exp(-u / 0.12) * (t >= start)
        out += level * thump
    return fade_edges(out, 0.001, 0.1)


def snare():
    n = int(0.35 * SR)
    t = _time(n)
    tone = (np.sin(2 * np.pi * 190 * t) + 0.5 * np.sin(2 * np.pi * 330 * t)) * np.exp(-t / 0.04)
    noise = spectral_filter(rng_of("snare").normal(size=n), bandpass(1200, 9000, 1)) * np.exp(-t / 0.08)
    return fade_edges(0.5 * tone + 0.9 * noise, 0.0005, 0.05)


def hat(open_=False):
    n = int((0.35 if open_ else 0.1) * SR)
    t = _time(n)
    noise = spectral_filter(rng_of("hat", open_).normal(size=n), highpass(7000, 2))
    return fade_edges(noise * np.exp(-t / (0.11 if open_ else 0.022)), 0.0003, 0.02)


def shaker():
    n = int(0.12 * SR)
    t = _time(n)
    noise = spectral_filter(rng_of("shaker").normal(size=n), bandpass(5000, 12000, 2))
    return fade_edges(noise * (t / 0.015).clip(0, 1) * np.exp(-t / 0.035), 0.0003, 0.02)


def swell(seconds):
    """A cymbal played backwards: a hiss that rises to the next bar line."""
    n = int(seconds * SR)
    t = _time(n)
    noise = spectral_filter(rng_of("swell", seconds).normal(size=n), bandpass(3000, 14000, 1))
    return fade_edges(noise * (t / seconds) ** 3, 0.001, 0.03)


def timpani(freq):
    n = int(2.0 * SR)
    t = _time(n)
    tone = np.zeros(n)
    for ratio, amp, tau in ((1.0, 1.0, 0.8), (1.5, 0.5, 0.5), (1.99, 0.3, 0.35), (2.44, 0.15, 0.25)):
        tone += amp * np.sin(2 * np.pi * ratio * freq * t) * np.exp(-t / tau)
    hit = spectral_filter(rng_of("timpani", freq).normal(size=n) * np.exp(-t / 0.01), lowpass(2000, 1))
    return fade_edges(tone + 0.3 * hit, 0.001, 0.2)
