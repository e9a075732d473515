#!/usr/bin/env bash
# The screens before the game (the splash, the title with its main and extras buttons, a dialog
# on the title), rendered headless afresh from the demo's start, against the golden pictures of
# tests/golden/shell/ (tools/update_shell_goldens.sh makes them). Each run of frames.txt starts
# the demo with the input file of its name beside it: "fresh" on an empty data folder,
# "continue" with an instant save to continue from, which GameStart asks about in a Yes/No
# dialog, "damaged" with an instant save that cannot be read, which the title tells in its OK
# dialog. The bounds are golden_test.sh's.
# Usage: shell_golden_test.sh PATH/TO/advplay PATH/TO/advplay_image_probe SOURCE_DIR [--update]
set -euo pipefail

usage="usage: shell_golden_test.sh PATH/TO/advplay PATH/TO/advplay_image_probe SOURCE_DIR [--update]"
app=${1:?$usage}
probe=${2:?$usage}
source_dir=${3:?$usage}
update=${4:-}
golden=$source_dir/tests/golden/shell
MEAN_BOUND=0.5
BLUR_BOUND=10
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

frames() { grep -v '^#' "$golden/frames.txt"; }

# render RUN: the run's pictures into $work.
render() {
  local run=$1 data=$work/data-$1 shots=() last=0
  mkdir -p "$data/SaveData"
  case $run in
    damaged) printf 'not a save file' >"$data/SaveData/InstantSaveData.sav" ;;
    # A first run that reaches the story's first lines leaves an instant save to continue from.
    continue)
      "$app" --headless --auto --game "$source_dir/game" --script prologue --data-dir "$data" --frames 200 \
        >"$work/$run-save.log" 2>&1 || { echo "FAIL: the run that saves for '$run' failed"; cat "$work/$run-save.log"; exit 1; }
      [ -f "$data/SaveData/InstantSaveData.sav" ] || { echo "FAIL: the run for '$run' left no instant save"; exit 1; } ;;
  esac
  while read -r r frame file _; do
    [ "$r" = "$run" ] || continue
    shots+=(--screenshot "$frame:$work/$file")
    [ "$frame" -gt "$last" ] && last=$frame
  done < <(frames)
  "$app" --headless --game "$source_dir/game" --data-dir "$data" --input "$golden/$run.txt" --frames "$last" \
    "${shots[@]}" >"$work/$run.log" 2>&1 || { echo "FAIL: the headless run '$run' failed"; cat "$work/$run.log"; exit 1; }
}

for run in $(frames | awk '{ print $1 }' | sort -u); do render "$run"; done

if [ "$update" = --update ]; then
  while read -r _ _ file _; do cp "$work/$file" "$golden/$file"; done < <(frames)
  echo "written: $(frames | awk '{ print $3 }' | tr '\n' ' ')into $golden; look at every one before committing them"
  exit 0
fi

failed=0
while read -r run frame file what; do
  read -r mean blurred < <("$probe" diff "$work/$file" "$golden/$file") || { echo "FAIL: $file cannot be compared"; exit 1; }
  echo "$file ($run, frame $frame, $what): mean $mean, blurred max $blurred"
  if ! awk -v m="$mean" -v b="$blurred" -v mb="$MEAN_BOUND" -v bb="$BLUR_BOUND" 'BEGIN { exit !(m <= mb && b <= bb) }'; then
    echo "  differs from the golden picture (bounds: mean $MEAN_BOUND, blurred max $BLUR_BOUND)"
    failed=1
  fi
done < <(frames)
[ "$failed" -eq 0 ] || { echo "FAIL: fresh renders differ; if the change is meant, run tools/update_shell_goldens.sh and look at the pictures"; exit 1; }
echo "ok: every screen matches its golden picture"
