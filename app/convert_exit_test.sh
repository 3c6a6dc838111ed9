#!/usr/bin/env bash
# Exit status, messages and files of `wayfrel convert` when it cannot convert.
# usage: convert_exit_test.sh WAYFREL SAMPLE_LIST
set -uo pipefail
wayfrel=$1 sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # expect STATUS STDERR_SUBSTRING -- ARGS... (stdin from $input)
  local status=$1 message=$2
  shift 3
  "$wayfrel" convert "$@" < "$input" > "$work/stdout" 2> "$work/stderr"
  local got=$?
  if [ "$got" -ne "$status" ] || { [ -n "$message" ] && ! grep -qF -- "$message" "$work/stderr"; }; then
    echo "convert $*: status $got, stderr: $(cat "$work/stderr"); wanted $status, '$message'" >&2
    failures=$((failures + 1))
  fi
}

# A stop names the line of the input file (blank lines counted) and writes nothing.
printf 'A,1,2\r\n\r\n\nB;1\r\n' > "$work/one-comma.txt"
echo "old" > "$work/old.gpx"
input=/dev/null
expect 1 '第4行只有一个分隔符' -- -o "$work/old.gpx" "$work/one-comma.txt"
[ "$(cat "$work/old.gpx")" = old ] || { echo "stop touched the output file" >&2; failures=$((failures + 1)); }
expect 1 '第4行只有一个分隔符' -- "$work/one-comma.txt"
[ -s "$work/stdout" ] && { echo "stop wrote to stdout" >&2; failures=$((failures + 1)); }

printf 'P,30,100\nQ,95,10\n' > "$work/range.txt"
expect 1 '第2行的坐标超出范围' -- --system wgs84 "$work/range.txt"
input="$sample"
expect 1 '参数dx不是数字：“1,5”' -- --dx 1,5
expect 1 '参数H不是数字：“”' -- --system wgs84 --h ""
input=/dev/null
expect 1 '点列表中没有分隔符' --
expect 1 'cannot read' -- "$work/missing.txt"
expect 1 'cannot write' -- -o "$work/no/such/dir/out.gpx" "$sample"

# Wrong usage.
expect 2 "unknown --system" -- --system wgs "$sample"
expect 2 "Unknown option" -- --bogus
expect 2 "Missing value" -- --lo
expect 2 "at most one FILE" -- a b
expect 0 "" -- --version
grep -q '^wayfrel 1.1.11$' "$work/stdout" || { echo "no version" >&2; failures=$((failures + 1)); }
expect 0 "" -- --help
grep -q 'Usage: wayfrel convert' "$work/stdout" || { echo "no help" >&2; failures=$((failures + 1)); }

# Lists in the Chinese legacy code page are read as GB18030: "点1，30.5，114.25".
printf '\xb5\xe31\xa3\xac30.5\xa3\xac114.25\r\n' > "$work/gb.txt"
input=/dev/null
expect 0 "" -- --system wgs84 -o "$work/gb.gpx" "$work/gb.txt"
grep -q '<name>点1</name>' "$work/gb.gpx" || { echo "GB18030 list misread" >&2; failures=$((failures + 1)); }
# Options reach the run: another H, another shift.
expect 0 "" -- --dx 0 --dy 0 --dz 0 --h 0 -o "$work/zero.gpx" "$sample"
grep -q 'lat="31.625106" lon="110.339469"' "$work/zero.gpx" || { echo "options ignored" >&2; failures=$((failures + 1)); }

exit $((failures > 0))
