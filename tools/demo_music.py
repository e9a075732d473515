"""The demo game's five pieces of music, and how a piece becomes an intro and a seamless loop.

A piece is an intro and a loop section of whole bars. It is rendered as intro, loop, loop, so
that the second loop begins with the tails (releases, echoes, reverb) of the first: the file is
the intro followed by that second loop, whose last sample then leads into its own first, and
LOOPSTART/LOOPLENGTH mark it. Each intro ends with the loop's last bar, and its final moment
crossfades into what the loop's last bar sounds like, so the way into the loop is as smooth as
the way round it.
"""

import numpy as np

import demo_instruments as ins
from demo_synth import SR, Stem, convolve, hz, loudness_lufs, lowpass, midi_of, ping_pong, reverb_ir, rng_of, \
    soft_clip, spectral_filter

_QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
    "sus4": (0, 5, 7), "sus2": (0, 2, 7), "m7b5": (0, 3, 6, 10), "7b9": (0, 4, 7, 10, 13), "m6": (0, 3, 7, 9),
    "add9": (0, 4, 7, 14), "dim": (0, 3, 6),
}


class Chord:
    """'A/C#', 'Em7', 'Bbmaj7': pitch classes of the chord and its bass."""

    def __init__(self, name):
        body, _, bass = name.partition("/")
        root_len = 2 if len(body) > 1 and body[1] in "#b" else 1
        self.root = midi_of(body[:root_len] + "0") % 12
        self.intervals = _QUALITIES[body[root_len:]]
        self.bass = midi_of(bass + "0") % 12 if bass else self.root

    def tones(self):
        return [(self.root + i) % 12 for i in self.intervals]

    def in_window(self, low, count=None):
        """Chord tones as MIDI notes in [low, low + 12), lowest first (a close voicing)."""
        tones = self.tones()[:count] if count else self.tones()
        return sorted(low + (pc - low) % 12 for pc in tones)

    def bass_note(self, low):
        return low + (self.bass - low) % 12


class Piece:
    """Parts (instruments with their mix), and events on the intro's and the loop's own beats."""

    def __init__(self, name, bpm, intro_bars, loop_bars, beats_per_bar=4, room=(2.0, 1.5), target_lufs=-14.0):
        self.name = name
        self.beat = 60.0 / bpm
        self.bar_beats = beats_per_bar
        self.intro_bars, self.loop_bars = intro_bars, loop_bars
        self.room = room
        self.target_lufs = target_lufs
        self.parts = {}
        self.events = {"intro": [], "loop": []}

    def part(self, name, instrument, pan=0.0, gain=1.0, reverb=0.25, delay=0.0, tone=None):
        self.parts[name] = dict(instrument=instrument, pan=pan, gain=gain, reverb=reverb, delay=delay, tone=tone)

    def note(self, section, part, beat, beats, midi, vel=0.8, held=None):
        """A note `beats` long (sounding for `held` beats when given: a pedal, a let-ring)."""
        self.events[section].append((part, beat, held if held is not None else beats, midi, vel))

    def melody(self, section, part, text, vel=0.8, transpose=0, start_bar=0, legato=0.95):
        """Notes like 'F#5:1.5 E5:.5 | D5:2 r:2', bars between '|' (each must fill its bar)."""
        beat = start_bar * self.bar_beats
        for number, bar in enumerate(text.split("|")):
            filled = 0.0
            for token in bar.split():
                pitch, _, length = token.partition(":")
                length = float(length)
                if pitch != "r":
                    accent = 1.0 if (beat + filled) % 1 == 0 else 0.9
                    self.note(section, part, beat + filled, length, midi_of(pitch) + transpose, vel * accent,
                              held=length * legato)
                filled += length
            assert abs(filled - self.bar_beats) < 1e-6, f"{self.name} {part} bar {number + 1}: {filled} beats"
            beat += self.bar_beats

    def chords(self, text):
        """'D | A/C# | Asus4:2 A:2' -> [(beat, beats, Chord)]; a bar of one chord needs no length."""
        out = []
        for number, bar in enumerate(text.split("|")):
            tokens = bar.split()
            filled = 0.0
            for token in tokens:
                name, _, length = token.partition(":")
                length = float(length) if length else self.bar_beats / len(tokens)
                out.append((number * self.bar_beats + filled, length, Chord(name)))
                filled += length
        return out

    def seconds(self, beats):
        return beats * self.beat

    def samples(self, beats):
        return int(round(beats * self.beat * SR))


# ---------------------------------------------------------------------------------------------
# Rendering


_TAIL = 8.0  # seconds after a section's end that its notes, echoes and reverb may still sound


def _jitter(piece, part, beat, midi):
    """A player's small, steady unevenness: late by up to 6 ms, the same for the same note."""
    return rng_of(piece.name, part, round(beat, 4), midi).uniform(0.0, 0.006)


def _render_section(piece, section, part, length):
    setup = piece.parts[part]
    stem = Stem(length + int(_TAIL * SR))
    cache = {}
    for name, beat, beats, midi, vel in piece.events[section]:
        if name != part:
            continue
        key = (round(hz(midi), 4), round(piece.seconds(beats), 5), round(vel, 4))
        if key not in cache:
            cache[key] = setup["instrument"](*key)
        start = piece.samples(beat) + int(_jitter(piece, part, beat, midi) * SR)
        stem.add(start, cache[key], setup["pan"])
    return stem.data


def render(piece):
    """The piece as the file will hold it: (stereo samples, loop start, loop length)."""
    intro = piece.samples(piece.intro_bars * piece.bar_beats)
    loop = piece.samples(piece.loop_bars * piece.bar_beats)
    total = intro + 2 * loop + int(_TAIL * SR)
    dry, to_reverb, to_delay = (np.zeros((total, 2)) for _ in range(3))
    for part, setup in piece.parts.items():
        stem = np.zeros((total, 2))
        intro_stem = _render_section(piece, "intro", part, intro)
        loop_stem = _render_section(piece, "loop", part, loop)
        stem[:len(intro_stem)] += intro_stem[:total]
        for copy in (0, 1):
            at = intro + copy * loop
            stem[at:at + len(loop_stem)] += loop_stem[:total - at]
        if setup["tone"]:
            stem = spectral_filter(stem, setup["tone"])
        stem *= setup["gain"]
        dry += stem
        to_reverb += setup["reverb"] * stem
        to_delay += setup["delay"] * stem
    echoes = ping_pong(to_delay, piece.seconds(0.75), 0.38)[:total]
    dry[:len(echoes)] += echoes
    to_reverb[:len(echoes)] += 0.6 * echoes
    rt60, damping = piece.room
    mix = dry + convolve(to_reverb, reverb_ir(rt60 + 0.6, rt60, damping, piece.name))[:total]
    return _master(piece, mix, intro, loop), intro, loop


def _master(piece, mix, intro, loop):
    steady = mix[intro + loop:intro + 2 * loop]
    mix = mix * 10 ** ((piece.target_lufs - loudness_lufs(steady)) / 20.0)
    mix = soft_clip(mix)
    fade = int(0.25 * SR)
    w = (0.5 - 0.5 * np.cos(np.pi * np.arange(fade) / fade))[:, None]
    head = mix[:intro].copy()
    head[intro - fade:] = (1 - w) * head[intro - fade:] + w * mix[intro + loop - fade:intro + loop]
    return np.concatenate([head, mix[intro + loop:intro + 2 * loop]])


# ---------------------------------------------------------------------------------------------
# Helpers for the arrangements


def arpeggio(piece, section, part, chords, low, pattern, step=0.5, vel=0.6, ring=1.5, top=True):
    """Broken chords: `pattern` indexes the chord's close voicing from `low` (with the lowest
    tone an octave up appended when `top`), one note every `step` beats."""
    for beat, beats, chord in chords:
        notes = chord.in_window(low, 3)
        if top:
            notes = notes + [notes[0] + 12]
        count = int(round(beats / step))
        for i in range(count):
            idx = pattern[i % len(pattern)]
            accent = 1.0 if (i * step) % 2 == 0 else (0.85 if (i * step) % 1 == 0 else 0.72)
            piece.note(section, part, beat + i * step, step, notes[idx % len(notes)], vel * accent,
                       held=min(step * ring, beats - i * step))


def held_chords(piece, section, part, chords, low, vel=0.5, count=None):
    for beat, beats, chord in chords:
        for m in chord.in_window(low, count):
            piece.note(section, part, beat, beats, m, vel, held=beats)


# ---------------------------------------------------------------------------------------------
# The pieces


def evening():
    """Calm, at dusk: D major, a tine piano's broken chords under a flute."""
    p = Piece("bgm_evening", 76, 2, 8, room=(2.2, 1.6))
    p.part("keys", ins.electric_piano, pan=-0.25, gain=0.55, reverb=0.35)
    p.part("pad", ins.pad, gain=0.16, reverb=0.5, tone=lowpass(1300, 2))
    p.part("bass", ins.soft_bass, gain=0.55, reverb=0.1)
    p.part("lead", ins.flute, pan=0.15, gain=0.42, reverb=0.35, delay=0.2)
    p.part("bell", ins.celesta, pan=0.4, gain=0.12, reverb=0.5)
    loop = p.chords("D | A/C# | Bm | G | D/F# | G | Em7 | Asus4:2 A:2")
    intro = p.chords("Gmaj7 | Asus4:2 A:2")
    for section, chords in (("loop", loop), ("intro", intro)):
        arpeggio(p, section, "keys", chords, 57, [0, 1, 2, 3, 1, 2, 3, 2])
        held_chords(p, section, "pad", chords, 55, 0.5)
        for beat, beats, chord in chords:
            root = chord.bass_note(33)
            if beats > 2:
                p.note(section, "bass", beat, 2.5, root, 0.8)
                p.note(section, "bass", beat + 2.5, 1.5, root + 7, 0.6)
            else:
                p.note(section, "bass", beat, beats, chord.bass_note(33), 0.75)
    tune = ("F#5:1.5 E5:.5 D5:1 A4:1 | C#5:1.5 D5:.5 E5:2 | D5:1.5 C#5:.5 B4:1 F#4:1 | G4:1.5 A4:.5 B4:1 D5:1 |"
            "A5:1.5 F#5:.5 D5:1 E5:1 | G5:1.5 F#5:.5 E5:1 D5:1 | E5:1.5 D5:.5 B4:1 E5:1 | D5:2 C#5:1.5 A4:.5")
    p.melody("loop", "lead", tune, 0.8)
    p.melody("loop", "bell", "r:1 A5:1 F#5:2 | r:1 B5:1 G5:2 | r:1 G5:1 B5:2 | r:2 E5:2", 0.7, 12, start_bar=4)
    p.melody("intro", "lead", "r:4 | D5:2 C#5:1.5 A4:.5", 0.8)
    p.melody("intro", "bell", "r:4 | r:2 E5:2", 0.7, 12)
    return p


def daily():
    """Light school days: C major, marimba and plucked bass, a clarinet, brushes of drums."""
    p = Piece("bgm_daily", 126, 2, 16, room=(1.3, 1.2))
    p.part("marimba", ins.marimba, pan=-0.3, gain=0.5, reverb=0.25)
    p.part("bass", ins.pluck_bass, gain=0.6, reverb=0.08)
    p.part("lead", ins.clarinet, pan=0.12, gain=0.38, reverb=0.25, delay=0.12)
    p.part("glock", ins.glockenspiel, pan=0.4, gain=0.12, reverb=0.3)
    p.part("pad", ins.strings, pan=0.05, gain=0.1, reverb=0.4, tone=lowpass(2200, 2))
    p.part("kick", lambda f, h, v: ins.kick() * v, gain=0.55, reverb=0.05)
    p.part("snare", lambda f, h, v: ins.snare() * v, pan=0.05, gain=0.2, reverb=0.2)
    p.part("hat", lambda f, h, v: ins.hat() * v, pan=-0.15, gain=0.11, reverb=0.1)
    loop = p.chords("C | G/B | Am | Em/G | F | C/E | Dm7 | G7 | C | G/B | Am | Em/G | F | G | C | G7")
    intro = p.chords("Fmaj7:2 Dm7:2 | G7")
    tune = ("E5:.5 G5:.5 C6:1 B5:.5 G5:.5 E5:1 | D5:.5 G5:.5 B5:1 A5:.5 G5:.5 D5:1 |"
            "C5:.5 E5:.5 A5:1 G5:.5 E5:.5 C5:1 | B4:1 E5:.5 G5:.5 G5:1.5 r:.5 |"
            "A5:1 G5:.5 F5:.5 E5:1 F5:1 | G5:1.5 E5:.5 C5:2 | D5:.5 E5:.5 F5:.5 A5:.5 C6:1 A5:1 |"
            "B5:1 A5:.5 G5:.5 F5:1 D5:1 | E5:.5 G5:.5 C6:1 B5:.5 G5:.5 E5:1 | D5:.5 G5:.5 B5:1 D6:1 B5:1 |"
            "C6:1 B5:.5 A5:.5 E5:1 A5:1 | G5:1.5 E5:.5 B4:2 | A5:.5 C6:.5 A5:.5 F5:.5 G5:1 A5:1 |"
            "B5:.5 D6:.5 B5:.5 G5:.5 A5:1 B5:1 | C6:2 G5:1 E5:1 | F5:1 E5:.5 D5:.5 B4:1 D5:1")
    last_bar = "F5:1 E5:.5 D5:.5 B4:1 D5:1"
    p.melody("loop", "lead", tune, 0.8, -12, legato=0.85)
    p.melody("loop", "glock", "|".join(tune.split("|")[8:]), 0.6, 0, start_bar=8)
    p.melody("intro", "lead", "r:4 |" + last_bar, 0.8, -12, legato=0.85)
    for section, chords in (("loop", loop), ("intro", intro)):
        arpeggio(p, section, "marimba", chords, 60, [0, 2, 1, 2, 3, 2, 1, 2], ring=1.0)
        held_chords(p, section, "pad", chords, 55, 0.45, 3)
        for beat, beats, chord in chords:
            root, fifth = chord.bass_note(36), chord.bass_note(36) + 7
            steps = [(0, root, 0.9), (1.5, root, 0.5), (2, fifth, 0.85), (3, root + 12, 0.55), (3.5, fifth, 0.5)]
            for at, m, vel in steps:
                if at < beats:
                    p.note(section, "bass", beat + at, 0.5, m, vel, held=min(0.9, beats - at))
    _daily_drums(p)
    return p


def _daily_drums(p):
    """Hats on every eighth; kick and snare from the intro's last bar on, with a fill in the
    bar that leads back to the loop's start."""
    for section, count in (("loop", p.loop_bars), ("intro", p.intro_bars)):
        for bar in range(count):
            b = bar * 4
            for i in range(8):
                p.note(section, "hat", b + i * 0.5, 0.5, 60, 0.8 if i % 2 else 0.55)
            if section == "intro" and bar < count - 1:
                continue
            for at in (0, 2, 2.5) if bar % 2 else (0, 2):
                p.note(section, "kick", b + at, 0.5, 36, 0.9)
            fill = bar == count - 1
            hits = [(1, 0.8), (2.5, 0.5), (3, 0.7), (3.5, 0.85)] if fill else [(1, 0.8), (3, 0.8)]
            for at, vel in hits:
                p.note(section, "snare", b + at, 0.5, 38, vel)


def tension():
    """Unease: D minor, a pulse of short strings, a heartbeat, a lonely oboe."""
    p = Piece("bgm_tension", 96, 2, 12, room=(2.0, 1.8))
    p.part("pulse", ins.staccato_strings, pan=-0.25, gain=0.3, reverb=0.25, tone=lowpass(1500, 2))
    p.part("strings", ins.strings, pan=0.2, gain=0.16, reverb=0.45, tone=lowpass(2400, 2))
    p.part("cello", ins.strings, pan=-0.1, gain=0.22, reverb=0.3, tone=lowpass(1200, 2))
    p.part("lead", ins.oboe, pan=0.15, gain=0.34, reverb=0.35, delay=0.1, tone=lowpass(3200, 1))
    p.part("tremolo", ins.staccato_strings, pan=0.35, gain=0.08, reverb=0.5, tone=lowpass(4000, 2))
    p.part("heart", lambda f, h, v: ins.heartbeat() * v, gain=0.9, reverb=0.15)
    p.part("timpani", lambda f, h, v: ins.timpani(f) * v, gain=0.35, reverb=0.4)
    p.part("swell", lambda f, h, v: ins.swell(h) * v, pan=0.1, gain=0.12, reverb=0.4)
    loop = p.chords("Dm | Bb | Gm | A | Dm | Bb | Gm | A7 | Bb | Gm | Em7b5 | A7b9")
    intro = p.chords("Dm | A7b9")
    accents = [1.0, 0.55, 0.7, 1.0, 0.55, 0.7, 1.0, 0.6]
    for section, chords in (("loop", loop), ("intro", intro)):
        for beat, beats, chord in chords:
            root = chord.bass_note(38)
            for i, shift in enumerate([0, 0, 12, 0, 0, 7, 12, 7]):
                p.note(section, "pulse", beat + i * 0.5, 0.5, root + shift, accents[i], held=0.3)
            p.note(section, "cello", beat, beats, chord.bass_note(38), 0.7, held=beats)
            p.note(section, "heart", beat, 1, 40, 1.0)
        if section == "loop":
            held_chords(p, section, "strings", chords, 57, 0.6)
            _tremolo(p, section, chords[8:])
    for section, bar in (("loop", 7), ("loop", 11), ("intro", 1)):
        p.note(section, "timpani", bar * 4, 1, midi_of("A2"), 0.9)
    for section, bar in (("loop", 11), ("intro", 1)):
        p.note(section, "swell", bar * 4 + 2, 2, 60, 1.0)
    last_bar = "A5:2 G5:1 C#5:1"
    tune = ("D5:2 C5:1 A4:1 | F4:3 D4:1 | G4:2 A4:1 Bb4:1 | E5:3 C#5:1 | F5:2 E5:1 D5:1 | D5:3 Bb4:1 |"
            "G4:2 Bb4:1 D5:1 | C#5:4 | D5:1 F5:1 A5:2 | G5:2 F5:1 D5:1 | E5:2 G5:1 Bb5:1 |" + last_bar)
    p.melody("loop", "lead", tune, 0.8)
    p.melody("intro", "lead", "r:4 |" + last_bar, 0.8)
    held_chords(p, "intro", "strings", intro[1:], 57, 0.6)
    p.note("intro", "strings", 0, 4, midi_of("A3"), 0.5, held=4)
    _tremolo(p, "intro", intro[1:])
    return p


def _tremolo(p, section, chords):
    """High strings trembling on the top of each chord in sixteenths."""
    for beat, beats, chord in chords:
        top = chord.in_window(69, 3)[-1]
        for i in range(int(beats * 4)):
            p.note(section, "tremolo", beat + i * 0.25, 0.25, top, 0.8 if i % 4 == 0 else 0.6, held=0.2)


def memory():
    """Remembering, at the end: F major, a pedalled piano, strings and a celesta far off."""
    p = Piece("bgm_memory", 66, 2, 8, room=(2.8, 1.4))
    p.part("left", ins.piano, pan=-0.15, gain=0.5, reverb=0.4)
    p.part("right", ins.piano, pan=0.1, gain=0.62, reverb=0.4)
    p.part("strings", ins.strings, pan=0.2, gain=0.1, reverb=0.55, tone=lowpass(1800, 2))
    p.part("celesta", ins.celesta, pan=0.45, gain=0.14, reverb=0.6, delay=0.15)
    loop = p.chords("F | C/E | Dm | Dm/C | Bb | F/A | Gm7 | Csus4:2 C:2")
    intro = p.chords("Bbmaj7 | Csus4:2 C:2")
    order = [0, 1, 2, 3, 2, 1, 3, 2]
    for section, chords in (("loop", loop), ("intro", intro)):
        for beat, beats, chord in chords:
            bass = chord.bass_note(36)
            notes = [bass] + chord.in_window(bass + 7, 3)
            for i in range(int(beats * 2)):
                # The pedal holds every note until the chord changes.
                p.note(section, "left", beat + i * 0.5, 0.5, notes[order[i]], 0.42 if i else 0.55,
                       held=beats - i * 0.5)
        if section == "loop":
            held_chords(p, section, "strings", chords, 53, 0.55, 3)
    last_bar = "F5:2 E5:1.5 C5:.5"
    tune = ("C5:1.5 A4:.5 F5:1.5 E5:.5 | E5:1.5 D5:.5 C5:2 | D5:1.5 C5:.5 A4:1 F5:1 | E5:2 D5:1 C5:1 |"
            "D5:1.5 C5:.5 Bb4:1 F5:1 | F5:1.5 E5:.5 C5:2 | Bb4:1 C5:1 D5:1 F5:1 |" + last_bar)
    p.melody("loop", "right", tune, 0.62, legato=1.3)
    p.melody("loop", "celesta", "r:1 D6:1 F6:2 | r:1 C6:1 A5:2 | r:1 Bb5:1 D6:2 | r:2 G5:2", 0.6, 0, start_bar=4)
    p.melody("intro", "right", "r:4 |" + last_bar, 0.62, legato=1.3)
    p.melody("intro", "celesta", "r:4 | r:2 G5:2", 0.6)
    return p


def title():
    """The title theme (the runtime asks for it as BGMPA): G major and unhurried, a piano's
    flowing broken chords under a flute, strings swelling beneath and a celesta answering, so
    it can sit under the title screen for as long as the player stays there."""
    p = Piece("BGMPA", 72, 2, 8, room=(2.6, 1.5))
    p.part("keys", ins.piano, pan=-0.2, gain=0.5, reverb=0.4)
    p.part("left", ins.piano, pan=-0.1, gain=0.42, reverb=0.35)
    p.part("strings", ins.strings, pan=0.15, gain=0.12, reverb=0.55, tone=lowpass(2000, 2))
    p.part("bass", ins.soft_bass, gain=0.4, reverb=0.1)
    p.part("lead", ins.flute, pan=0.12, gain=0.4, reverb=0.4, delay=0.18)
    p.part("celesta", ins.celesta, pan=0.45, gain=0.13, reverb=0.6, delay=0.15)
    loop = p.chords("G | D/F# | Em7 | Cmaj7 | Am7 | Bm7 | C:2 D/C:2 | Dsus4:2 D:2")
    intro = p.chords("Cmaj7 | Dsus4:2 D:2")
    for section, chords in (("loop", loop), ("intro", intro)):
        arpeggio(p, section, "keys", chords, 62, [0, 1, 2, 3, 2, 1, 2, 3], ring=2.0, vel=0.5)
        held_chords(p, section, "strings", chords, 55, 0.5, 3)
        for beat, beats, chord in chords:
            bass = chord.bass_note(31)
            # The pedal holds each low note until the chord changes.
            p.note(section, "left", beat, beats, bass + 12, 0.5, held=beats)
            if beats > 2:
                p.note(section, "left", beat + 2, 2, bass + 19, 0.38, held=2)
            p.note(section, "bass", beat, beats, bass, 0.6, held=beats * 0.9)
    last_bar = "G5:2 F#5:1.5 D5:.5"
    tune = ("B5:1.5 A5:.5 G5:1 D5:1 | F#5:1.5 G5:.5 A5:2 | G5:1.5 F#5:.5 E5:1 B4:1 | E5:1.5 D5:.5 E5:1 G5:1 |"
            "C6:1.5 B5:.5 A5:1 E5:1 | B5:1.5 A5:.5 F#5:1 D5:1 | E5:1 G5:1 F#5:1 A5:1 |" + last_bar)
    p.melody("loop", "lead", tune, 0.78)
    p.melody("loop", "celesta", "r:1 E6:1 C6:2 | r:1 F#6:1 D6:2 | r:1 G6:1 A6:2 | r:2 F#6:2", 0.6, 0, start_bar=4)
    p.melody("intro", "lead", "r:4 |" + last_bar, 0.78)
    p.melody("intro", "celesta", "r:1 G6:1 E6:2 | r:2 F#6:2", 0.6)
    return p


PIECES = [evening, daily, tension, memory, title]
