#!/usr/bin/env bash
# advplay's command line: --help lists every option with a meaning, and lists the same options
# as the option table of docs/headless.md; a wrong option, a missing game folder or a bad
# option value is told in exactly one line on standard error, nothing on standard output,
# with status 2.
# Usage: cli_test.sh PATH/TO/advplay SOURCE_DIR
set -euo pipefail

app=${1:?usage: cli_test.sh PATH/TO/advplay SOURCE_DIR}
source_dir=${2:?usage: cli_test.sh PATH/TO/advplay SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$app" --help >"$work/help" || fail "--help exits with $?"
# CLI11 puts the meaning from column 31, on the option's line or, when the option's own text
# is longer, on the next.
awk '/^  +--[a-z]/ { name = $1; sub(/,.*/, "", name); if (substr($0, 31) ~ /^[A-Z]/) print name; else pending = name; next }
     pending != "" { if (substr($0, 31) ~ /^[A-Z]/) print pending; pending = "" }' "$work/help" | sort -u >"$work/described"
grep -oE '^ +--[a-z0-9-]+' "$work/help" | tr -d ' ' | grep -v '^--help$' | sort -u >"$work/listed"
missing=$(comm -23 "$work/listed" "$work/described")
[ -z "$missing" ] || fail "options without a meaning in --help: $missing"
grep -oE '^\| `--[a-z0-9-]+' "$source_dir/docs/headless.md" | sed 's/^| `//' | sort -u >"$work/documented"
[ "$(wc -l <"$work/listed")" -ge 15 ] || fail "--help lists only $(wc -l <"$work/listed") options"
diff "$work/listed" "$work/documented" >"$work/diff" ||
  { cat "$work/diff"; fail "--help and docs/headless.md list different options (< help, > docs)"; }
grep -q 'keywords' "$work/help" && grep -q 'parse' "$work/help" || fail "--help does not list the subcommands"

# one_line_error WHAT NAMED ARGS...: status 2, one line on standard error that names NAMED
# (the option or the path at fault), nothing on standard output, within a few seconds (a read
# that waits for a pipe's writer or reads a device forever is a fault too).
one_line_error() {
  local what=$1 named=$2 status=0
  shift 2
  timeout 20 "$app" "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -ne 124 ] || fail "$what: still running after 20 s"
  [ "$status" -eq 2 ] || { cat "$work/err"; fail "$what: status $status, not 2"; }
  [ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err"; fail "$what: $(wc -l <"$work/err") lines on standard error"; }
  grep -qF -- "$named" "$work/err" || { cat "$work/err"; fail "$what: the message does not name $named"; }
  [ ! -s "$work/out" ] || fail "$what: something on standard output"
  echo "$what: $(cut -c1-200 "$work/err")"
}
one_line_error "a wrong option" --no-such-option --no-such-option
one_line_error "a missing game folder" no-such-game --headless --game "$work/no-such-game"
one_line_error "--answers without --auto" --answers --headless --answers 1
one_line_error "an answer that is no number" --answers --headless --auto --answers 1,x
one_line_error "a negative frame count" --frames --headless --frames -3
one_line_error "--report without a folder" --report --headless --report

# Paths a careless or hostile command line gives: each is refused before the game starts.
mkdir "$work/folder" "$work/data"
mkfifo "$work/pipe"
touch "$work/file"
ln -s loop "$work/loop"
long=$(printf 'n%.0s' $(seq 10000))
run=(--headless --frames 5)
one_line_error "an empty --data-dir" --data-dir "${run[@]}" --data-dir ""
one_line_error "an empty --game" --game "${run[@]}" --game ""
one_line_error "an empty --input" --input "${run[@]}" --input ""
one_line_error "a 10,000-character --data-dir" "File name too long" "${run[@]}" --data-dir "$work/$long"
one_line_error "a 10,000-character --game" "File name too long" "${run[@]}" --game "$work/$long"
one_line_error "a --data-dir through a file" "$work/file/data" "${run[@]}" --data-dir "$work/file/data"
one_line_error "a file as --data-dir" "$work/file" "${run[@]}" --data-dir "$work/file"
one_line_error "a --game link that loops" "$work/loop" "${run[@]}" --game "$work/loop"
one_line_error "a folder as --input" "$work/folder" "${run[@]}" --data-dir "$work/data" --input "$work/folder"
one_line_error "/dev/zero as --input" "/dev/zero" "${run[@]}" --data-dir "$work/data" --input /dev/zero
one_line_error "a named pipe as --input" "$work/pipe" "${run[@]}" --data-dir "$work/data" --input "$work/pipe"
echo "ok: --help describes all $(wc -l <"$work/listed") options as docs/headless.md does; errors are one line"
