#!/bin/sh
# wayfrel convert with files a table row cannot set up.
#   convert_files_test.sh WAYFREL SAMPLE_LIST WORK_DIR
set -eu
wayfrel=$1
list=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A FIFO is written for the process reading it, and stays a FIFO.
mkfifo pipe
cat pipe > received.gpx &
reader=$!
"$wayfrel" convert -o pipe "$list" || fail "writing into a FIFO"
wait "$reader"
test -p pipe || fail "the FIFO was replaced"
"$wayfrel" convert "$list" > expected.gpx
cmp received.gpx expected.gpx || fail "the FIFO got other bytes"

# A closed standard input is reported as such.
if "$wayfrel" convert <&- 2> closed.txt; then fail "closed stdin converted"; fi
grep -q "标准输入已关闭" closed.txt || fail "closed stdin: $(cat closed.txt)"

# Names in the legacy code page (GBK "点" is B5 E3) are used byte for byte.
gbk_in=$(printf '\265\343.txt')
gbk_out=$(printf '\265\343.gpx')
cp "$list" "$gbk_in"
"$wayfrel" convert "$gbk_in" -o "$gbk_out" || fail "GBK file names"
cmp "$gbk_out" expected.gpx || fail "the GBK-named output differs"
echo ok
