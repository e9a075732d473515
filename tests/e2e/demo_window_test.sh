#!/usr/bin/env bash
# The demo game in a real window under Xvfb, played with real input from xdotool, against
# headless runs of the same game:
# - a still moment (the first message fully shown, waiting for its click) taken from the X
#   display matches a headless screenshot of that moment: mean absolute difference per colour
#   channel at most MEAN_BOUND, and at most BLUR_BOUND after a 9 × 9 blur. The click-wait mark
#   moves while the line waits, so the window's picture is held against each of two seconds of
#   headless frames of the wait and the nearest one counts;
# - the window resized to 1600 × 700 shows the stage letterboxed: black bars (no channel above
#   8) left and right of a centred 16:9 stage whose edges are drawn (mean brightness above 8);
# - clicks advance the text, and a click on the second answer button of the first choice (at
#   the place the headless state dump gives for it) takes that answer, as the trace says.
# The moments come from the headless runs' report and dump, not from frame numbers written
# here. The bounds are set from measurements (docs/testing.md has them).
# Usage: demo_window_test.sh PATH/TO/advplay PATH/TO/advplay_image_probe GAME_DIR
set -euo pipefail

usage="usage: demo_window_test.sh PATH/TO/advplay PATH/TO/advplay_image_probe GAME_DIR"
app=${1:?$usage}
probe=${2:?$usage}
game=${3:?$usage}
if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ]; then
  exec env ADVPLAY_INSIDE_XVFB=1 "$(dirname "$0")/xvfb_run.sh" 1920x1200x24 "$0" "$app" "$probe" "$game"
fi

MEAN_BOUND=0.5
BLUR_BOUND=10

source "$(dirname "$0")/app_support.sh"
# In a sanitizer build the leak check is left out: the window's system libraries and Mesa's
# driver, loaded and unloaded at run time, leave a few blocks behind at exit that are not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
prep=$(mktemp -d)
trap 'rm -rf "$prep"' EXIT

# Headless: when the first message is fully shown and where the first choice's buttons are.
"$app" --headless --auto --until-end --game "$game" --script main --data-dir "$prep/d1" --report "$prep/report" >/dev/null 2>&1 ||
  { echo "FAIL: the headless run did not end"; exit 1; }
still=$(( $(jq .timings.firstMessageFrame "$prep/report/report.json") + 30 ))
wait_frames=120
choice=$(jq '.choices[0].frame' "$prep/report/report.json")
[ "$still" -gt 30 ] && [ "$choice" != null ] || { echo "FAIL: the demo shows no message or offers no choice"; exit 1; }
shots=()
for ((f = still; f < still + wait_frames; f++)); do shots+=(--screenshot "$f:$prep/still-$f.png"); done
"$app" --headless --game "$game" --script main --data-dir "$prep/d2" --frames $((still + wait_frames)) "${shots[@]}" >/dev/null 2>&1
"$app" --headless --auto --game "$game" --script main --data-dir "$prep/d3" --frames "$choice" --dump-state "$prep/choice.json" >/dev/null 2>&1
read -r bx by < <(jq -r '.choice.buttons[1] | "\(.[0] + .[2] / 2 | floor) \(.[1] + .[3] / 2 | floor)"' "$prep/choice.json")

start_app --game "$game" --script main
trap 'cleanup; rm -rf "$prep"' EXIT
find_window

# grab NAME: the window's picture as the X display shows it, as NAME.png.
grab() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  ffmpeg -loglevel error -f x11grab -draw_mouse 0 -video_size "${WIDTH}x${HEIGHT}" -i "$DISPLAY+$X,$Y" -frames:v 1 \
    -pix_fmt rgba -y "$work/$1.png" || fail "ffmpeg could not read the X display"
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.3; }

# The opening movie plays in real time before the first line, the first time through to its end.
wait_for '"ev":"msg"' 1 40
first=$(grep -m 1 '"ev":"msg"' "$trace" | jq .frame)
# The reveal takes (still - 30 - first) frames at 60 a second; a loaded machine may play slower
# than that, so the picture is taken again, for up to 20 s more, until the line is all there.
sleep "$(awk -v f="$((still - 30 - first))" 'BEGIN { print f / 60 + 1 }')"
within() { awk -v m="$mean" -v b="$blurred" -v mb="$MEAN_BOUND" -v bb="$BLUR_BOUND" 'BEGIN { exit !(m <= mb && b <= bb) }'; }
for _ in $(seq 1 40); do
  grab window
  read -r mean blurred nearest < <("$probe" closest "$work/window.png" "$prep"/still-*.png) ||
    fail "the pictures cannot be compared"
  within && break
  sleep 0.5
done
echo "window against headless at a still moment ($(basename "$nearest")): mean $mean (at most $MEAN_BOUND), blurred max $blurred (at most $BLUR_BOUND)"
within || fail "the window does not show what the headless run drew"

xdotool windowsize "$wid" 1600 700
boxed() { [ "$WIDTH" -eq 1600 ] && [ "$HEIGHT" -eq 700 ] && awk -v b="$bar" -v e="$edge" -v n="$barPixels" 'BEGIN { exit !(b <= 8 && e > 8 && n > 0) }'; }
for _ in $(seq 1 20); do
  sleep 0.5
  grab resized
  read -r bar edge barPixels < <("$probe" letterbox "$work/resized.png")
  boxed && break
done
echo "resized to ${WIDTH} x ${HEIGHT}: brightest bar pixel $bar (at most 8), stage edges $edge (above 8), $barPixels bar pixels"
boxed || fail "the stage is not letterboxed in the window resized to 1600 x 700"
xdotool windowsize "$wid" 1280 720   # window points are stage units again
sleep 1

# Clicks go on through the text to the first choice.
messages=$(count '"ev":"msg"')
click 640 600
wait_for '"ev":"msg"' $((messages + 1))
for _ in $(seq 1 90); do
  [ "$(count '"what":"offered"')" -ge 1 ] && break
  sleep 0.7
  click 640 600
done
wait_for '"what":"offered"' 1
sleep 0.5
click "$bx" "$by"
wait_for '"what":"taken","answer":1' 1
echo "ok: the window matches the headless picture, letterboxes, and takes clicks on text and answers"
