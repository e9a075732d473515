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

# one_line_error WHAT ARGS...: status 2, one line on standard error, nothing on standard output.
one_line_error() {
  local what=$1 status=0
  shift
  "$app" "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "$what: status $status, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err"; fail "$what: $(wc -l <"$work/err") lines on standard error"; }
  [ ! -s "$work/out" ] || fail "$what: something on standard output"
  echo "$what: $(cat "$work/err")"
}
one_line_error "a wrong option" --no-such-option
one_line_error "a missing game folder" --headless --game "$work/no-such-game"
one_line_error "--answers without --auto" --headless --answers 1
one_line_error "an answer that is no number" --headless --auto --answers 1,x
one_line_error "a negative frame count" --headless --frames -3
one_line_error "--report without a folder" --headless --report
grep -q 'no-such-game' <<<"$("$app" --headless --game "$work/no-such-game" 2>&1)" || fail "the missing folder is not named"
echo "ok: --help describes all $(wc -l <"$work/listed") options as docs/headless.md does; errors are one line"
