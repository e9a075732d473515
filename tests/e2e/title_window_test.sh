#!/usr/bin/env bash
# The demo game from its start in a real window under Xvfb, played with real clicks and keys
# from xdotool, over five runs on one data folder:
# 1. the window is named after the game (game.json's title); Enter skips the splash, two quick
#    clicks the title movie the first time; on the title a click on Extra shows the extras,
#    Escape goes back, Tab and Enter start a new game; closing the window during play keeps the
#    position in the instant save;
# 2. with that save a click on Continue resumes it;
# 3. a click on GameStart asks whether to continue; Escape answers No;
# 4. the arrow keys and Enter press GameStart, Enter answers the question Yes;
# 5. back at a fresh title, closing the window quits at once and leaves the save as it was.
# Usage: title_window_test.sh PATH/TO/advplay GAME_DIR
set -euo pipefail

usage="usage: title_window_test.sh PATH/TO/advplay GAME_DIR"
app=${1:?$usage}
game=${2:?$usage}
if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ]; then
  exec env ADVPLAY_INSIDE_XVFB=1 "$(dirname "$0")/xvfb_run.sh" 1920x1200x24 "$0" "$app" "$game"
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/app_support.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# 1280 x 720: window points are stage units. The title's buttons lie right of the centre, one
# below the other, the shown ones from the top (with no save to continue from, Extra is fourth);
# the question's Yes and No below the middle.
readonly GAME_START="1024 240" CONTINUE="1024 312" EXTRA="1024 456"
click_at() { xdotool mousemove --window "$wid" $1 click 1; }
key() { xdotool key --window "$wid" "$@"; }
close_window() { python3 "$here/close_window.py" "$wid"; }
frame_of() { grep -m 1 -- "$1" "$trace" | jq .frame; }
# title_open: the title has replaced the movie, which the click or key before it cut short (the
# movie lasts 11.6 s, 696 frames), and its intro has shown the buttons.
title_open() {
  wait_for '"ev":"screen","what":"load","name":"Title"' 1 30
  local movie title
  movie=$(frame_of '"what":"load","name":"TitleMovie"')
  title=$(frame_of '"what":"load","name":"Title"')
  [ $((title - movie)) -lt 400 ] || fail "the title movie was not cut short: the title came $((title - movie)) frames after it"
  sleep 1.5
}
# to_first_line: the game screen opens on its opening movie; two quick clicks end it (one once it
# has been seen) and the story's first line is shown.
to_first_line() {
  wait_for '"name":"ADV"' 1
  sleep 1
  click_at "640 360"
  sleep 0.1
  click_at "640 360"
  wait_for '"ev":"msg"' 1 20
}
instant_save() { cksum <"$work/data/SaveData/InstantSaveData.sav" 2>/dev/null || echo none; }

# run_app: a run on the shared data folder, with a trace of its own.
runs=0
run_app() {
  runs=$((runs + 1))
  trace=$work/trace-$runs.jsonl
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$app" --game "$game" --data-dir "$work/data" --trace "$trace" \
    >"$work/out.txt" 2>&1 &
  pid=$!
  find_window
}
# closed_within SECONDS: the run has ended, with status 0, within that time of the close.
closed_within() {
  for _ in $(seq 1 $(($1 * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" || fail "the app ended with status $? when its window was closed"
      pid=
      return 0
    fi
    sleep 0.1
  done
  fail "the app did not end within $1 s of its window being closed"
}

make_work
run_app
name=$(xdotool getwindowname "$wid")
[ "$name" = "$(jq -r .title "$game/game.json")" ] || fail "the window is named '$name', not the game's title"
wait_for '"ev":"screen","what":"load","name":"Splash"' 1
key Return
wait_for '"name":"TitleMovie"' 1
# The splash by itself lasts 3.4 s (204 frames).
[ "$(frame_of '"what":"load","name":"TitleMovie"')" -lt 180 ] || fail "Enter did not skip the splash"
sleep 0.5
click_at "640 360"
sleep 0.1
click_at "640 360"
title_open
click_at "$EXTRA"
wait_for '"ev":"pressed","screen":"Title","button":"Buttons/Extra"' 1
sleep 1
key Escape
wait_for '"button":"ExtraButtons/MainMenu"' 1
sleep 1
key Tab Return  # the first usable button: no save to continue from, load and configuration disabled
wait_for '"button":"Buttons/GameStart"' 1
to_first_line
close_window
closed_within 5
[ "$(instant_save)" != none ] || fail "closing the window during play kept no instant save"

run_app
wait_for '"name":"TitleMovie"' 1 20
sleep 0.5
click_at "640 360"  # seen once: one click ends it
title_open
click_at "$CONTINUE"
wait_for '"button":"Buttons/Continue"' 1
to_first_line
close_window
closed_within 5

question='"ev":"dialog","what":"shown","screen":"Title","text":"前回の続きから始めますか？"'
run_app
wait_for '"name":"TitleMovie"' 1 20
sleep 0.5
key Return
title_open
click_at "$GAME_START"
wait_for "$question" 1
sleep 0.5
key Escape
wait_for '"what":"answered","screen":"Title","text":"前回の続きから始めますか？","answer":"No"' 1
to_first_line
close_window
closed_within 5

run_app
wait_for '"name":"TitleMovie"' 1 20
sleep 0.5
key Return
title_open
xdotool mousemove --window "$wid" 200 600  # away from the buttons: the keys alone choose
key Down Return
wait_for "$question" 1
sleep 0.5
key Return
wait_for '"answer":"Yes"' 1
to_first_line
close_window
closed_within 5

saved=$(instant_save)
run_app
wait_for '"name":"TitleMovie"' 1 20
sleep 0.5
key Return
title_open
close_window
closed_within 2
[ "$(instant_save)" = "$saved" ] || fail "closing the window at the title changed the instant save"
echo "ok: the window bears the game's title; clicks and keys skip the splash and the movie, work the title's buttons, extras and question; the window closes at once at the title and keeps the position during play"
