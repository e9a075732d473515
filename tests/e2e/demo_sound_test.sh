#!/usr/bin/env bash
# A small game (tests/fixtures/sound_game: music, a voice, an effect and a movie, as the demo
# first had them) played to its end in a real window under Xvfb, its sound pulled by SDL's dummy
# driver at real-time pace and kept with --audio-out; the capture is then listened to with the
# WAV probe. Real time varies from run to run, so each sound is looked for anywhere in the
# capture, by a measure that only it can meet in that game: the music's 110 Hz pad held for 1 s,
# the effect's 1320 Hz ping, the voice's third harmonics (650..790 Hz, where nothing else in the
# game sounds) held for 0.2 s, the movie's 220 Hz and 330 Hz held for 3 s.
# Usage: demo_sound_test.sh PATH/TO/advplay PATH/TO/advplay_wav_probe SOURCE_DIR
set -euo pipefail

usage="usage: demo_sound_test.sh PATH/TO/advplay PATH/TO/advplay_wav_probe SOURCE_DIR"
app=${1:?$usage}
probe=${2:?$usage}
source_dir=${3:?$usage}
if [ -z "${ADVPLAY_INSIDE_XVFB:-}" ]; then
  exec env ADVPLAY_INSIDE_XVFB=1 "$(dirname "$0")/xvfb_run.sh" 1920x1200x24 "$0" "$app" "$probe" "$source_dir"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- trace ---"; grep -v '"ev":"cmd"' "$work/trace.jsonl" 2>/dev/null || true
  echo "--- output ---"; cat "$work/out.txt"
  exit 1
}

# The run ends by itself (the auto player answers every wait); the timeout only guards a hang.
# Its exit status is checked, so in a sanitizer build the leak check is left out: the window's
# system libraries (D-Bus, the GL driver loaded and unloaded at run time) leave a few blocks
# behind at exit that are not ours; the headless sound test keeps the leak check on our code.
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 100 "$app" --game "$source_dir/tests/fixtures/sound_game" --data-dir "$work/data" \
  --auto --until-end --audio-out "$work/mix.wav" --trace "$work/trace.jsonl" >"$work/out.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the app exited with status $status"
grep -q 'running headless' "$work/out.txt" && fail "no window was opened"
grep -q 'no sound device' "$work/out.txt" && fail "the dummy sound device did not open"
for event in '"channel":"bgm0","file":"bgm_evening"' '"channel":"se0","file":"se_chime"' \
             '"channel":"voice0","file":"mio_001"' '"ev":"movie","what":"end"' '"ev":"end"'; do
  grep -q -- "$event" "$work/trace.jsonl" || fail "the trace has no $event"
done
[ -s "$work/mix.wav" ] || fail "no capture was written"

# check NAME HZ WINDOW_MS HOLD_MS BOUND_DB: the strongest level held for HOLD_MS is at least BOUND_DB.
check() {
  local level
  level=$("$probe" "$work/mix.wav" "$2" "$3" "$4") || fail "the probe cannot read the capture"
  echo "$1: $level dB held for $4 ms at $2 Hz (at least $5 dB)"
  awk -v l="$level" -v b="$5" 'BEGIN { exit !(l >= b) }' || fail "$1 is not in the capture"
}
check music 110 100 1000 -45
check effect 1320 100 100 -45
check voice 650-790 100 200 -40
check "movie (220 Hz)" 220 100 3000 -55
check "movie (330 Hz)" 330 100 3000 -55
echo "ok: the game's music, effect, voice and movie are in what the sound device played"
