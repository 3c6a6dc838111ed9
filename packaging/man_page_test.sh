#!/bin/sh
# The man page renders without a single groff warning, names the version and
# carries each command's help.
# usage: man_page_test.sh PAGE VERSION COMMAND...
set -eu
page="$1" version="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

LC_ALL=C.UTF-8 groff -ww -mandoc -Tutf8 "$page" >/dev/null 2>"$work/warnings.txt"
if [ -s "$work/warnings.txt" ]; then
    echo "groff warned:" >&2
    cat "$work/warnings.txt" >&2
    exit 1
fi
# Again without bold or underline, to read the words.
LC_ALL=C.UTF-8 groff -mandoc -Tutf8 -P-cbou "$page" >"$work/plain.txt"
grep -q "wayfrel $version" "$work/plain.txt" || { echo "no version $version in the page" >&2; exit 1; }
for command in "$@"; do
    grep -q "WAYFREL $(echo "$command" | tr a-z A-Z)" "$work/plain.txt" \
        || { echo "no section for '$command'" >&2; exit 1; }
    grep -q "wayfrel $command" "$work/plain.txt" \
        || { echo "the '$command' section lacks its usage" >&2; exit 1; }
done
