#!/usr/bin/env bash
# docs/making-a-game.md followed word for word: its indented blocks are run in order in a home
# folder of their own (files written where the page says, commands run as typed, on a machine
# with no display, where a run the page means for a window plays headless and answers its own
# waits), and no command may log an error or a warning; the game it makes must play to its
# end, ask its question before its choice, take the answer the page's input file gives, draw the
# picture the page asks for, keep its saves where the page's table says, and play from the
# external folder the page describes.
# Usage: making_a_game_test.sh PATH/TO/advplay SOURCE_DIR
set -euo pipefail

usage="usage: making_a_game_test.sh PATH/TO/advplay SOURCE_DIR"
app=$(realpath "${1:?$usage}")
source_dir=${2:?$usage}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
unset XDG_DATA_HOME XDG_CONFIG_HOME DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# Some of the page's runs draw; in a sanitizer build the leak check is left out, since Mesa's
# driver leaves blocks at exit that are not ours (the headless tests keep it on our code).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
mkdir -p "$HOME" "$work/blocks" "$work/tmp"
log=$work/log.txt
: >"$log"

fail() {
  echo "FAIL: $*"
  echo "--- log ---"; cat "$log"
  exit 1
}

# complaints FILE: the error and warning lines of the log, in either form the program writes
# (`advplay: error: …`, `advplay: FILE:LINE: error: …`).
complaints() { grep -E '^advplay:.*(error|warning):' "$1"; }

# The page's indented blocks, one file each, in order.
awk -v dir="$work/blocks" '
  /^    / { if (!open) { n++; open = 1 } sub(/^    /, ""); print > (dir "/" sprintf("%02d", n)); next }
  /^$/    { if (open) print "" > (dir "/" sprintf("%02d", n)); next }
          { open = 0 }
' "$source_dir/docs/making-a-game.md"

# The external folder the page describes: the game's files under their asset names, the
# layout's pictures too.
make_external_folder() {
  mkdir -p ~/mygame-work
  sed -n 's/^ *"\([a-z_]*\)": *\["Resources", "\([^"]*\)"\].*/\1 \2/p' ~/mygame/FileList.json |
    while read -r name path; do
      for file in ~/mygame/"$path".*; do
        if [ -f "$file" ]; then cp "$file" ~/mygame-work/"$name.${file##*.}"; fi
      done
    done
}

# run_command LINE: one command of the page, as typed, with this build's advplay; it must end by
# itself and say nothing of an error or a warning. What the page puts in /tmp goes to a folder of
# this run's own, so that nothing an earlier run left there can stand in for what this one makes.
run_command() {
  local line=${1#"${1%%[![:space:]]*}"} status=0
  line=${line//\/tmp\//$work/tmp/}
  [[ $line == *mygame-work* ]] && make_external_folder
  [[ $line == build/advplay* ]] && line="timeout 100 \"\$app\"${line#build/advplay}"
  (cd "$source_dir" && eval "$line") </dev/null >"$work/command.txt" 2>&1 || status=$?
  cat "$work/command.txt" >>"$log"
  [ "$status" -ne 124 ] || fail "the page's command did not end by itself: $1"
  [ "$status" -eq 0 ] || fail "the page's command failed with status $status: $1"
  if complaints "$work/command.txt"; then fail "the page's command logged a complaint: $1"; fi
}

script_next=0
for block in "$work"/blocks/*; do
  first=$(head -n 1 "$block")
  case $first in
    mygame/) ;;  # the folder's picture
    '{')
      if grep -q '"initialScript"' "$block"; then target=~/mygame/game.json; else target=~/mygame/FileList.json; fi
      sed -e '/^$/d' "$block" >"$target"
      ;;
    title*) cp "$block" ~/mygame/scripts/start.txt ;;
    *)
      while IFS= read -r line; do
        [ -n "$line" ] && run_command "$line"
      done <"$block"
      ;;
  esac
done

trace=~/mygame-trace.jsonl
[ -f "$trace" ] || fail "the page's runs wrote no trace"
grep -q '"ev":"end"' "$trace" || fail "the game did not reach its end"
# The window's text is hidden while the answers are shown, so the line shown last before a
# `select` asks the question its OUTLINE gives.
awk '/"ev":"msg"/ { match($0, /"text":"[^"]*"/); last = substr($0, RSTART + 8, RLENGTH - 9) }
     /"ev":"cmd".*"action":"select"/ {
       if (!match($0, /OUTLINE:[^ "]*/)) next
       question = substr($0, RSTART + 8, RLENGTH - 8)
       if (last != question) { print "asked \"" last "\" before the choice of \"" question "\""; bad = 1 }
     }
     END { exit bad }' "$trace" || fail "a choice is offered without its question on the screen before it"
grep -q '"what":"taken","answer":1' "$trace" || fail "the page's input file did not take answer 1"
grep -q '"name":"澪","text":"……人見知り？"' "$trace" || fail "answer 1 did not lead to its line"
grep -q '"file":"bgm_theme"' "$trace" || fail "the music did not start"
grep -q '"file":"se_bell"' "$trace" || fail "the effect did not sound"
[ "$(head -c 4 "$work/tmp/mygame.png" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "no picture was drawn"
[ -f ~/.local/share/advplay/mygame/SaveData/Global.sav ] || fail "no saves where the page says they go"

# The whole game played from the external folder, every picture asked for.
[ -d ~/mygame-work ] || fail "the page has no run with the external folder"
: >"$log"
"$app" --headless --auto --until-end --render-all --game ~/mygame ~/mygame-work \
  --trace "$work/external.jsonl" >>"$log" 2>&1 || fail "the game did not play from the external folder"
grep -q '"ev":"end"' "$work/external.jsonl" || fail "the external folder's game did not reach its end"
if complaints "$log"; then fail "the external folder's game logged a complaint"; fi
echo "docs/making-a-game.md: every step works as written"
