#!/usr/bin/env bash
# The demo game played headless by the auto player down every path its choices open: each run
# ends (the trace's last event is `end`, status 0) with no line of the log's error level
# ("advplay: error: ..." or "advplay: FILE:LINE: error: ..." on standard error), and over all runs every command line of every
# script in the game's file table (as `advplay parse` reads it) shows in the trace as executed.
# The paths are found from the runs themselves: a run's `choice offered` events say how many
# choices it met and how many answers each had, and every other answer at each of them is
# tried in a further run, so nothing about the demo's choices is written here. Runs of one
# round go side by side, each with a data folder of its own (global flags start empty).
# With "list-unrun" as third argument, lines that never ran are listed but do not fail the
# test: for a game still being written.
# Usage: demo_paths_test.sh PATH/TO/advplay GAME_DIR [list-unrun]
set -euo pipefail

usage="usage: demo_paths_test.sh PATH/TO/advplay GAME_DIR [list-unrun]"
app=${1:?$usage}
game=${2:?$usage}
unrun=${3:-fail}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# run ANSWERS: one headless playthrough taking those answers ("" for all zeros), in $work/run-N.
runs=0
start_run() {
  local dir=$work/run-$runs
  mkdir -p "$dir"
  echo "$1" >"$dir/answers"
  local answers=()
  [ -n "$1" ] && answers=(--answers "$1")
  "$app" --headless --auto --until-end "${answers[@]}" --game "$game" --data-dir "$dir/data" \
    --trace "$dir/trace.jsonl" >"$dir/out.txt" 2>"$dir/err.txt" &
  echo $! >"$dir/pid"
  runs=$((runs + 1))
}

# check_run DIR: the run ended cleanly; DIR/next gets the answer prefixes of the paths it opens.
check_run() {
  local dir=$1 status=0 answers taken
  wait "$(cat "$dir/pid")" || status=$?
  answers=$(cat "$dir/answers")
  [ "$status" -eq 0 ] || { cat "$dir/err.txt"; fail "answers '$answers': status $status"; }
  [ "$(tail -n 1 "$dir/trace.jsonl" | jq -r .ev)" = end ] || fail "answers '$answers': the trace does not end with end"
  if grep -qE '^advplay: (.*: )?error:' "$dir/err.txt"; then
    grep -E '^advplay: (.*: )?error:' "$dir/err.txt"
    fail "answers '$answers': errors were logged"
  fi
  # One line per choice met: how many answers it offered, then the answer taken.
  mapfile -t offered < <(jq -r 'select(.ev == "choice" and .what == "offered") | .answers | length' "$dir/trace.jsonl")
  mapfile -t taken < <(jq -r 'select(.ev == "choice" and .what == "taken") | .answer' "$dir/trace.jsonl")
  echo "answers '${answers}': ${#offered[@]} choice(s), answers taken ${taken[*]:-none}"
  local given prefix i a
  IFS=, read -r -a given <<<"$answers"
  : >"$dir/next"
  # The choices before the given answers ran out were branched by the run that gave them.
  for ((i = ${#given[@]}; i < ${#offered[@]}; i++)); do
    prefix=$(IFS=,; echo "${taken[*]:0:i}")
    for ((a = 1; a < offered[i]; a++)); do echo "${prefix:+$prefix,}$a" >>"$dir/next"; done
  done
}

round=("")
while [ "${#round[@]}" -gt 0 ]; do
  first=$runs
  for answers in "${round[@]}"; do start_run "$answers"; done
  next=()
  for ((r = first; r < runs; r++)); do
    check_run "$work/run-$r"
    mapfile -t -O "${#next[@]}" next <"$work/run-$r/next"
  done
  round=("${next[@]}")
  [ "$runs" -le 200 ] || fail "more than 200 paths: the choices do not come to an end"
done

# Every command line of every script of the file table, as "script line", against the trace.
jq -r 'to_entries[] | "\(.key) \(.value[1])"' "$game/FileList.json" | while read -r name path; do
  [ -f "$game/$path.txt" ] || continue
  "$app" parse "$game/$path.txt" | jq -r --arg s "$name" '"\($s) \(.lineNumber) \(.action)"'
done | sort -u >"$work/lines"
[ -s "$work/lines" ] || fail "the file table names no script"
cat "$work"/run-*/trace.jsonl | jq -r 'select(.ev == "cmd") | "\(.script) \(.line) \(.action)"' | sort -u >"$work/executed"
missing=$(comm -23 "$work/lines" "$work/executed")
if [ -n "$missing" ]; then
  echo "never executed (script line keyword):"
  echo "$missing"
  count=$(echo "$missing" | wc -l)
  [ "$unrun" = list-unrun ] || fail "$count command line(s) never ran on any path"
  echo "ok: $runs run(s) down every path end cleanly; $count command line(s) never ran (listed, not required)"
  exit 0
fi
echo "ok: $runs run(s) down every path end cleanly; all $(wc -l <"$work/lines") command lines ran"
