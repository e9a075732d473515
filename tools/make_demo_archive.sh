#!/bin/sh
# Builds game/AssetBundles/memories.zip, the archive that the demo's third chapter imports
# (`!import memories AS:memories`) for its flashback: the riverbank and 澪 as an old photograph
# remembers them, made from the game's own pictures with ffmpeg (a sepia colour mix, and a
# darkened edge on the background). The archive carries its own FileList.json, so its names are
# those of the pictures they were made from (the background becomes bg_riverbank_memory).
# Run it again whenever those pictures change:
#
#   tools/make_demo_art.py && tools/make_demo_archive.sh [GAME_DIR]
#
# Needs ffmpeg, python3 and zip. The same pictures give the same archive, byte for byte.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-"$root/game"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The picture file of a name in the game's table (its path there, with the .png it has).
source_of() {
  path=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]][1])' \
    "$game/FileList.json" "$1") || { echo "$1 is not in $game/FileList.json" >&2; exit 1; }
  [ -f "$game/$path.png" ] || { echo "$game/$path.png is missing: draw the pictures first" >&2; exit 1; }
  echo "$game/$path.png"
}

sepia="colorchannelmixer=.393:.769:.189:0:.349:.686:.168:0:.272:.534:.131:0"
# tone NAME OUT_NAME EXTRA_FILTER: one picture of the archive, under pictures/OUT_NAME.png.
tone() {
  mkdir -p "$work/pictures"
  ffmpeg -hide_banner -loglevel error -y -i "$(source_of "$1")" -vf "format=rgba,$sepia$3" \
    -pix_fmt rgba -fflags +bitexact -flags +bitexact "$work/pictures/$2.png"
}

# Half size: the stage scales it up, and a memory may be soft.
tone bg_riverbank_spring bg_riverbank_memory ",vignette=angle=PI/4:dither=0,scale=640:360"
for layer in body face_normal face_smile face_surprised mouth_closed mouth_open mouth_smile; do
  tone "chara_mio_$layer" "chara_mio_$layer" ""
done

# The archive's table: every picture under its own name.
(
  cd "$work"
  printf '{\n'
  first=1
  for file in pictures/*.png; do
    name=$(basename "$file" .png)
    [ "$first" = 1 ] || printf ',\n'
    printf '  "%s": ["Resources", "pictures/%s"]' "$name" "$name"
    first=0
  done
  printf '\n}\n'
) >"$work/FileList.json"

mkdir -p "$game/AssetBundles"
out="$game/AssetBundles/memories.zip"
rm -f "$out"
# Fixed times and order, no extra attributes: the archive depends on its contents only.
find "$work" -exec touch -d "2024-01-01 00:00:00" {} +
(cd "$work" && find FileList.json pictures -type f | LC_ALL=C sort | zip -q -X -D -9 "$out" -@)
echo "$out"
