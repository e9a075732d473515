#!/usr/bin/env bash
# The demo's key frames, rendered headless afresh, against the golden pictures of
# tests/golden/ (tools/update_goldens.sh makes them and lists them in frames.txt). GL here is
# Mesa's llvmpipe, which draws the same frame the same way every time; the bounds leave room
# for a driver's rounding, not for a changed picture: a mean absolute difference per colour
# channel of at most 0.5 and at most 10 after a 9 × 9 blur (one glyph missing from a line of
# text measures 20, a whole-picture shift of one colour step 1.0).
# Usage: golden_test.sh PATH/TO/advplay PATH/TO/advplay_image_probe SOURCE_DIR
set -euo pipefail

usage="usage: golden_test.sh PATH/TO/advplay PATH/TO/advplay_image_probe SOURCE_DIR"
app=${1:?$usage}
probe=${2:?$usage}
source_dir=${3:?$usage}
golden=$source_dir/tests/golden
MEAN_BOUND=0.5
BLUR_BOUND=10
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# In a sanitizer build the leak check is left out of these drawn runs: Mesa's driver, loaded and
# unloaded at run time, leaves a few blocks behind at exit that are not ours (the in-process
# report tests keep the driver loaded and the leak check on).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

shots=()
last=0
while read -r frame file _; do
  shots+=(--screenshot "$frame:$work/$file")
  [ "$frame" -gt "$last" ] && last=$frame
done < <(grep -v '^#' "$golden/frames.txt")
[ "${#shots[@]}" -gt 0 ] || { echo "FAIL: $golden/frames.txt lists no frame"; exit 1; }
"$app" --headless --auto --game "$source_dir/game" --script main --data-dir "$work/data" --frames "$last" "${shots[@]}" >/dev/null 2>&1 ||
  { echo "FAIL: the headless run failed"; exit 1; }

failed=0
while read -r frame file what; do
  read -r mean blurred < <("$probe" diff "$work/$file" "$golden/$file") || { echo "FAIL: $file cannot be compared"; exit 1; }
  echo "$file (frame $frame, $what): mean $mean, blurred max $blurred"
  if ! awk -v m="$mean" -v b="$blurred" -v mb="$MEAN_BOUND" -v bb="$BLUR_BOUND" 'BEGIN { exit !(m <= mb && b <= bb) }'; then
    echo "  differs from the golden picture (bounds: mean $MEAN_BOUND, blurred max $BLUR_BOUND)"
    failed=1
  fi
done < <(grep -v '^#' "$golden/frames.txt")
[ "$failed" -eq 0 ] || { echo "FAIL: fresh renders differ; if the change is meant, run tools/update_goldens.sh and look at the pictures"; exit 1; }
echo "ok: every key frame matches its golden picture"
