#!/usr/bin/env bash
# Every keyword the game screen handles (as `advplay keywords` lists them) has its entry in the
# script writer's reference: a heading of docs/script.md that names it in backticks, or a row of
# the table of keywords kept for older scripts. A command added without its entry fails here.
# `message` is the text line, which has a section of its own.
# Usage: script_keywords_test.sh PATH/TO/advplay SOURCE_DIR
set -euo pipefail

usage="usage: script_keywords_test.sh PATH/TO/advplay SOURCE_DIR"
app=${1:?$usage}
source_dir=${2:?$usage}
doc=$source_dir/docs/script.md

keywords=$("$app" keywords) || { echo "FAIL: advplay keywords did not run"; exit 1; }
[ -n "$keywords" ] || { echo "FAIL: advplay keywords listed nothing"; exit 1; }
grep -q '^### Text lines' "$doc" || { echo "FAIL: docs/script.md has no section on text lines"; exit 1; }

entries=$(awk '/^### /; /^## / { kept = ($0 == "## Kept for older scripts") } kept && /^\| `/' "$doc")
missing=0
while IFS= read -r keyword; do
  [ "$keyword" = message ] && continue
  if ! grep -qF -e "\`$keyword\`" -e "\`$keyword " <<<"$entries"; then
    echo "FAIL: docs/script.md has no heading or table row for \`$keyword\`"
    missing=$((missing + 1))
  fi
done <<<"$keywords"
[ "$missing" -eq 0 ] || exit 1
echo "every keyword of advplay keywords has its entry in docs/script.md"
