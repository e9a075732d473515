#!/usr/bin/env bash
# The whole program in a real window: four workloads, each timed from outside the process on an
# Xvfb screen of exactly the window's size (1280 × 720, so the window lies at 0, 0), through
# Mesa's llvmpipe. Prints a table of medians and ranges of RUNS runs after one warm-up:
# - W1: process start → the first background's marker and the first line's text on the screen,
#   peak RSS;
# - W2: skip mode (the menu's Skip at frame 1, skipping unread lines too) through all 100,000
#   lines, every line's work done: start → exit, peak RSS;
# - W3: a still scene (a background, five 600 × 1000 sprites, a line revealed at 20 letters/s):
#   CPU of a core over 10 s from when its message window shows the line, RSS at the end, peak RSS;
# - W4: process start → a save at line 50,003 of W2's script loaded (at frame 1) and its
#   background and line on the screen, peak RSS;
# - W5: the demo game from its start to the title screen, left idle: CPU of a core over 10 s
#   from when the title has settled, RSS at the end, peak RSS.
# The game folders are drawn and written afresh by bench/make_window_workloads.py (a few
# seconds); the save W4 loads is made once by a window run started at that line.
# Not a test: nothing is checked but that every run reaches what it waits for.
# Usage: bench/window_workloads.sh [PATH/TO/advplay] [RUNS] [w1|w2|w3|w4|w5 …]   (default:
# build/advplay, 5, all five). ADVPLAY_BENCH_GAMES=DIR keeps the game folders in DIR.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

app=$(realpath "${1:-$here/../build/advplay}")
runs=${2:-5}
shift $(($# < 2 ? $# : 2))

if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ]; then
  exec env ADVPLAY_INSIDE_XVFB=1 "$(dirname "$0")/../tests/e2e/xvfb_run.sh" 1280x720x24 "$0" "$app" "$runs" "$@"
fi

games=${ADVPLAY_BENCH_GAMES:-}
if [ -z "$games" ]; then
  games=$(mktemp -d)
  trap 'rm -rf "$games"' EXIT
fi
python3 "$here/make_window_workloads.py" "$games" "$here/../game"
echo "advplay: $app; $(nproc) cores; $(uptime | sed 's/.*load/load/')"
python3 "$here/window_workloads.py" "$app" "$games" "$runs" "$@"
