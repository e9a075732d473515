#!/bin/sh
# Makes the demo game's movie and the movie tests' fixtures with the ffmpeg command-line tool,
# from synthetic sources only (colour fields, drawn boxes, sine tones).
#
#   tools/make_demo_movie.sh demo      -> game/movies/opening.webm
#   tools/make_demo_movie.sh fixtures  -> tests/engine/video/fixtures/*
#   tools/make_demo_movie.sh           -> both
#
# The fixtures are 64 x 36, 30 fps, 2 s: frame N shows N in binary as eight vertical stripes,
# 8 pixels wide each, bit k (value 2^k) in the stripe at x = 8k..8k+7, white for 1 and black for
# 0, so a test reads which frame is shown from the picture alone, through lossy coding.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
FF="ffmpeg -hide_banner -loglevel error -y"

demo() {
  out="$ROOT/game/movies"
  mkdir -p "$out"
  # A dusk-blue field; a warm box slides across it, a pale bar slides in beneath, a second box
  # blinks each second. The sound is a soft two-tone chord that swells in and out. The colour
  # sources draw with the BT.601 matrix, and the file says so: an HD movie that says nothing is
  # read as BT.709.
  $FF -f lavfi -i "color=c=0x1B2140:s=1280x720:r=30:d=4" \
      -f lavfi -i "color=c=0xE8A84C:s=200x200:r=30:d=4" \
      -f lavfi -i "color=c=0xF4EBD6:s=1120x24:r=30:d=4" \
      -f lavfi -i "sine=f=220:sample_rate=48000:d=4" \
      -f lavfi -i "sine=f=330:sample_rate=48000:d=4" \
      -filter_complex "[0:v][1:v]overlay=x='80+t*240':y=240[a1];\
[a1][2:v]overlay=x='-1040+t*280':y=520[a2];\
[a2]drawbox=x=1040:y=80:w=120:h=120:color=0x7FB3D5:t=fill:enable='lt(mod(t,1),0.5)'[v];\
[3:a][4:a]amix=inputs=2,volume=0.6,afade=t=in:d=0.8,afade=t=out:st=3.2:d=0.8,\
aformat=channel_layouts=stereo[a]" \
      -map "[v]" -map "[a]" \
      -c:v libvpx-vp9 -b:v 300k -maxrate 400k -deadline good -cpu-used 4 -row-mt 1 -pix_fmt yuv420p \
      -colorspace smpte170m -color_primaries smpte170m -color_trc smpte170m -color_range tv \
      -c:a libopus -b:a 48k \
      "$out/opening.webm"
}

# $1: output file; the rest: codec options. Frame N carries N in binary stripes.
stripes() {
  file="$1"
  shift
  $FF -f lavfi -i "color=c=black:s=64x36:r=30:d=2,format=yuv420p,\
geq=lum='if(bitand(N\,pow(2\,floor(X/8)))\,235\,16)':cb=128:cr=128" "$@" "$file"
}

fixtures() {
  out="$ROOT/tests/engine/video/fixtures"
  mkdir -p "$out"
  tone="sine=f=440:sample_rate=48000:d=2"
  stripes "$out/stripes_vp9_opus.webm" -f lavfi -i "$tone" -ac 2 \
      -c:v libvpx-vp9 -crf 10 -b:v 0 -c:a libopus -b:a 32k -shortest
  stripes "$out/stripes_h264_aac.mp4" -f lavfi -i "$tone" -ac 2 \
      -c:v libx264 -crf 10 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 48k -shortest
  stripes "$out/stripes_vp9_silent.webm" -c:v libvpx-vp9 -crf 10 -b:v 0
  stripes "$out/stripes_vp9_vorbis.webm" -f lavfi -i "$tone" -ac 2 \
      -c:v libvpx-vp9 -crf 10 -b:v 0 -c:a libvorbis -q:a 2 -shortest
}

case "${1:-all}" in
  demo) demo ;;
  fixtures) fixtures ;;
  all) demo; fixtures ;;
  *) echo "usage: $0 [demo|fixtures|all]" >&2; exit 2 ;;
esac
