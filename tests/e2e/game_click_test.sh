#!/usr/bin/env bash
# The sample game of tests/fixtures in a real window under Xvfb: a click on the message window
# completes the line being revealed and goes no further, the next click goes on to the next line,
# Enter goes on as a click does, and at the first choice the Down key and Enter answer with the
# second answer. While a line waits the app's CPU use is measured and printed (for the record; it
# is not checked).
# Usage: game_click_test.sh PATH/TO/advplay SOURCE_DIR
set -euo pipefail

app=${1:?usage: game_click_test.sh PATH/TO/advplay SOURCE_DIR}
source_dir=${2:?usage: game_click_test.sh PATH/TO/advplay SOURCE_DIR}
if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ]; then
  exec env ADVPLAY_INSIDE_XVFB=1 "$(dirname "$0")/xvfb_run.sh" 1920x1200x24 "$0" "$app" "$source_dir"
fi

source "$(dirname "$0")/app_support.sh"
# The slowest reveal the settings allow, a letter a second: no line of the game is complete
# until a click completes it, however slow the machine, so a click that fails to complete
# its line leaves the game waiting and the next line never comes.
make_work
echo 'TextShowInterval = 1.0' >"$work/data/settings.txt"
start_app --game "$source_dir/tests/fixtures/sample_game"

# Each click or key waits until the app has taken it: its input line comes at the end of the
# frame that took it, after what it caused there.
inputs=0
taken() {
  inputs=$((inputs + 1))
  wait_for '"ev":"input"' "$inputs"
}
# 1280 x 720: window points are stage units; the message window spans 40..1240 x 486..706.
click() { xdotool mousemove --window "$wid" 640 600 click 1; taken; }
key() { xdotool key --window "$wid" "$1"; taken; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

# complete_then_go_on PATTERN N: a click during the reveal completes the line and goes no
# further; a later click goes on, to the Nth line matching PATTERN. The completion shows at
# the reveal's next step, up to a second later, so clicks follow until one goes on; a line left
# to finish on its own takes far longer than they do.
complete_then_go_on() {
  click
  [ "$(count "$1")" -lt "$2" ] || fail "the click during the reveal went on to the next line"
  for _ in $(seq 1 15); do
    sleep 0.2
    click
    [ "$(count "$1")" -ge "$2" ] && return 0
  done
  fail "the click during the reveal did not complete the line: no later click went on"
}

msg='"ev":"msg"'
find_window
wait_for "$msg" 1
complete_then_go_on "$msg" 2
click       # the second, long line is appearing: this completes it
[ "$(count "$msg")" -eq 2 ] || fail "the click during the reveal went on to the next line"
sleep 1     # the completion shows
before=$(cpu_ticks)
sleep 5     # the line waits, its click-wait mark blinking
after=$(cpu_ticks)
hz=$(getconf CLK_TCK)
echo "cpu while a line waits: $(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.1f", 100 * t / hz / 5 }')% of one core"
key Return  # on past the wait to the third line
wait_for "$msg" 3
complete_then_go_on "$msg" 4
complete_then_go_on '"what":"offered"' 1  # the question, then its choice
key Down
key Down
key Return
wait_for '"what":"taken","answer":1' 1
echo "ok: a click completes the line being revealed, the next goes on, and keys go on and answer the choice"
