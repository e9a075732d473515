#!/usr/bin/env bash
# Whole-process figures of the demo game, headless, each the median of RUNS runs after one
# warm-up (the machine's disk cache then holds the program and the game, as on a second start):
# - cold start to the first drawn frame, and to the first message fully shown (raw, and without
#   the wall time of the fade frames before it: the opening fade-in and the script's own
#   transitions), from the play report's timings, which count from the process's start;
# - the same start measured from outside: a run of one drawn frame, exec to exit;
# - the whole demo with --auto at the fastest stepped clock: frames per second and peak RSS,
#   drawing nothing (the fastest), drawing every frame (--render-all), and as the report plays
#   it (drawing what it pictures).
# Targets: first drawn frame under 300 ms, first message under 1 s apart from the fades, peak
# RSS under 150 MB. The figures are printed, not checked.
# Usage: bench/demo_bench.sh [PATH/TO/advplay] [RUNS]   (default: build/advplay, 5)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

app=${1:-build/advplay}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# timed NAME ARGS...: runs advplay with ARGS runs + 1 times under /usr/bin/time; NAME.N holds each
# counted run's "wall_seconds max_rss_kb".
timed() {
  local name=$1 i
  shift
  for ((i = 0; i <= runs; i++)); do
    rm -rf "$work/data"
    /usr/bin/time -f "%e %M" -o "$work/time" "$app" --headless --game game --data-dir "$work/data" "$@" \
      >/dev/null 2>"$work/err" || { cat "$work/err"; echo "demo_bench: advplay failed" >&2; exit 1; }
    [ "$i" -gt 0 ] && cp "$work/time" "$work/$name.$i"
  done
}
# column_of NAME COLUMN [DIGITS]: the median of that column over the counted runs.
column_of() {
  for ((i = 1; i <= runs; i++)); do awk -v c="$2" '{ print $c }' "$work/$1.$i"; done | median |
    awk -v d="${3:-0}" '{ printf "%.*f", d, $1 }'
}

# The report's own timings, run by run.
for ((i = 0; i <= runs; i++)); do
  rm -rf "$work/data" "$work/report"
  "$app" --headless --auto --until-end --game game --data-dir "$work/data" --report "$work/report" >/dev/null 2>&1
  [ "$i" -gt 0 ] && jq -r '.timings | "\(.firstDrawnFrameMs) \(.firstMessageMs) \(.fadeMs) \(.firstMessageWithoutFadesMs) \(.fadeFrames) \(.firstMessageFrame) \(.peakRssKb) \(.framesPerSecond)"' \
    "$work/report/report.json" >"$work/report.$i"
done
frames=$(jq .frames "$work/report/report.json")
timed first-frame --frames 1 --screenshot "1:$work/first.png"
timed fastest --auto --until-end
timed drawn --auto --until-end --render-all

fps() { awk -v f="$frames" -v s="$1" 'BEGIN { printf "%.0f", f / s }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "demo: $frames frames ($(awk -v f="$frames" 'BEGIN { printf "%.1f", f / 60 }') s of game time); medians of $runs runs"
echo "cold start to the first drawn frame:        $(column_of report 1) ms (target < 300 ms)"
echo "  one drawn frame, exec to exit (outside):  $(awk -v s="$(column_of first-frame 1 2)" 'BEGIN { printf "%.0f", s * 1000 }') ms"
echo "cold start to the first message shown:      $(column_of report 2) ms at frame $(column_of report 6), of it $(column_of report 3) ms in $(column_of report 5) fade frames"
echo "  without the fade frames:                  $(column_of report 4) ms (target < 1000 ms)"
echo "whole demo, --auto, nothing drawn:          $(column_of fastest 1 2) s, $(fps "$(column_of fastest 1 2)") frames/s (whole process), peak RSS $(mb "$(column_of fastest 2)") MB (target < 150 MB)"
echo "whole demo, --auto, every frame drawn:      $(column_of drawn 1 2) s, $(fps "$(column_of drawn 1 2)") frames/s, peak RSS $(mb "$(column_of drawn 2)") MB"
echo "whole demo, --auto --report:                $(column_of report 8) frames/s in the frame loop, peak RSS $(mb "$(column_of report 7)") MB"
