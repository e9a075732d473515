#!/usr/bin/env bash
# FFmpeg is opened by the first movie: a run that plays none never loads its libraries (they
# cost every start time and memory), and one that plays the demo's opening movie does.
# Usage: ffmpeg_on_demand_test.sh ADVPLAY GAME_DIR
set -euo pipefail
app=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The libraries the loader opened during a run, as LD_DEBUG=files lists them.
opened() { LD_DEBUG=files "$app" --headless --game "$game" "$@" >/dev/null 2>"$work/loader" || true; { grep -o 'file=libav[a-z]*' "$work/loader" || true; } | sort -u; }

failed=0
none=$(opened --data-dir "$work/a" --script prologue --frames 30)
if [ -n "$none" ]; then
  echo "FAIL: a run without a movie opened FFmpeg: $none"
  failed=1
fi
movie=$(opened --data-dir "$work/b" --script main --auto --frames 60)
if ! grep -q 'file=libavcodec' <<<"$movie"; then
  echo "FAIL: the opening movie did not open FFmpeg (opened: ${movie:-nothing})"
  failed=1
fi
exit $failed
