#!/bin/sh
# Writes the demo game's sounds into game/sounds/; the same bytes every run.
#
# The music, the effects and the stream effects come from the synthesiser in tools/ (numpy, then
# ffmpeg's libvorbis): make_demo_sounds.py says which is which, demo_music.py holds the scores,
# demo_effects.py the effects, demo_synth.py and demo_instruments.py the sound making. The music
# is Ogg Vorbis with an intro and a loop section tagged LOOPSTART/LOOPLENGTH in samples, rendered
# so that the loop's last sample leads into its first.
#
# Two older sounds come from ffmpeg's own signal sources here (bit-exact flags):
#   se_chime.wav      a short effect, 16-bit mono 22.05 kHz: a bell-like ping over a puff of noise.
#   mio_001.opus      a voice-like clip, Ogg Opus mono: three short sung syllables.
#
#   tools/make_demo_sounds.sh [OUT_DIR]       everything (about a minute)
#   tools/make_demo_sounds.py [OUT_DIR] --only bgm_daily se_door      just those
# Needs ffmpeg (with libvorbis and libopus) and python3 with numpy (Debian: python3-numpy).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/game/sounds"}
mkdir -p "$out"
quiet="-hide_banner -loglevel error -y"
exact="-fflags +bitexact -flags:a +bitexact -map_metadata -1"
# One line: the filter graph reads the expressions.
oneline() { printf '%s' "$1" | tr '\n' ' '; }

# The first python3 that has numpy: a virtual environment's may not, the system's does.
python=python3
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import numpy' 2>/dev/null; then python=$candidate; break; fi
done
"$python" "$root/tools/make_demo_sounds.py" "$out"

ffmpeg $quiet -f lavfi -i "sine=frequency=1320:sample_rate=22050:duration=0.6" \
  -f lavfi -i "anoisesrc=color=pink:seed=7:amplitude=0.3:sample_rate=22050:duration=0.6" \
  -filter_complex "[0]volume=0.5,afade=t=out:st=0.02:d=0.58:curve=exp[ping];[1]afade=t=out:st=0:d=0.15[puff];[ping][puff]amix=inputs=2:normalize=0" \
  $exact -c:a pcm_s16le -ac 1 "$out/se_chime.wav"

voice="st(0, floor(t/0.3)); st(1, mod(t,0.3)/0.3);
st(2, if(eq(ld(0),0), 220+40*ld(1), if(eq(ld(0),1), 262-30*ld(1), 196+20*ld(1))));
if(lt(t,0.9), (0.3*sin(2*PI*ld(2)*t) + 0.12*sin(4*PI*ld(2)*t) + 0.06*sin(6*PI*ld(2)*t))*sin(PI*ld(1)), 0)"
voice=$(oneline "$voice")
ffmpeg $quiet -f lavfi -i "aevalsrc=exprs='$voice':sample_rate=48000:duration=1.0" \
  $exact -c:a libopus -b:a 24k "$out/mio_001.opus"
