#!/usr/bin/env bash
# Renders five key frames of the demo game headless into tests/golden/, which golden_test.sh
# compares fresh renders with. The frames are found, not written down by hand: the pictures a
# play report chooses (the first fully shown message after each scene, each choice as offered,
# spread over the run), and the middle frame of the first movie when the demo plays one. They
# are listed with what they show in tests/golden/frames.txt. Run it after the demo's pictures,
# layout or scripts change, look at every picture it writes, and commit them with the change.
# Usage: tools/update_goldens.sh [PATH/TO/advplay]   (default: build/advplay)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

app=${1:-build/advplay}
golden=tests/golden
count=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$app" --headless --auto --until-end --game game --script main --data-dir "$work/data" --report "$work/report" \
  --trace "$work/trace.jsonl" >/dev/null

# The movie's middle: halfway from its `movie` command to the movie's end.
movie_start=$(jq -s 'map(select(.ev == "cmd" and .action == "movie")) | first | .frame // empty' "$work/trace.jsonl")
movie_end=$(jq -s --argjson s "${movie_start:-0}" 'map(select(.ev == "movie" and .frame > $s)) | first | .frame // empty' "$work/trace.jsonl")
pictures=$count
[ -n "$movie_start" ] && [ -n "$movie_end" ] && pictures=$((count - 1))

# The report's pictures, `pictures` of them spread over the run (first and last kept).
jq -r --argjson n "$pictures" '.pictures as $p | ($p | length) as $all |
  [range(0; [$n, $all] | min)] | map(if $n >= $all or $n < 2 then . else (. * ($all - 1) / ($n - 1) | floor) end) |
  .[] | $p[.] | "\(.frame) \(.moment) \(.what)"' "$work/report/report.json" >"$work/frames"
if [ "$pictures" -lt "$count" ]; then
  echo "$(((movie_start + movie_end) / 2)) movie the middle of the first movie" >>"$work/frames"
fi
sort -n "$work/frames" -o "$work/frames"

mkdir -p "$golden"
rm -f "$golden"/*.png
{
  echo "# FRAME FILE WHAT: key frames of the demo rendered headless with --auto (tools/update_goldens.sh)"
  n=0
  while read -r frame moment what; do
    n=$((n + 1))
    printf '%s %02d-%s.png %s\n' "$frame" "$n" "$moment" "$what"
  done <"$work/frames"
} >"$golden/frames.txt"

shots=()
last=0
while read -r frame file _; do
  shots+=(--screenshot "$frame:$golden/$file")
  [ "$frame" -gt "$last" ] && last=$frame
done < <(grep -v '^#' "$golden/frames.txt")
"$app" --headless --auto --game game --script main --data-dir "$work/data2" --frames "$last" "${shots[@]}" >/dev/null
echo "wrote $(grep -vc '^#' "$golden/frames.txt") key frames into $golden/:"
grep -v '^#' "$golden/frames.txt"
