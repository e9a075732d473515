#!/usr/bin/env bash
# The script writer's reference quotes the demo: every example block introduced by
# "From `scripts/NAME.txt`:" in docs/script.md must be lines of game/scripts/NAME.txt, in the
# order the block gives them. A line "…" stands for left-out lines; a line with " … " inside is
# a shortened one and matches a script line that begins and ends as it does. Blank lines of a
# block are not compared. When the demo's scripts change, this says which example to update.
# Usage: script_examples_test.sh SOURCE_DIR
set -euo pipefail

source_dir=${1:?usage: script_examples_test.sh SOURCE_DIR}
doc=$source_dir/docs/script.md
scripts=$source_dir/game/scripts
failures=0
examples=0

# trim TEXT: sets trimmed to TEXT without its leading and trailing blanks (no subshell: the
# scripts' lines are many).
trim() {
  trimmed=${1#"${1%%[![:space:]]*}"}
  trimmed=${trimmed%"${trimmed##*[![:space:]]}"}
}

# matches WANTED LINE: whether a script line stands for the example's line.
matches() {
  local wanted=$1 line=$2
  if [[ $wanted == *" … "* ]]; then
    [[ $line == "${wanted%% … *}"* && $line == *"${wanted##* … }" ]]
  else
    [[ $line == "$wanted" ]]
  fi
}

# check_example NAME FIRST_DOC_LINE: the collected lines of one example against its script.
check_example() {
  local name=$1 at=$2 file=$scripts/$1.txt
  examples=$((examples + 1))
  if [ ! -f "$file" ]; then
    echo "FAIL: docs/script.md:$at quotes scripts/$name.txt, which the demo does not have"
    failures=$((failures + 1))
    return
  fi
  local -a script_lines=()
  local raw
  while IFS= read -r raw || [ -n "$raw" ]; do trim "$raw"; script_lines+=("$trimmed"); done <"$file"
  local next=0 wanted i found
  for wanted in "${block[@]}"; do
    [ -z "$wanted" ] || [ "$wanted" = "…" ] && continue
    found=-1
    for ((i = next; i < ${#script_lines[@]}; i++)); do
      if matches "$wanted" "${script_lines[i]}"; then found=$i; break; fi
    done
    if [ "$found" -lt 0 ]; then
      echo "FAIL: docs/script.md:$at quotes scripts/$name.txt, but after its line $next it has no line"
      echo "      $wanted"
      failures=$((failures + 1))
      return
    fi
    next=$((found + 1))
  done
}

name=""
start=0
block=()
number=0
in_block=0
while IFS= read -r raw || [ -n "$raw" ]; do
  number=$((number + 1))
  if [[ $raw =~ ^From\ \`scripts/([A-Za-z0-9_]+)\.txt\` ]]; then
    [ -n "$name" ] && check_example "$name" "$start"
    name=${BASH_REMATCH[1]}
    start=$number
    block=()
    in_block=0
    continue
  fi
  [ -z "$name" ] && continue
  if [[ $raw == "    "* ]]; then
    trim "$raw"
    block+=("$trimmed")
    in_block=1
  elif [ -z "$raw" ]; then
    [ "$in_block" -eq 1 ] && block+=("")
  else
    check_example "$name" "$start"
    name=""
  fi
done <"$doc"
[ -n "$name" ] && check_example "$name" "$start"

if [ "$examples" -eq 0 ]; then
  echo "FAIL: docs/script.md has no example from the demo's scripts"
  exit 1
fi
if [ "$failures" -gt 0 ]; then
  echo "$failures of $examples examples no longer match the demo"
  exit 1
fi
echo "all $examples examples of docs/script.md are lines of the demo's scripts"
