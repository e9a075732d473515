#!/usr/bin/env bash
# Runs stopped at many frames, each a process of its own that must exit with status 0: whatever
# runs at the stop (a transition, a shake, a sprite motion, a fade of the window) the game screen
# goes without a crash and without a sanitizer's report.
#   headless: the game stopped at frames FIRST, FIRST + STRIDE, ... up to LAST, JOBS at a time.
#   window:   the same in a real window under Xvfb (in real time: keep the frames few and early).
# Usage: teardown_test.sh headless|window PATH/TO/advplay GAME_DIR STRIDE [LAST [FIRST]] [-- ARGS...]
#   ARGS go to every run (e.g. --script change). JOBS (environment) runs that many stops at once.
set -euo pipefail

usage="usage: teardown_test.sh headless|window PATH/TO/advplay GAME_DIR STRIDE [LAST [FIRST]] [-- ARGS...]"
mode=${1:?$usage}
app=${2:?$usage}
game=${3:?$usage}
stride=${4:?$usage}
shift 4
last=7000
first=1
if [ $# -gt 0 ] && [ "$1" != "--" ]; then last=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" != "--" ]; then first=$1; shift; fi
[ $# -gt 0 ] && [ "$1" = "--" ] && shift
case $mode in
  headless) ;;
  window)
    if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ]; then
      exec env ADVPLAY_INSIDE_XVFB=1 "$(dirname "$0")/xvfb_run.sh" 1280x720x24 \
        "$0" "$mode" "$app" "$game" "$stride" "$last" "$first" -- "$@"
    fi
    ;;
  *) echo "$usage" >&2; exit 2 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One stop: its own data folder, its output kept only when it fails.
stop_at() {
  local frame=$1 status=0
  shift
  local extra=()
  # A window's system libraries leave a few blocks behind at exit that are not ours (see
  # demo_sound_test.sh); headless runs keep the leak check.
  [ "$mode" = window ] && extra=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
  [ "$mode" = headless ] && set -- --headless "$@"
  SDL_AUDIODRIVER=dummy timeout 300 "${extra[@]}" "$app" --game "$game" --auto --frames "$frame" \
    --data-dir "$work/data-$frame" "$@" >"$work/out-$frame.txt" 2>&1 || status=$?
  rm -rf "$work/data-$frame"
  if [ "$status" -eq 0 ]; then
    rm -f "$work/out-$frame.txt"
  else
    echo "$frame $status" >"$work/failed-$frame"
  fi
}
export -f stop_at
export mode app game work

start=$(date +%s)
frames=$(seq "$first" "$stride" "$last")
stops=$(echo "$frames" | wc -l)
echo "$frames" | xargs -P "${JOBS:-4}" -I{} bash -c 'stop_at "$@"' _ {} "$@"
seconds=$(( $(date +%s) - start ))

failed=$(cat "$work"/failed-* 2>/dev/null | sort -n || true)
failures=$(echo -n "$failed" | grep -c . || true)
echo "$mode: $stops stops from frame $first to $last every $stride, $((stops - failures)) exited 0, in ${seconds} s"
if [ "$failures" -gt 0 ]; then
  echo "FAIL: these stops (frame, status) did not exit 0:"
  echo "$failed"
  worst=$(echo "$failed" | head -n 1 | cut -d' ' -f1)
  echo "--- output of the stop at frame $worst ---"
  tail -n 60 "$work/out-$worst.txt"
  exit 1
fi
