# What the app's end-to-end scripts share: start advplay in the background with a trace, wait
# for lines in the trace, find its window, and fail with the trace and the output. Sourced.

# make_work: the run's own folder, removed at exit; sets work and trace. The app's data folder
# (saves, settings.txt) is $work/data, where a test may put a settings file before start_app.
make_work() {
  work=$(mktemp -d)
  trace=$work/trace.jsonl
  mkdir "$work/data"
  trap cleanup EXIT
}

# start_app ARGS...: runs "$app" ARGS with --trace in the work folder (made unless it is there);
# sets pid. Saves and settings go to the work folder and the sound to no device (a sound library
# keeps files in the home folder), so a run leaves nothing behind.
start_app() {
  [ -n "${work:-}" ] || make_work
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$app" "$@" --data-dir "$work/data" --trace "$trace" >"$work/out.txt" 2>&1 &
  pid=$!
}

cleanup() {
  if [ -n "${pid:-}" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*"
  echo "--- trace ---"; grep -v '"ev":"cmd"' "$trace" 2>/dev/null || true
  echo "--- output ---"; cat "$work/out.txt"
  exit 1
}

count() {
  [ -f "$trace" ] || { echo 0; return; }
  grep -c -- "$1" "$trace" || true
}

# wait_for PATTERN COUNT [SECONDS]: until the trace holds COUNT lines matching PATTERN (10 s at most
# unless told).
wait_for() {
  local pattern=$1 wanted=$2 seconds=${3:-10}
  for _ in $(seq 1 $((seconds * 10))); do
    [ "$(count "$pattern")" -ge "$wanted" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the app ended early"
    sleep 0.1
  done
  fail "no $wanted line(s) matching '$pattern'"
}

# line_of PATTERN N: where in the trace the Nth line matching PATTERN is (0 when there is none).
# The window's input is taken in the order it was given and traced before its effects, so the
# order of two lines tells which click or key caused what.
line_of() {
  [ -f "$trace" ] || { echo 0; return; }
  grep -n -- "$1" "$trace" | sed -n "$2{s/:.*//;p;q}" | grep . || echo 0
}

# find_window: the started app's window, by its process (its title is the game's).
find_window() {
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && return 0
    sleep 0.1
  done
  fail "the app's window did not appear"
}
