#!/usr/bin/env bash
# The demo game uses every keyword the game screen handles (`advplay keywords`): each is the
# keyword of at least one line of a script in the game's file table, as `advplay parse` reads
# it. (That each such line also runs is demo_paths_test.sh's part.)
# Usage: demo_keywords_test.sh PATH/TO/advplay GAME_DIR
set -euo pipefail

app=${1:?usage: demo_keywords_test.sh PATH/TO/advplay GAME_DIR}
game=${2:?usage: demo_keywords_test.sh PATH/TO/advplay GAME_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$app" keywords | sort -u >"$work/handled"
[ -s "$work/handled" ] || { echo "FAIL: advplay keywords printed nothing"; exit 1; }
jq -r '.[] | .[1]' "$game/FileList.json" | while read -r path; do
  [ -f "$game/$path.txt" ] || continue
  "$app" parse "$game/$path.txt" | jq -r .action
done | sort -u >"$work/used"
missing=$(comm -23 "$work/handled" "$work/used")
if [ -n "$missing" ]; then
  echo "keywords the demo never uses:" $missing
  echo "FAIL: $(echo "$missing" | wc -l) of $(wc -l <"$work/handled") keywords unused"
  exit 1
fi
echo "ok: the demo uses all $(wc -l <"$work/handled") keywords"
