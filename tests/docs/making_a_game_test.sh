#!/usr/bin/env bash
# docs/making-a-game.md followed word for word: its indented blocks are run in order in a home
# folder of their own (files written where the page says, commands run as shown, with the
# game always headless), and the game it makes must play to its end without a complaint in the
# log, take the answer the page's input file gives, draw the picture the page asks for, keep its
# saves where the page's table says, and play from the external folder the page describes.
# Usage: making_a_game_test.sh PATH/TO/advplay SOURCE_DIR
set -euo pipefail

usage="usage: making_a_game_test.sh PATH/TO/advplay SOURCE_DIR"
app=$(realpath "${1:?$usage}")
source_dir=${2:?$usage}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
unset XDG_DATA_HOME XDG_CONFIG_HOME DISPLAY WAYLAND_DISPLAY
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

# run_command LINE: one command of the page; advplay runs headless, and without an end of its
# own it stops after a few seconds of play. What the page puts in /tmp goes to a folder of this
# run's own, so that nothing an earlier run left there can stand in for what this one makes.
run_command() {
  local line=${1#"${1%%[![:space:]]*}"}
  line=${line//\/tmp\//$work/tmp/}
  [[ $line == *mygame-work* ]] && make_external_folder
  case $line in
    build/advplay\ parse*) line="\"\$app\"${line#build/advplay}" ;;
    build/advplay*)
      line="\"\$app\"${line#build/advplay} --headless"
      [[ $line == *--until-end* ]] || line="$line --frames 300"
      ;;
  esac
  (cd "$source_dir" && eval "$line") </dev/null >>"$log" 2>&1 || fail "the page's command failed: $1"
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
grep -q '"what":"taken","answer":1' "$trace" || fail "the page's input file did not take answer 1"
grep -q '"name":"澪","text":"……人見知り？"' "$trace" || fail "answer 1 did not lead to its line"
grep -q '"file":"bgm_theme"' "$trace" || fail "the music did not start"
grep -q '"file":"se_bell"' "$trace" || fail "the effect did not sound"
[ "$(head -c 4 "$work/tmp/mygame.png" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "no picture was drawn"
[ -f ~/.local/share/advplay/mygame/SaveData/Global.sav ] || fail "no saves where the page says they go"
if grep -E '^advplay: (.*: )?(error|warning):' "$log"; then fail "the game logged a complaint"; fi

# The whole game played from the external folder, every picture asked for.
[ -d ~/mygame-work ] || fail "the page has no run with the external folder"
: >"$log"
"$app" --headless --auto --until-end --render-all --game ~/mygame ~/mygame-work \
  --trace "$work/external.jsonl" >>"$log" 2>&1 || fail "the game did not play from the external folder"
grep -q '"ev":"end"' "$work/external.jsonl" || fail "the external folder's game did not reach its end"
if grep -E '^advplay: (.*: )?(error|warning):' "$log"; then fail "the external folder's game logged a complaint"; fi
echo "docs/making-a-game.md: every step works as written"
