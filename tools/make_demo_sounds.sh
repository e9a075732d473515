#!/bin/sh
# Writes the demo game's sounds into game/sounds/ from ffmpeg's own signal sources, so
# nothing but this file and ffmpeg decide what they are (bit-exact flags: the same bytes again).
#
#   bgm_evening.ogg   music, Ogg Vorbis 44.1 kHz stereo: a 2 s intro, then a 4 s loop section
#                     tagged LOOPSTART=88200 LOOPLENGTH=176400 (samples at 44.1 kHz). The loop's
#                     notes start and end at zero level and its pad holds whole periods, so the
#                     join is seamless.
#   se_chime.wav      a short effect, 16-bit mono 22.05 kHz: a bell-like ping over a puff of noise.
#   mio_001.opus a voice-like clip, Ogg Opus mono: three short sung syllables.
#
#   tools/make_demo_sounds.sh [OUT_DIR]
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/game/sounds"}
mkdir -p "$out"
quiet="-hide_banner -loglevel error -y"
exact="-fflags +bitexact -flags:a +bitexact -map_metadata -1"
# One line: the filter graph reads the expressions.
oneline() { printf '%s' "$1" | tr '\n' ' '; }

# Intro: the pad fades in under a rising arpeggio. Loop: eight half-second notes, each under a
# sine envelope, over the pad (110 Hz and 165 Hz: whole periods in 4 s).
music="st(0, lt(t,2));
st(1, floor(mod(t*4, 8)));
st(2, if(eq(ld(1),0),262, if(eq(ld(1),1),330, if(eq(ld(1),2),392, if(eq(ld(1),3),523,
      if(eq(ld(1),4),494, if(eq(ld(1),5),392, if(eq(ld(1),6),330, 294))))))));
st(3, floor(mod((t-2)*2, 8)));
st(4, if(eq(ld(3),0),440, if(eq(ld(3),1),523, if(eq(ld(3),2),587, if(eq(ld(3),3),523,
      if(eq(ld(3),4),440, if(eq(ld(3),5),392, if(eq(ld(3),6),330, 392))))))));
st(5, 0.10*sin(2*PI*110*t) + 0.06*sin(2*PI*165*t));
if(ld(0),
   ld(5)*t/2 + 0.18*sin(2*PI*ld(2)*t)*sin(PI*mod(t*4,1)),
   ld(5) + 0.22*sin(2*PI*ld(4)*t)*pow(sin(PI*mod((t-2)*2,1)),2))"
music=$(oneline "$music")
ffmpeg $quiet -f lavfi -i "aevalsrc=exprs='$music|$music':sample_rate=44100:duration=6" \
  $exact -c:a libvorbis -q:a 1 -metadata LOOPSTART=88200 -metadata LOOPLENGTH=176400 "$out/bgm_evening.ogg"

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
