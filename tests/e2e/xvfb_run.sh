#!/usr/bin/env bash
# Runs COMMAND under a virtual X server of its own, as xvfb-run does. Xvfb chooses the display
# number itself and reports it (-displayfd), so window tests started side by side never race for
# one number: with `xvfb-run -a` two of them could pick the same free number, and the loser ran
# with no display at all. The server does not reset when its last client goes (-noreset): a test
# that opens a second window after closing the first would otherwise find it restarting.
# Usage: xvfb_run.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGS...]
set -uo pipefail
screen=${1:?usage: xvfb_run.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGS...]}
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 1 400); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "xvfb_run.sh: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
[ -s "$dir/display" ] || { echo "xvfb_run.sh: Xvfb gave no display number within 20 s" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$dir/display")"
status=0
"$@" || status=$?
exit "$status"
