#!/usr/bin/env bash
# F11 and Alt+Enter under Xvfb, with no window manager or with openbox: six presses of each
# (in and out three times), and after every press the program still runs and the X display
# shows the window's stage letterboxed to the window's real size: bars black (no channel above
# 8), the four coloured quarters of the corners game at the stage's four corners (within 8 of
# each channel). The window is made 1600 x 700 first, so that a stage drawn for another size
# than the window's shows in the bars or in a corner.
# - openbox: the window goes fullscreen (1920 x 1200, bars above and below) and back;
# - none: every press is refused with one log line and the window stays as it is.
# At the end the program ends with status 0 when told to (SIGTERM), and has logged no X error.
# ADVPLAY_SHOTS=DIR keeps the pictures taken there, to look at.
# Usage: fullscreen_test.sh none|openbox PATH/TO/advplay PATH/TO/advplay_image_probe GAME_DIR
set -euo pipefail

usage="usage: fullscreen_test.sh none|openbox PATH/TO/advplay PATH/TO/advplay_image_probe GAME_DIR"
manager=${1:?$usage}
app=${2:?$usage}
probe=${3:?$usage}
game=${4:?$usage}
case "$manager" in none | openbox) ;; *) echo "$usage" >&2; exit 2 ;; esac
if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ]; then
  exec env ADVPLAY_INSIDE_XVFB=1 "$(dirname "$0")/xvfb_run.sh" 1920x1200x24 "$0" "$@"
fi

source "$(dirname "$0")/app_support.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0  # see demo_window_test.sh
make_work
wm=
stop_wm() { if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; fi; }
trap 'cleanup; stop_wm' EXIT
if [ "$manager" = openbox ]; then
  # Openbox runs its start-up command once it manages the screen.
  openbox --startup "touch $work/wm-ready" >"$work/wm.txt" 2>&1 &
  wm=$!
  for _ in $(seq 1 100); do [ -f "$work/wm-ready" ] && break; sleep 0.1; done
  [ -f "$work/wm-ready" ] || { cat "$work/wm.txt"; echo "FAIL: openbox did not start"; exit 1; }
fi

start_app --game "$game"
# By the process: the window's title is the game's business.
for _ in $(seq 1 300); do
  wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the app ended early"
  sleep 0.1
done
[ -n "$wid" ] || fail "the app's window did not appear"

refusals() { grep -c 'fullscreen refused' "$work/out.txt" || true; }

# place: the window's size and where it is on the screen, as WIDTH, HEIGHT, X, Y. (xdotool's
# geometry counts a window manager's title bar into the window's position.)
place() {
  eval "$(xwininfo -id "$wid" 2>/dev/null | awk -F: '
    /Absolute upper-left X/ { print "X=" $2 } /Absolute upper-left Y/ { print "Y=" $2 }
    /^ *Width/ { print "WIDTH=" $2 } /^ *Height/ { print "HEIGHT=" $2 }' | tr -d ' ')"
}

# settle W H: until the window is W x H and its picture shows the letterboxed stage (20 s at most:
# a sanitizer build on a loaded machine draws slowly).
settle() {
  local want="$1x$2" shown=
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || fail "the app ended (after: $step)"
    place
    if [ "${WIDTH}x${HEIGHT}" = "$want" ]; then
      ffmpeg -loglevel error -f x11grab -draw_mouse 0 -video_size "$want" -i "$DISPLAY+$X,$Y" -frames:v 1 \
        -pix_fmt rgba -y "$work/shot.png" || fail "ffmpeg could not read the X display"
      shown=$("$probe" corners "$work/shot.png") || fail "the picture cannot be measured"
      [ -z "${ADVPLAY_SHOTS:-}" ] || cp "$work/shot.png" "$ADVPLAY_SHOTS/$manager-${step// /-}.png"
      boxed "$shown" && { echo "$step: ${want}, bars and corners $shown"; return 0; }
    fi
    sleep 0.2
  done
  fail "after $step: wanted the stage letterboxed in $want, the window is ${WIDTH}x${HEIGHT}, bars and corners: $shown"
}

# boxed "BAR_MAX TL TR BL BR": black bars, and each quarter's colour at its corner.
boxed() {
  echo "$1" | awk '
    function near(c, r, g, b, v) { split(c, v, ","); return v[1] - r <= 8 && r - v[1] <= 8 && v[2] - g <= 8 && g - v[2] <= 8 && v[3] - b <= 8 && b - v[3] <= 8 }
    { exit !($1 <= 8 && near($2, 200, 40, 40) && near($3, 40, 200, 40) && near($4, 40, 40, 200) && near($5, 200, 200, 40)) }'
}

step="start"
xdotool windowsize "$wid" 1600 700
settle 1600 700
presses=0
for key in F11 alt+Return; do
  for round in 1 2 3 4 5 6; do
    step="$key press $round"
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool key "$key"
    presses=$((presses + 1))
    if [ "$manager" = none ]; then
      # The refusal says the press was taken; the picture is looked at even without one.
      for _ in $(seq 1 50); do [ "$(refusals)" -ge "$presses" ] && break; sleep 0.1; done
      settle 1600 700
      [ "$(refusals)" -eq "$presses" ] || fail "after $step: $(refusals) refusal line(s), wanted $presses"
    elif [ $((round % 2)) -eq 1 ]; then
      settle 1920 1200
    else
      settle 1600 700
    fi
  done
done

[ "$manager" = none ] || [ "$(refusals)" -eq 0 ] || fail "openbox makes windows fullscreen, yet a switch was refused"
! grep -q '^advplay: warning: X:' "$work/out.txt" || fail "the display server refused requests"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the app ended with status $status when told to end"
echo "ok: $presses presses with window manager '$manager'; the app ran on, the stage stayed letterboxed"
