#!/usr/bin/env bash
# advplay's command line: --help lists every option with a meaning, and lists the same options
# as the option table of docs/headless.md; a wrong option, a missing game folder or a bad
# option value is told in exactly one line on standard error, nothing on standard output,
# with status 2.
# The folder given alone is played when it holds a game.json and laid over the demo when not;
# a run with nothing to answer its waits ends by itself; under Xvfb the window bears the game's
# title and a machine without sound says so in one line.
# Usage: cli_test.sh PATH/TO/advplay SOURCE_DIR
set -euo pipefail

if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ] && command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
  exec env ADVPLAY_INSIDE_XVFB=1 "$(dirname "$0")/../e2e/xvfb_run.sh" 1280x800x24 "$0" "$@"
fi
app=${1:?usage: cli_test.sh PATH/TO/advplay SOURCE_DIR}
source_dir=${2:?usage: cli_test.sh PATH/TO/advplay SOURCE_DIR}
work=$(mktemp -d)
app_pid=
trap 'if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# For the runs that draw, in a sanitizer build: Mesa's driver leaves blocks at exit that are not ours.
draws=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

"$app" --help >"$work/help" || fail "--help exits with $?"
# CLI11 puts the meaning from column 31, on the option's line or, when the option's own text
# is longer, on the next.
awk '/^  +--[a-z]/ { name = $1; sub(/,.*/, "", name); if (substr($0, 31) ~ /^[A-Z]/) print name; else pending = name; next }
     pending != "" { if (substr($0, 31) ~ /^[A-Z]/) print pending; pending = "" }' "$work/help" | sort -u >"$work/described"
grep -oE '^ +--[a-z0-9-]+' "$work/help" | tr -d ' ' | grep -v '^--help$' | sort -u >"$work/listed"
missing=$(comm -23 "$work/listed" "$work/described")
[ -z "$missing" ] || fail "options without a meaning in --help: $missing"
grep -oE '^\| `--[a-z0-9-]+' "$source_dir/docs/headless.md" | sed 's/^| `//' | sort -u >"$work/documented"
[ "$(wc -l <"$work/listed")" -ge 15 ] || fail "--help lists only $(wc -l <"$work/listed") options"
diff "$work/listed" "$work/documented" >"$work/diff" ||
  { cat "$work/diff"; fail "--help and docs/headless.md list different options (< help, > docs)"; }
grep -q 'keywords' "$work/help" && grep -q 'parse' "$work/help" || fail "--help does not list the subcommands"
# Left of the meanings stand an option's name and its value's name, nothing run into them.
if grep -E 'Needs:|Excludes:|^ +([A-Z]+) \1( |$)' "$work/help"; then fail "--help runs other words into an option's name"; fi

version=$(sed -n 's/^project(advplay .*VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no VERSION in the project() of CMakeLists.txt"
[ "$("$app" --version)" = "advplay $version" ] || fail "--version says '$("$app" --version)', not 'advplay $version'"

# one_line_error WHAT NAMED ARGS...: status 2, one line on standard error that names NAMED
# (the option or the path at fault), nothing on standard output, within a few seconds (a read
# that waits for a pipe's writer or reads a device forever is a fault too).
one_line_error() {
  local what=$1 named=$2 status=0
  shift 2
  timeout 20 "$app" "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -ne 124 ] || fail "$what: still running after 20 s"
  [ "$status" -eq 2 ] || { cat "$work/err"; fail "$what: status $status, not 2"; }
  [ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err"; fail "$what: $(wc -l <"$work/err") lines on standard error"; }
  grep -qF -- "$named" "$work/err" || { cat "$work/err"; fail "$what: the message does not name $named"; }
  [ ! -s "$work/out" ] || fail "$what: something on standard output"
  echo "$what: $(cut -c1-200 "$work/err")"
}
one_line_error "a wrong option" --no-such-option --no-such-option
one_line_error "a missing game folder" no-such-game --headless --game "$work/no-such-game"
one_line_error "--answers without --auto" --answers --headless --answers 1
one_line_error "an answer that is no number" --answers --headless --auto --answers 1,x
one_line_error "a negative frame count" --frames --headless --frames -3
one_line_error "--report without a folder" --report --headless --report
one_line_error "parse without its file" "advplay parse --help" parse

# Paths a careless or hostile command line gives: each is refused before the game starts.
mkdir "$work/folder" "$work/data"
mkfifo "$work/pipe"
touch "$work/file"
ln -s loop "$work/loop"
long=$(printf 'n%.0s' $(seq 10000))
run=(--headless --frames 5)
one_line_error "an empty --data-dir" --data-dir "${run[@]}" --data-dir ""
one_line_error "an empty --game" --game "${run[@]}" --game ""
one_line_error "an empty --input" --input "${run[@]}" --input ""
one_line_error "a 10,000-character --data-dir" "File name too long" "${run[@]}" --data-dir "$work/$long"
one_line_error "a 10,000-character --game" "File name too long" "${run[@]}" --game "$work/$long"
one_line_error "a --data-dir through a file" "$work/file/data" "${run[@]}" --data-dir "$work/file/data"
one_line_error "a file as --data-dir" "$work/file" "${run[@]}" --data-dir "$work/file"
one_line_error "a --game link that loops" "$work/loop" "${run[@]}" --game "$work/loop"
one_line_error "a folder as --input" "$work/folder" "${run[@]}" --data-dir "$work/data" --input "$work/folder"
one_line_error "/dev/zero as --input" "/dev/zero" "${run[@]}" --data-dir "$work/data" --input /dev/zero
one_line_error "a named pipe as --input" "$work/pipe" "${run[@]}" --data-dir "$work/data" --input "$work/pipe"
# A game of its own: a title, a line to tap away, a choice to answer. And a folder of loose files
# with no game.json, whose `main` takes the place of the demo's.
mkdir -p "$work/game/scripts" "$work/loose"
printf '%s\n' '{ "id": "cli-test", "title": "窓の題 cli", "initialScript": "start" }' >"$work/game/game.json"
printf '%s\n' '{ "start": ["Resources", "scripts/start"] }' >"$work/game/FileList.json"
printf '%s\n' 'はじめの一行。' 'select はい いいえ OUTLINE:どうする？' 'おわりの一行。' >"$work/game/scripts/start.txt"
printf '%s\n' '外のフォルダの一行。' >"$work/loose/main.txt"

# plays WHAT LINE ARGS...: a headless run that ends by itself with status 0 and shows LINE.
plays() {
  local what=$1 line=$2 status=0
  shift 2
  timeout 60 "$app" --headless --until-end --data-dir "$work/data" --trace "$work/trace" "$@" >"$work/out" 2>"$work/err" ||
    status=$?
  [ "$status" -ne 124 ] || fail "$what: still running after 60 s"
  [ "$status" -eq 0 ] || { cat "$work/err"; fail "$what: status $status"; }
  grep -qF "\"text\":\"$line\"" "$work/trace" || { cat "$work/err"; fail "$what: '$line' was not shown"; }
}
plays "a folder with a game.json" おわりの一行。 --auto "$work/game"
plays "a folder without one, over the demo" 外のフォルダの一行。 --auto "$work/loose"
# With --game the folder after the options is the external one, game.json or not.
cp -r "$work/loose" "$work/loose-with-config"
printf '%s\n' '{ "initialScript": "elsewhere" }' >"$work/loose-with-config/game.json"
plays "--game with a folder over it" 外のフォルダの一行。 --auto --game "$source_dir/game" "$work/loose-with-config"
plays "a run with nothing to answer its waits" おわりの一行。 "$work/game"
[ "$(grep -c 'answered as --auto would' "$work/err")" -eq 1 ] || { cat "$work/err"; fail "the run does not say once that it answers its waits"; }
grep -q '"ev":"end"' "$work/trace" || fail "the unanswered run did not reach its end"
# A window asked for where there is no display: SDL would give an offscreen one that nobody sees.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS="$draws" timeout 60 "$app" --until-end --data-dir "$work/data" "$work/game" 2>"$work/err" ||
  status=$?
[ "$status" -eq 0 ] || { cat "$work/err"; fail "a window without a display: status $status"; }
grep -q 'running headless' "$work/err" && grep -q 'answered as --auto would' "$work/err" ||
  { cat "$work/err"; fail "a window without a display does not play headless, answering its waits"; }
: >"$work/no-input.txt"
status=0
timeout 60 "$app" --headless --frames 120 --data-dir "$work/data" --input "$work/no-input.txt" "$work/game" 2>"$work/err" ||
  status=$?
[ "$status" -eq 0 ] || { cat "$work/err"; fail "a run given --input: status $status"; }
if grep 'answered as --auto would' "$work/err"; then fail "a run with --input says its waits are answered"; fi

# In a window: the game's title; a sound library that cannot open its device is heard from in
# one line of ours, not in lines of its own.
if [ -n "${DISPLAY:-}" ]; then
  SDL_AUDIODRIVER=alsa AUDIODEV=no-such-device ASAN_OPTIONS="$draws" "$app" --frames 180 --data-dir "$work/data" "$work/game" \
    >"$work/out" 2>"$work/err" &
  app_pid=$!
  wid=
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { cat "$work/err"; fail "the game's window did not appear"; }
  title=$(xdotool getwindowname "$wid")
  [ "$title" = "窓の題 cli" ] || fail "the window is named '$title', not after the game"
  status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || { cat "$work/err"; fail "the windowed run ended with status $status"; }
  if grep '^ALSA' "$work/err"; then fail "the sound library's own lines reach standard error"; fi
  [ "$(grep -c 'no sound device' "$work/err")" -eq 1 ] || { cat "$work/err"; fail "no single line says there is no sound device"; }
  echo "window: '$title'; sound: $(grep 'no sound device' "$work/err")"
else
  echo "no display and no xvfb-run: the window's title and the sound line are not checked"
fi
echo "ok: --help describes all $(wc -l <"$work/listed") options as docs/headless.md does; errors are one line"
