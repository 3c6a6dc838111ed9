#!/usr/bin/env bash
# Runs `wayfrel convert` on a list and compares the file it writes, byte for
# byte, with the expected one: once through -o, once through stdout.
# usage: convert_compare_test.sh WAYFREL LIST EXPECTED [OPTIONS...]
set -euo pipefail
wayfrel=$1 list=$2 expected=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$wayfrel" convert "$@" -o "$work/out.gpx" "$list"
cmp "$work/out.gpx" "$expected"

"$wayfrel" convert "$@" < "$list" > "$work/stdout.gpx"
cmp "$work/stdout.gpx" "$expected"

# Writing over an existing, longer file replaces it completely.
head -c 100000 /dev/zero > "$work/out.gpx"
"$wayfrel" convert "$@" -o "$work/out.gpx" "$list"
cmp "$work/out.gpx" "$expected"
