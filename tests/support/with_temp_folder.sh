#!/usr/bin/env bash
# Runs COMMAND ARGS... with @TMP@ in its arguments standing for a folder made for this run and
# removed after it, so that what the command writes (saves, reports) goes nowhere else and no
# run reads what an earlier one left. The command's output and exit status are its own.
# Usage: with_temp_folder.sh COMMAND ARGS...
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
args=()
for arg in "$@"; do args+=("${arg//@TMP@/$tmp}"); done
"${args[@]}"
