#!/usr/bin/python3
"""Writes the demo game's music, effects and stream effects into game/sounds/ (see
make_demo_sounds.sh, which runs this and also makes the older chime and voice clip).

  bgm_evening, bgm_daily, bgm_tension, bgm_memory,  Ogg Vorbis 44.1 kHz stereo, quality 3, an
  BGMPA (the title theme)                           intro and a loop, tagged LOOPSTART/LOOPLENGTH
                                                    in samples (demo_music.py)
  se_door, se_footsteps, se_paper, se_impact        WAV 16-bit mono 44.1 kHz (demo_effects.py)
  se_train (stereo), se_bell                        Ogg Vorbis 44.1 kHz, quality 4: too long for WAV
  streamse_wind, streamse_river                     Ogg Vorbis 44.1 kHz stereo, quality 3, whole
      files that loop into their own start

Needs numpy (Debian's python3-numpy) and ffmpeg with libvorbis. The same bytes every run.

  tools/make_demo_sounds.py [OUT_DIR] [--only NAME ...]
"""

import argparse
import os
import subprocess
import sys
import tempfile

import numpy as np

sys.dont_write_bytecode = True  # no __pycache__ left in tools/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import demo_effects  # noqa: E402
import demo_music  # noqa: E402
from demo_synth import SR, loudness_lufs, write_wav  # noqa: E402

EFFECTS = {
    "se_door": (demo_effects.door, "wav"),
    "se_footsteps": (demo_effects.footsteps, "wav"),
    "se_paper": (demo_effects.paper, "wav"),
    "se_impact": (demo_effects.impact, "wav"),
    "se_train": (demo_effects.train, "ogg"),
    "se_bell": (demo_effects.school_bell, "ogg"),
}
AMBIENCES = {"streamse_wind": demo_effects.wind, "streamse_river": demo_effects.river}
AMBIENCE_LUFS = -24.0
EFFECT_MAX_LUFS = -18.0  # effects peak at -3 dBFS at most; the long, dense ones are turned down to this

EXACT = ["-fflags", "+bitexact", "-flags:a", "+bitexact", "-map_metadata", "-1"]


def encode_vorbis(samples, path, quality, tags=()):
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "source.wav")
        write_wav(source, samples, bits=32)
        command = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", source] + EXACT
        command += ["-c:a", "libvorbis", "-q:a", str(quality)]
        for key, value in tags:
            command += ["-metadata", f"{key}={value}"]
        subprocess.run(command + [path], check=True)


def describe(name, samples, extra=""):
    peak = 20 * np.log10(np.max(np.abs(samples)) + 1e-12)
    stereo = samples if samples.ndim == 2 else np.stack([samples, samples], axis=1)
    print(f"{name:16s} {len(samples) / SR:6.2f} s  peak {peak:6.1f} dBFS  {loudness_lufs(stereo):6.1f} LUFS {extra}")


def make_music(out, wanted):
    for build in demo_music.PIECES:
        piece = build()
        if wanted and piece.name not in wanted:
            continue
        samples, start, length = demo_music.render(piece)
        encode_vorbis(samples, os.path.join(out, piece.name + ".ogg"), 3,
                      [("LOOPSTART", start), ("LOOPLENGTH", length)])
        describe(piece.name, samples, f"loop {start}+{length} ({start / SR:.2f} s + {length / SR:.2f} s)")


def make_effects(out, wanted):
    for name, (build, kind) in EFFECTS.items():
        if wanted and name not in wanted:
            continue
        samples = build()
        stereo = samples if samples.ndim == 2 else np.stack([samples, samples], axis=1)
        samples = samples * min(1.0, 10 ** ((EFFECT_MAX_LUFS - loudness_lufs(stereo)) / 20.0))
        if kind == "wav":
            write_wav(os.path.join(out, name + ".wav"), samples, bits=16)
        else:
            encode_vorbis(samples, os.path.join(out, name + ".ogg"), 4)
        describe(name, samples)


def make_ambiences(out, wanted):
    for name, build in AMBIENCES.items():
        if wanted and name not in wanted:
            continue
        samples = build()
        samples = samples * 10 ** ((AMBIENCE_LUFS - loudness_lufs(samples)) / 20.0)
        encode_vorbis(samples, os.path.join(out, name + ".ogg"), 3)
        describe(name, samples, "loops whole")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", default=os.path.join(root, "game", "sounds"))
    parser.add_argument("--only", nargs="*", default=[], help="just these sounds")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    wanted = set(args.only)
    make_music(args.out, wanted)
    make_effects(args.out, wanted)
    make_ambiences(args.out, wanted)


if __name__ == "__main__":
    main()
