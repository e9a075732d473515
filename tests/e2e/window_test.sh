#!/usr/bin/env bash
# A real window under Xvfb: real clicks sent with xdotool must arrive in stage units, before
# and after resizes change the letterbox; the bars must be on the screen where the letterbox
# says, a click's mark (a redraw of that spot alone) must reach the screen, and keys must
# arrive (Escape ends the probe); the software rasteriser runs a few threads, not one per core.
# Usage: window_test.sh PATH/TO/advplay_window_probe
set -euo pipefail

probe=${1:?usage: window_test.sh PATH/TO/advplay_window_probe}
if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ]; then
  # -a: a free display number, so parallel runs do not meet.
  exec env ADVPLAY_INSIDE_XVFB=1 "$(dirname "$0")/xvfb_run.sh" 1920x1200x24 "$0" "$probe"
fi

log=$(mktemp)
"$probe" --timeout 60 >"$log" 2>&1 &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$log"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- probe output ---"
  cat "$log"
  exit 1
}

# Waits until at least COUNT lines match PATTERN.
wait_for() {
  local pattern=$1 count=${2:-1}
  for _ in $(seq 1 150); do
    [ "$(grep -c -- "$pattern" "$log" || true)" -ge "$count" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the probe ended early"
    sleep 0.1
  done
  fail "no line matching '$pattern' (wanted $count)"
}

# The COUNT-th 'down' line must carry stage coordinates X Y (within half a unit) and ON_STAGE.
expect_down() {
  local count=$1 x=$2 y=$3 onStage=$4
  wait_for '^down ' "$count"
  local line
  line=$(grep -- '^down ' "$log" | sed -n "${count}p")
  echo "$line" | awk -v x="$x" -v y="$y" -v on="$onStage" '
    function abs(v) { return v < 0 ? -v : v }
    { exit !(abs($2 - x) <= 0.5 && abs($3 - y) <= 0.5 && $4 == on) }' ||
    fail "click $count: got '$line', wanted stage ($x, $y) on stage $onStage"
}

click() {
  xdotool mousemove --window "$wid" "$1" "$2" click 1
}

# A search can meet a helper window of the GL library that is gone a moment later (and then
# fails with BadWindow): ask again.
find_window() {
  for _ in $(seq 1 50); do
    wid=$(xdotool search --onlyvisible --name '^advplay-window-probe$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && return 0
    sleep 0.1
  done
  fail "the probe's window did not appear"
}

wait_for '^ready '
find_window
# A software rasteriser draws the 2D stage with a few threads, not one per core.
rasterisers=$(cat /proc/"$pid"/task/*/comm 2>/dev/null | grep -c '^llvmpipe' || true)
[ "$rasterisers" -le 4 ] || fail "$rasterisers rasteriser threads, wanted at most 4"
wait_for '^letterbox ' 1
grep -q '^letterbox ok 0 0 1280 720$' "$log" || fail "the first frame is not the full stage"

# 1280 x 720: window points are stage units.
click 320 180
expect_down 1 320 180 1
wait_for '^up ' 1
# The click's mark is redrawn and sent alone; the screen must show it, corners untouched.
wait_for '^mark ' 1
[ "$(grep '^mark ' "$log" | sed -n 1p | cut -d' ' -f2)" = ok ] || fail "the first click's mark is not on the screen"

# 1024 x 768: the stage is 1024 x 576 at y 96, a fifth smaller.
xdotool windowsize "$wid" 1024 768
wait_for '^resize 1024 768$'
wait_for '^letterbox ' 2
grep -q '^letterbox ok 0 96 1024 576$' "$log" || fail "bars wrong after resizing to 1024 x 768"
click 256 240
expect_down 2 320 180 1
wait_for '^mark ' 2
[ "$(grep '^mark ' "$log" | sed -n 2p | cut -d' ' -f2)" = ok ] || fail "the second click's mark is not on the screen"
click 512 50  # on the top bar
expect_down 3 640 -57.5 0

# 1800 x 600: the stage is 1067 x 600 at x 366, bars left and right.
xdotool windowsize "$wid" 1800 600
wait_for '^resize 1800 600$'
wait_for '^letterbox ' 3
grep -q '^letterbox ok 366 0 1067 600$' "$log" || fail "bars wrong after resizing to 1800 x 600"
click 899 300
expect_down 4 639.4 360 1

# Keys reach the game too: Escape ends the probe.
xdotool windowfocus --sync "$wid" key Escape
wait_for '^quit$'

echo "window end-to-end: ok"
cat "$log"
