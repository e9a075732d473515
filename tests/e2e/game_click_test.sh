#!/usr/bin/env bash
# The sample game of tests/fixtures in a real window under Xvfb: a click on the message window completes the line
# being revealed, the next click goes on to the next line, Enter goes on as a click does, and
# at the first choice the Down key and Enter answer with the second answer. While a line waits
# the app's CPU use is measured and printed (for the record; it is not checked).
# Usage: game_click_test.sh PATH/TO/advplay SOURCE_DIR
set -euo pipefail

app=${1:?usage: game_click_test.sh PATH/TO/advplay SOURCE_DIR}
source_dir=${2:?usage: game_click_test.sh PATH/TO/advplay SOURCE_DIR}
if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ]; then
  exec env ADVPLAY_INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp" "$0" "$app" "$source_dir"
fi

source "$(dirname "$0")/app_support.sh"
# The game with its second line made as long as the window holds (three lines, about two
# seconds of reveal), so that a click meant for the middle of the reveal lands there even on a
# busy machine.
game=$(mktemp -d)
cp -r "$source_dir/tests/fixtures/sample_game/." "$game"
sed -i 's/ホームの灯りだけが、やけに明るく見えた。/ホームの灯りだけが、やけに明るく見えた。ベンチには誰もいない。風が少しだけ冷たくなって、遠くで踏切の鐘が鳴り始めた。/' \
  "$game/scripts/prologue.txt"
start_app --game "$game"
trap 'cleanup; rm -rf "$game"' EXIT

# 1280 x 720: window points are stage units; the message window spans 40..1240 x 486..706.
click() { xdotool mousemove --window "$wid" 640 600 click 1; sleep 0.3; }
key() { xdotool key --window "$wid" "$1"; sleep 0.3; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

find_window
wait_for '"ev":"msg"' 1
sleep 1.5   # the first line has appeared
click
wait_for '"ev":"msg"' 2
sleep 0.2
click       # the second, long line is still appearing: this completes it
sleep 0.5
[ "$(count '"ev":"msg"')" -eq 2 ] || fail "the click during the reveal went on to the next line"
sleep 1
before=$(cpu_ticks)
sleep 5     # the line waits, its click-wait mark blinking
after=$(cpu_ticks)
hz=$(getconf CLK_TCK)
echo "cpu while a line waits: $(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.1f", 100 * t / hz / 5 }')% of one core"
key Return  # on past the wait to the third line
wait_for '"ev":"msg"' 3
for _ in 1 2 3 4 5 6; do
  [ "$(count '"what":"offered"')" -ge 1 ] && break
  sleep 1.5
  click
done
wait_for '"what":"offered"' 1
sleep 0.5
key Down
key Down
key Return
wait_for '"what":"taken","answer":1' 1
echo "ok: clicks and keys advance the demo game, and keys answer its choice"
