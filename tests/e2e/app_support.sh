# What the app's end-to-end scripts share: start advplay in the background with a trace, wait
# for lines in the trace, find its window, and fail with the trace and the output. Sourced.

# start_app ARGS...: runs "$app" ARGS with --trace; sets work, trace and pid. Saves and settings
# go to the work folder and the sound to no device (a sound library keeps files in the home
# folder), so a run leaves nothing behind.
start_app() {
  work=$(mktemp -d)
  trace=$work/trace.jsonl
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$app" "$@" --data-dir "$work/data" --trace "$trace" >"$work/out.txt" 2>&1 &
  pid=$!
  trap cleanup EXIT
}

cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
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

wait_for() {
  local pattern=$1 wanted=$2
  for _ in $(seq 1 100); do
    [ "$(count "$pattern")" -ge "$wanted" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the app ended early"
    sleep 0.1
  done
  fail "no $wanted line(s) matching '$pattern'"
}

find_window() {
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --name '^advplay$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && return 0
    sleep 0.1
  done
  fail "the app's window did not appear"
}
