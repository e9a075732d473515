#!/usr/bin/env bash
# Skip mode through three changes of scene (tests/app/fixtures/effects, script "scenes") in a
# real window under Xvfb and headless: each change waits for its screen capture, and in a window
# that wait must cost the same logical frames as headless, however many frames a drawn frame
# runs ahead while skipping. The two traces must hold every command and the end at the same
# frames, and the windowed run must end by itself.
# Usage: skip_scenes_test.sh PATH/TO/advplay SOURCE_DIR
set -euo pipefail

usage="usage: skip_scenes_test.sh PATH/TO/advplay SOURCE_DIR"
app=${1:?$usage}
source_dir=${2:?$usage}
if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ]; then
  exec env ADVPLAY_INSIDE_XVFB=1 "$(dirname "$0")/xvfb_run.sh" 1920x1200x24 "$0" "$app" "$source_dir"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  for run in headless window; do
    echo "--- $run: trace ---"; grep -E '"ev":"(cmd|end)"' "$work/$run.jsonl" 2>/dev/null || true
    echo "--- $run: output ---"; cat "$work/$run.txt" 2>/dev/null || true
  done
  exit 1
}

# Skip mode from the first frame, unread lines included.
echo '1 menu Skip' >"$work/input.txt"
# play RUN ARGS...: the scenes script played with that input into RUN.jsonl; it must end by itself.
play() {
  local run=$1 status=0
  shift
  mkdir -p "$work/$run-data"
  echo 'SkipType = "All"' >"$work/$run-data/settings.txt"
  # The window's system libraries leave a few blocks behind at exit that are not ours.
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 100 "$app" "$@" \
    --game "$source_dir/tests/app/fixtures/effects" --script scenes --input "$work/input.txt" \
    --data-dir "$work/$run-data" --trace "$work/$run.jsonl" >"$work/$run.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "the $run run exited with status $status"
  grep -E '"ev":"(cmd|end)"' "$work/$run.jsonl" >"$work/$run.events" || true
}
play headless --headless
play window
grep -q 'running headless' "$work/window.txt" && fail "no window was opened"

[ "$(grep -c '"action":"scene"' "$work/headless.events")" -eq 3 ] || fail "the headless run does not change the scene three times"
grep -q '"ev":"end"' "$work/headless.events" || fail "the headless run does not end"
diff "$work/headless.events" "$work/window.events" >"$work/diff" ||
  { cat "$work/diff"; fail "the windowed run's commands and end are at other frames than headless (< headless, > window)"; }
end=$(grep '"ev":"end"' "$work/window.events" | sed 's/^{"frame":\([0-9]*\).*/\1/')
echo "ok: three skipped changes of scene end at frame $end in a window, as headless"
