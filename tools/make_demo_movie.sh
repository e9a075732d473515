#!/bin/sh
# Makes the demo game's opening movie (from the game's own pictures and music) and the movie
# tests' fixtures (from synthetic sources) with the ffmpeg command-line tool.
#
#   tools/make_demo_movie.sh demo      -> game/movies/opening.webm
#   tools/make_demo_movie.sh title     -> game/movies/title.webm
#   tools/make_demo_movie.sh fixtures  -> tests/engine/video/fixtures/*
#   tools/make_demo_movie.sh           -> all three
#
# The fixtures are 64 x 36, 30 fps, 2 s: frame N shows N in binary as eight vertical stripes,
# 8 pixels wide each, bit k (value 2^k) in the stripe at x = 8k..8k+7, white for 1 and black for
# 0, so a test reads which frame is shown from the picture alone, through lossy coding.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
FF="ffmpeg -hide_banner -loglevel error -y"

# The opening: four shots from the game's own pictures, each a slow camera move, joined by
# cross-fades. The station at dusk pans right; the riverbank zooms in under falling petals; the
# cast slides in one by one over the rooftop; the promise drifts out under petals while the
# title fades in and out on the dark hill below the pair. The movie fades in from black and out to black, with the ending theme's
# opening bars under it. The pictures are scaled up twice before the camera moves over them, so
# a move steps by half a pixel and does not shimmer. One thread and bit-exact flags everywhere:
# the same sources make the same bytes.
demo() {
  out="$ROOT/game/movies"
  img="$ROOT/game/images"
  mkdir -p "$out"
  font=$(title_font)
  # Shot lengths in frames at 30 fps; each cross-fade takes 24 frames (0.8 s) off the total.
  a=90 b=90 c=96 d=126
  chars=""
  for who in mio ren akari sota; do
    chars="$chars -loop 1 -t 3.2 -i $img/characters/${who}_body.png"
    chars="$chars -loop 1 -t 3.2 -i $img/characters/${who}_face_smile.png"
    chars="$chars -loop 1 -t 3.2 -i $img/characters/${who}_mouth_smile.png"
  done
  # Inputs: 0..3 the shots' pictures, 4 the petals, 5 the music, 6..17 the cast's layers.
  # shellcheck disable=SC2086
  $FF -filter_complex_threads 1 \
      -i "$img/bg/station_dusk.png" -i "$img/bg/riverbank_spring.png" \
      -i "$img/bg/rooftop_sunset.png" -i "$img/cg/promise.png" \
      -loop 1 -t 4.2 -i "$img/effects/petals_strip.png" \
      -i "$ROOT/game/sounds/bgm_memory.ogg" \
      $chars \
      -filter_complex "$(demo_graph "$a" "$b" "$c" "$d" "$font")" \
      -map "[v]" -map "[a]" -threads 1 \
      -c:v libvpx-vp9 -b:v 760k -maxrate 1000k -bufsize 1500k -deadline good -cpu-used 2 \
      -row-mt 0 -tile-columns 0 -frame-parallel 0 -auto-alt-ref 1 -lag-in-frames 16 -g 150 \
      -pix_fmt yuv420p -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv \
      -c:a libopus -b:a 64k \
      -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1 \
      "$out/opening.webm"
}

# The title movie, which plays before the title screen and whenever the title is left alone: the
# story's places go by in cross-fades (the riverbank zooming in under petals, the classroom and
# the rooftop at sunset panning past), then the title screen's own background settles to the
# framing the title screen shows while the logo fades in over it, to the title theme's opening.
# 11.6 s; the same care for identical bytes as the opening.
title() {
  out="$ROOT/game/movies"
  img="$ROOT/game/images"
  mkdir -p "$out"
  a=90 b=90 c=90 d=150
  # shellcheck disable=SC2086
  $FF -filter_complex_threads 1 \
      -i "$img/bg/riverbank_spring.png" -i "$img/bg/classroom_day.png" \
      -i "$img/bg/rooftop_sunset.png" -i "$img/ui/title_bg.png" \
      -loop 1 -t 5.2 -i "$img/effects/petals_strip.png" \
      -loop 1 -t 5.2 -i "$img/ui/title_logo.png" \
      -i "$ROOT/game/sounds/BGMPA.ogg" \
      -filter_complex "$(title_graph "$a" "$b" "$c" "$d")" \
      -map "[v]" -map "[a]" -threads 1 \
      -c:v libvpx-vp9 -b:v 380k -maxrate 520k -bufsize 800k -deadline good -cpu-used 2 \
      -row-mt 0 -tile-columns 0 -frame-parallel 0 -auto-alt-ref 1 -lag-in-frames 16 -g 150 \
      -pix_fmt yuv420p -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv \
      -c:a libopus -b:a 64k \
      -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1 \
      "$out/title.webm"
}

# $1..$4: the shots' lengths in frames. Inputs: 0..3 the pictures, 4 the petals, 5 the logo,
# 6 the title theme.
title_graph() {
  a=$1 b=$2 c=$3 d=$4
  fade=24
  ab=$((a - fade)) abc=$((a + b - 2 * fade)) abcd=$((a + b + c - 3 * fade))
  total=$((a + b + c + d - 3 * fade))
  sec() { echo "$1" | awk '{ printf "%.4f", $1 / 30 }'; }
  petals="format=rgba,colorchannelmixer=aa=0.8"
  cat <<GRAPH
[0:v]$(move $a "1+0.08*on/$((a - 1))" "iw/2-iw/zoom/2" "ih*0.45-ih/zoom*0.45")[s1b];
[4:v]$petals,split[p1][p2];
[s1b][p1]overlay=x='-mod(t*140,1600)':y='-30+t*22':shortest=1,format=gbrp[s1];
[1:v]$(move $b 1.1 "(iw-iw/zoom)*(1-on/$((b - 1)))" "(ih-ih/zoom)*0.4")[s2];
[2:v]$(move $c 1.1 "(iw-iw/zoom)*on/$((c - 1))" "(ih-ih/zoom)*0.5")[s3];
[3:v]$(move $d "1.12-0.12*min(1,on/$((d - 40)))" "iw/2-iw/zoom/2" "ih/2-ih/zoom/2")[s4b];
[5:v]format=rgba,fade=t=in:st=1.6:d=1.4:alpha=1[logo];
[s4b][p2]overlay=x='-mod(t*110,1600)':y='-50+t*18':shortest=1[s4p];
[s4p][logo]overlay=x=230:y=40:shortest=1,format=gbrp[s4];
[s1][s2]xfade=transition=fade:duration=$(sec $fade):offset=$(sec $ab)[x1];
[x1][s3]xfade=transition=fade:duration=$(sec $fade):offset=$(sec $abc)[x2];
[x2][s4]xfade=transition=fade:duration=$(sec $fade):offset=$(sec $abcd),
fade=t=in:st=0:d=0.8,fade=t=out:st=$(sec $((total - 15))):d=0.5,
scale=out_color_matrix=bt709:out_range=tv,format=yuv420p[v];
[6:a]atrim=0:$(sec $total),afade=t=in:d=0.3,afade=t=out:st=$(sec $((total - 45))):d=1.5,
aresample=48000,aformat=sample_fmts=fltp:channel_layouts=stereo[a]
GRAPH
}

# The Japanese font the setup script installs (fonts-ipafont-gothic), or one fontconfig offers.
title_font() {
  for f in /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf; do
    [ -f "$f" ] && { echo "$f"; return; }
  done
  f=$(fc-match -f '%{file}' ':lang=ja' 2>/dev/null || true)
  [ -n "$f" ] || { echo "no Japanese font found: run scripts/setup" >&2; exit 1; }
  echo "$f"
}

# A camera move over one picture scaled to 2560 x 1440: $1 frames, $2 zoom, $3 x, $4 y
# (zoompan expressions of the output frame `on`).
move() {
  echo "scale=2560:1440:flags=lanczos,zoompan=z='$2':x='$3':y='$4':d=$1:s=1280x720:fps=30,format=gbrp"
}

# $1..$4: the shots' lengths in frames; $5: the title's font file.
demo_graph() {
  a=$1 b=$2 c=$3 d=$4 font=$5
  fade=24
  ab=$((a - fade)) abc=$((a + b - 2 * fade)) abcd=$((a + b + c - 3 * fade))
  total=$((a + b + c + d - 3 * fade))
  sec() { echo "$1" | awk '{ printf "%.4f", $1 / 30 }'; }
  petals="format=rgba,colorchannelmixer=aa=0.85"
  # Each of the cast eases in from below, one after another, and holds.
  cast=""
  x0=150 n=0
  for who in mio ren akari sota; do
    i=$((6 + 3 * n))
    cast="$cast[$i:v][$((i + 1)):v]overlay[${who}f];[${who}f][$((i + 2)):v]overlay,format=rgba,\
fade=t=in:st=$(sec $((12 + 10 * n))):d=0.6:alpha=1[$who];"
    n=$((n + 1))
  done
  slide() { # $1 who, $2 index, $3 x, $4 height
    t0=$(sec $((12 + 10 * $2)))
    echo "overlay=x=$3:y='720-$4+80*pow(1-min(1,max(0,(t-$t0)/0.9)),2)'"
  }
  cat <<GRAPH
[0:v]$(move $a 1.12 "(iw-iw/zoom)*on/$((a - 1))" "(ih-ih/zoom)*0.35")[s1];
[1:v]$(move $b "1+0.10*on/$((b - 1))" "iw/2-iw/zoom/2" "ih*0.4-ih/zoom*0.4")[s2b];
[4:v]$petals,split[p1][p2];
[s2b][p1]overlay=x='-mod(t*150,1600)':y='-40+t*25':shortest=1,format=gbrp[s2];
[2:v]$(move $c 1.08 "(iw-iw/zoom)*(1-on/$((c - 1)))" "(ih-ih/zoom)*0.5")[s3bg];
${cast}[s3bg][mio]$(slide mio 0 $x0 580)[c1];[c1][ren]$(slide ren 1 $((x0 + 260)) 560)[c2];
[c2][akari]$(slide akari 2 $((x0 + 540)) 560)[c3];[c3][sota]$(slide sota 3 $((x0 + 800)) 620),format=gbrp[s3];
[3:v]$(move $d "1.14-0.14*on/$((d - 1))" "iw/2-iw/zoom/2" "ih*0.45-ih/zoom*0.45")[s4b];
[s4b][p2]overlay=x='-mod(t*110,1600)':y='-60+t*20':shortest=1,
drawtext=fontfile=$font:text='春の終わりに':fontsize=76:fontcolor=0xFFF1E0:x=(w-text_w)/2:y=h*0.81:
borderw=2:bordercolor=0xE89AB0@0.5:shadowx=0:shadowy=3:shadowcolor=0x100818@0.7:
alpha='min(1,max(0,(t-1.0)/0.8))*min(1,max(0,(3.7-t)/0.6))',format=gbrp[s4];
[s1][s2]xfade=transition=fade:duration=$(sec $fade):offset=$(sec $ab)[x1];
[x1][s3]xfade=transition=fade:duration=$(sec $fade):offset=$(sec $abc)[x2];
[x2][s4]xfade=transition=fade:duration=$(sec $fade):offset=$(sec $abcd),
fade=t=in:st=0:d=0.8,fade=t=out:st=$(sec $((total - 18))):d=0.6,
scale=out_color_matrix=bt709:out_range=tv,format=yuv420p[v];
[5:a]atrim=0:$(sec $total),afade=t=in:d=0.6,afade=t=out:st=$(sec $((total - 60))):d=2,
aresample=48000,aformat=sample_fmts=fltp:channel_layouts=stereo[a]
GRAPH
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
  title) title ;;
  fixtures) fixtures ;;
  all) demo; title; fixtures ;;
  *) echo "usage: $0 [demo|title|fixtures|all]" >&2; exit 2 ;;
esac
