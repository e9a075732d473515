#!/bin/sh
# Speaks the demo game's voice lines with espeak-ng's Japanese voice and stores each as Ogg
# Opus (mono, 48 kHz, 28 kbit/s) in game/sounds/, under the names FileList.json gives them.
# The lines are the rows of tools/demo_voices.tsv; each character has a pitch and a speed of
# its own (below). The voices are committed, so only a changed line needs this again:
#
#   apt-get install espeak-ng ffmpeg
#   tools/make_demo_voices.sh [OUT_DIR]
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/game/sounds"}
table="$root/tools/demo_voices.tsv"
mkdir -p "$out"
command -v espeak-ng >/dev/null || { echo "espeak-ng is not installed (apt-get install espeak-ng)" >&2; exit 1; }

# PITCH (0..99) SPEED (words a minute): 澪 clear and a little high, 蓮 low and unhurried,
# 灯 high and quick, 颯太 in between and even.
voice_of() {
  case "$1" in
    mio) echo "66 140" ;;
    ren) echo "22 130" ;;
    akari) echo "88 180" ;;
    sota) echo "44 150" ;;
    *) echo "unknown speaker $1" >&2; exit 1 ;;
  esac
}

# The speech is band-limited like a voice recording, given a soft start, and a short tail of
# silence, so that a line never ends on a click.
shape="aresample=48000,highpass=f=90,lowpass=f=7000,afade=t=in:d=0.02,apad=pad_dur=0.15"
tab=$(printf '\t')
grep -v '^#' "$table" | while IFS="$tab" read -r file speaker text; do
  [ -n "$file" ] || continue
  set -- $(voice_of "$speaker")
  espeak-ng -v ja -p "$1" -s "$2" --stdout "$text" |
    ffmpeg -hide_banner -loglevel error -y -i - -af "$shape" -ac 1 \
      -fflags +bitexact -flags:a +bitexact -map_metadata -1 -c:a libopus -b:a 28k "$out/$file.opus"
  echo "$file.opus"
done
