#!/usr/bin/env bash
# A slot saved in one run is loaded in the next through the files of the data folder: the
# first run plays on with the auto player, saves into slot 3, plays a little further and quits;
# the second run, on the same data folder, loads slot 3 while it waits at its first line and
# stands at the line that was on screen at the save (its trace, its state dump).
# Usage: save_across_runs_test.sh PATH/TO/advplay GAME_DIR
set -euo pipefail

usage="usage: save_across_runs_test.sh PATH/TO/advplay GAME_DIR"
app=${1:?$usage}
game=${2:?$usage}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# The save comes a few lines in, the quit frames after it, once the auto player has moved on.
printf '300 save 3\n320 quit\n' >"$work/first.txt"
"$app" --headless --auto --game "$game" --data-dir "$work/data" --input "$work/first.txt" --frames 1000 \
  --trace "$work/first.jsonl" >/dev/null 2>"$work/first.err" || fail "the first run: $(cat "$work/first.err")"
jq -se 'any(.[]; .ev == "save" and .what == "slot" and .slot == 3 and .frame == 300)' "$work/first.jsonl" >/dev/null ||
  fail "the first run did not save slot 3 at frame 300"
# The line on screen at the save: the last message reached up to the save's frame.
saved=$(jq -sc '[.[] | select(.ev == "cmd" and .action == "message" and .frame <= 300)] | last | {script, line}' \
  "$work/first.jsonl")
text=$(jq -sr '[.[] | select(.ev == "msg" and .frame <= 300)] | last | .text' "$work/first.jsonl")
[ "$saved" != null ] && [ -n "$text" ] || fail "no message was shown before the save"
moved_on=$(jq -sr '[.[] | select(.ev == "msg" and .frame > 300)] | length' "$work/first.jsonl")
[ "$moved_on" -gt 0 ] || fail "the first run did not play on after the save"

# A new process: nothing but the data folder's files carries the save over.
printf '150 load 3\n' >"$work/second.txt"
"$app" --headless --game "$game" --data-dir "$work/data" --input "$work/second.txt" --frames 400 \
  --trace "$work/second.jsonl" --dump-state "$work/second.json" >/dev/null 2>"$work/second.err" ||
  fail "the second run: $(cat "$work/second.err")"
jq -se 'any(.[]; .ev == "load" and .slot == 3 and .frame == 150)' "$work/second.jsonl" >/dev/null ||
  fail "the second run did not load slot 3: $(cat "$work/second.err")"
before=$(jq -sr '[.[] | select(.ev == "msg" and .frame < 150)] | last | .text' "$work/second.jsonl")
[ "$before" != "$text" ] || fail "the second run stood at the saved line before the load"
after=$(jq -sr '[.[] | select(.ev == "msg" and .frame >= 150)] | first | .text' "$work/second.jsonl")
[ "$after" = "$text" ] || fail "after the load the first line shown is '$after', not the saved '$text'"
at=$(jq -c '{script, line: .programCounter}' "$work/second.json")
[ "$at" = "$saved" ] || fail "the loaded run stands at $at, the save was made at $saved"
logged=$(jq -c '.log[-1] | {script, line}' "$work/second.json")
[ "$logged" = "$saved" ] || fail "the log's last line is $logged, not the saved $saved"
shown=$(jq -r '.message.text' "$work/second.json")
[ "$shown" = "$text" ] || fail "the window shows '$shown', not the saved '$text'"
echo "ok: slot 3 saved at $saved in one run stands there again after its load in the next"
