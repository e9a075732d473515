#!/usr/bin/env bash
# The program's flow from the splash, headless, read from the trace: splash → title movie →
# title → game → a fresh title; the continue question; the idle title handing over to the movie;
# the system voice of muted characters; every splash branch with its text; a second finger on
# another title button; the notice of a damaged save file.
# Usage: shell_flow_test.sh PATH/TO/advplay SOURCE_DIR
set -euo pipefail
app=${1:?usage: shell_flow_test.sh PATH/TO/advplay SOURCE_DIR}
src=${2:?usage: shell_flow_test.sh PATH/TO/advplay SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# make_game DIR: the fixture game with the shell's fixture layouts, a short movie and sounds.
make_game() {
  cp -r "$src/tests/e2e/fixtures/shell_game" "$1"
  mkdir -p "$1/layouts" "$1/movies" "$1/sounds"
  cp "$src"/tests/shell/fixtures/layouts/*.json "$1/layouts/"
  cp "$src/tests/fixtures/game_screen/layouts/ADV.json" "$1/layouts/"
  cp "$src/tests/engine/video/fixtures/stripes_vp9_silent.webm" "$1/movies/title.webm"
  cp "$src/tests/fixtures/sample_game/sounds/se_chime.wav" "$1/sounds/voice.wav"
  cp "$src/tests/fixtures/sample_game/sounds/bgm_evening.ogg" "$1/sounds/bgm.ogg"
}
game="$work/game"
make_game "$game"

# run NAME ARGS...: a headless run of the game with its trace in $work/NAME.jsonl; its status in $status.
run() {
  local name=$1
  shift
  status=0
  "$app" --headless --trace "$work/$name.jsonl" "$@" >"$work/$name.out" 2>&1 || status=$?
}
# flow NAME: the screens, presses, dialogs and ends of a trace, one a line ("load Title", "pressed Buttons/GameStart", …).
flow() {
  jq -r 'select(.ev == "screen") // select(.ev == "pressed") // select(.ev == "dialog") // select(.ev == "end") // empty
         | if .ev == "screen" then "\(.what) \(.name)"
           elif .ev == "pressed" then "pressed \(.button)"
           elif .ev == "dialog" then "dialog \(.what) \(.text | gsub("\n"; "⏎")) \(.answer // (.buttons | join("/")))"
           else "end" end' "$work/$1.jsonl"
}
expect_flow() {  # NAME EXPECTED: the flow of NAME, joined with " | ", is EXPECTED
  local got
  got=$(flow "$1" | paste -sd'|' | sed 's/|/ | /g')
  [ "$got" = "$2" ] || fail "$1: the flow is
    $got
  expected
    $2"
}

# A new player: splash, movie, title, the game started at once (no save to continue), a fresh title.
run first --game "$game" --data-dir "$work/data" --auto --until-end
[ "$status" = 0 ] || fail "first: status $status"
expect_flow first "load GameManager | load Splash | load TitleMovie | unload Splash | load Title | unload TitleMovie | pressed Buttons/GameStart | load ADV | unload Title | load Title | unload ADV | end"

# The next start asks whether to continue; No starts a new game, Yes the saved one.
for answer in yes no; do
  cp -r "$work/data" "$work/data-$answer"
  run "continue-$answer" --game "$game" --data-dir "$work/data-$answer" --auto --until-end --dialog-answers "$answer"
  flow "continue-$answer" | grep -qxF "dialog shown 前回の続きから始めますか？ Yes/No" || fail "continue-$answer: no continue question"
  expected=$([ "$answer" = yes ] && echo Yes || echo No)
  flow "continue-$answer" | grep -qxF "dialog answered 前回の続きから始めますか？ $expected" || fail "continue-$answer: not answered $expected"
done
# A continued game starts where the instant save is, after the first line; a new one at the first.
jq -r 'select(.ev == "msg") | .text' "$work/continue-no.jsonl" | head -1 | grep -qx "はじめ" || fail "continue-no: the new game did not start at its first line"
if jq -r 'select(.ev == "msg") | .text' "$work/continue-yes.jsonl" | grep -qx "はじめ"; then
  # The saved position is the first line itself: shown again, but the game does not start over from the scene.
  [ "$(jq -r 'select(.ev == "cmd" and .action == "scene") | .line' "$work/continue-yes.jsonl" | wc -l)" -le 1 ] || fail "continue-yes: the game started over"
fi

# With the movie seen, a tap skips the splash and one more the movie: the report times the title
# from the frame it is first drawn in and lists the screens walked.
cp -r "$work/data" "$work/data-skip"
printf '1 tap 640 360\n2 tap 640 360\n' >"$work/skip.txt"
run skip --game "$game" --data-dir "$work/data-skip" --input "$work/skip.txt" --frames 10 --report "$work/report"
[ "$(jq .timings.titleReadyFrame "$work/report/report.json")" = 2 ] || fail "skip: the title was not ready at frame 2"
jq -e '.timings.titleReadyMs > 0' "$work/report/report.json" >/dev/null || fail "skip: the report has no time for the title"
[ "$(jq -r '[.screens[].name] | join(" ")' "$work/report/report.json")" = "GameManager Splash TitleMovie Title" ] ||
  fail "skip: the report's screens are $(jq -c .screens "$work/report/report.json")"

# Left idle, the title hands over to the movie, which opens a fresh title; never with -1.
for wait in 1 -1; do
  idle="$work/idle$wait"
  make_game "$idle"
  jq --argjson t "$wait" '.config.ShowTitleMovieTime = $t' "$src/tests/shell/fixtures/layouts/Title.json" >"$idle/layouts/Title.json"
  run "idle$wait" --game "$idle" --data-dir "$work/idle-data$wait" --frames 600
  movies=$(flow "idle$wait" | grep -cx "load TitleMovie" || true)
  titles=$(flow "idle$wait" | grep -cx "load Title" || true)
  if [ "$wait" = 1 ]; then
    [ "$movies" -ge 2 ] && [ "$titles" -ge 2 ] || fail "idle$wait: the idle title did not hand over to the movie and back ($movies movies, $titles titles)"
  else
    [ "$movies" = 1 ] && [ "$titles" = 1 ] || fail "idle$wait: the title went back to the movie ($movies movies, $titles titles)"
  fi
done

# The system voice: of the characters not muted, one; with all four muted, character 0.
while read -r muted character; do
  voice=$character
  voiced="$work/voice-$voice"
  make_game "$voiced"
  jq --argjson m "$muted" '.characterVoiceMuteList = $m' "$game/game.json" >"$voiced/game.json"
  run "voice-$voice" --game "$voiced" --data-dir "$work/voice-data-$voice" --frames 30 --dump-state "$work/voice-$voice.json"
  got=$(jq -r .systemVoiceCharacter "$work/voice-$voice.json")
  [ "$got" = "$character" ] || fail "muted $muted: the system voice is character $got, expected $character"
done <<'CASES'
[true,true,true,true] 0
[true,true,true,false] 3
[true,false,true,true] 1
CASES

# Each splash branch with its dialog; its OK does what the branch says.
run absent --game "$game" --data-dir "$work/absent" --auto --frames 600 --expansion absent
# The splash's dialog shows as it starts, before its screen is told open.
expect_flow absent "load GameManager | dialog shown ゲームデータがダウンロードされていないため、⏎ダウンロードを開始します。 OK | load Splash | dialog answered ゲームデータがダウンロードされていないため、⏎ダウンロードを開始します。 OK | dialog shown アプリを再起動してください。 OK | dialog answered アプリを再起動してください。 OK"
jq -e 'select(.ev == "quit")' "$work/absent.jsonl" >/dev/null || fail "absent: the app did not quit after the restart notice"
run no-storage --game "$game" --data-dir "$work/no-storage" --auto --frames 300 --expansion no-storage
expect_flow no-storage "load GameManager | dialog shown ゲームデータがダウンロードされていませんが、⏎追加ダウンロードする空き領域が足りません。 OK | load Splash | dialog answered ゲームデータがダウンロードされていませんが、⏎追加ダウンロードする空き領域が足りません。 OK"
run no-network --game "$game" --data-dir "$work/no-network" --auto --frames 300 --expansion no-network
shown=$(flow no-network | grep -cxF "dialog shown ゲームデータがダウンロードされていません。⏎インターネットに接続して再度お試しください。 OK" || true)
[ "$shown" -ge 2 ] || fail "no-network: OK did not check again ($shown dialogs)"
run bad-case --game "$game" --data-dir "$work/bad" --frames 5 --expansion maybe
[ "$status" = 2 ] || fail "--expansion maybe: status $status, expected 2"

# A second finger on another title button while the first holds the game start does nothing; the
# first one's release still starts the game. The title opens at frame 185 of this game.
cat >"$work/fingers.txt" <<'INPUT'
200 press 640 260 0
202 press 640 660 0 1
204 release 640 660 1
206 release 640 260 0
INPUT
run fingers --game "$game" --data-dir "$work/fingers" --input "$work/fingers.txt" --frames 300
flow fingers | grep -q "^pressed" || fail "fingers: the title never opened its buttons to the fingers"
[ "$(flow fingers | grep "^pressed" | paste -sd' ')" = "pressed Buttons/GameStart" ] ||
  fail "fingers: the presses were $(flow fingers | grep "^pressed" | paste -sd' '), expected only Buttons/GameStart"

# A damaged save file is set aside and told at the title, once, with OK.
mkdir -p "$work/damaged/SaveData"
echo "not a save" >"$work/damaged/SaveData/InstantSaveData.sav"
run damaged --game "$game" --data-dir "$work/damaged" --auto --until-end
flow damaged | grep -qxF "dialog shown セーブデータの一部を読み込めなかったため、⏎別の名前で保管しました。 OK" || fail "damaged: no notice at the title"
[ "$(flow damaged | grep -c "^dialog shown")" = 1 ] || fail "damaged: the notice was not shown exactly once"
ls "$work/damaged/SaveData" | grep -q '^InstantSaveData.sav.corrupt-' || fail "damaged: the file was not set aside"

# While the notice is up, the title's buttons under it are out of a player's reach, and out of an
# input file's: a click addressed to one presses nothing.
mkdir -p "$work/covered/SaveData"
echo "not a save" >"$work/covered/SaveData/InstantSaveData.sav"
printf '200 click Title/Buttons/Extra\n' >"$work/covered.txt"
run covered --game "$game" --data-dir "$work/covered" --input "$work/covered.txt" --frames 240
flow covered | grep -q "^dialog shown" || fail "covered: the notice was not shown"
flow covered | grep -q "^pressed" && fail "covered: a click went through the notice to $(flow covered | grep "^pressed")"
grep -q "Title/Buttons/Extra is covered" "$work/covered.out" || fail "covered: the click was not logged as covered"

exit $failed
