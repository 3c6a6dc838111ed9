#!/usr/bin/env bash
# Every example a command's --help prints must work as printed. After the line
# "Example:" the help holds, each indented two blanks:
#   NAME:            a file, its lines indented four blanks below it
#   $ wayfrel …      a command, run in a fresh folder after the files are written
#   other text       a line the command just above must print
# usage: help_examples_test.sh WAYFREL COMMAND... ("-" for `wayfrel --help` itself)
set -uo pipefail
wayfrel=$(realpath "$1")
shift
failures=0
for command in "$@"; do
  work=$(mktemp -d)
  # Saved systems and transformations stay in the example's own folder.
  export XDG_CONFIG_HOME="$work/config"
  if [ "$command" = "-" ]; then asked=(--help); else asked=("$command" --help); fi
  "$wayfrel" "${asked[@]}" > "$work/help.txt" || { echo "$command --help failed"; failures=$((failures + 1)); continue; }
  examples=$(awk '/^Example/ { on = 1; next } on' "$work/help.txt")
  [ -n "$examples" ] || { echo "$command --help has no example"; failures=$((failures + 1)); }
  file="" out=""
  while IFS= read -r line; do
    case "$line" in
      "    "*) [ -n "$file" ] && printf '%s\n' "${line#    }" >> "$work/$file" ;;
      "  \$ wayfrel "*)
        file=""
        (cd "$work" && eval "\"$wayfrel\" ${line#  \$ wayfrel }") > "$work/out.txt" 2> "$work/err.txt"
        status=$?
        out="$work/out.txt"
        if [ $status -ne 0 ]; then
          echo "$command: '${line#  \$ }' exited $status: $(cat "$work/err.txt")"
          failures=$((failures + 1))
        fi ;;
      "  "*":")
        file="${line#  }"; file="${file%:}"; : > "$work/$file" ;;
      "  "?*)
        file=""
        if [ -n "$out" ] && ! grep -qF -- "${line#  }" "$out"; then
          echo "$command: the example does not print '${line#  }'"
          failures=$((failures + 1))
        fi ;;
    esac
  done <<< "$examples"
  rm -rf "$work"
done
exit $((failures > 0))
