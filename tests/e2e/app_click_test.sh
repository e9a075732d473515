#!/usr/bin/env bash
# The windowed app under Xvfb: it opens the UI test screen, a real click on its enabled button
# reaches the button's handler (the preview controller traces it), a click on the disabled one
# does nothing, and after a resize that changes the letterbox a click on the button's new place
# on the screen still reaches it.
# Usage: app_click_test.sh PATH/TO/advplay SOURCE_DIR
set -euo pipefail

app=${1:?usage: app_click_test.sh PATH/TO/advplay SOURCE_DIR}
source_dir=${2:?usage: app_click_test.sh PATH/TO/advplay SOURCE_DIR}
if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ]; then
  exec env ADVPLAY_INSIDE_XVFB=1 "$(dirname "$0")/xvfb_run.sh" 1920x1200x24 "$0" "$app" "$source_dir"
fi

source "$(dirname "$0")/app_support.sh"
start_app --game "$source_dir/tests/engine/ui" --screen UiTest

# The window takes clicks in the order they come, each before the next, so once a later click's
# line is in the trace an earlier click's would be there too: a click that must do nothing is
# followed by one on the enabled button, and the count of its lines tells.
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

wait_for '"what":"load","name":"UiTest"' 1
find_window

ok='"what":"click","node":"Right/Ok"'
off='"what":"click","node":"Right/Off"'
# 1280 x 720: window points are stage units. The enabled button spans 670..830 x 150..210.
click 750 180
wait_for "$ok" 1
click 930 180   # the disabled button
# 1600 x 700: the stage is scaled by 700/720 and centred, bars left and right. The resize is
# in before the next click, which comes after it.
xdotool windowsize --sync "$wid" 1600 700
scale=$(awk 'BEGIN { print 700 / 720 }')
x=$(awk -v s="$scale" 'BEGIN { printf "%d", (1600 - 1280 * s) / 2 + 750 * s }')
y=$(awk -v s="$scale" 'BEGIN { printf "%d", 180 * s }')
click "$x" "$y"
wait_for "$ok" 2
# Where the button was before the resize, (750, 180), is now left of it, on the stage (588, 185).
click 750 180
click "$x" "$y"
wait_for "$ok" 3
[ "$(count "$ok")" -eq 3 ] || fail "a click where the button was before the resize reached it"
[ "$(count "$off")" -eq 0 ] || fail "the disabled button took a click"
echo "ok: clicks reach the button before and after the resize, and only there"
