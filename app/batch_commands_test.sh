#!/bin/bash
# convert and to-plane over folders: each file through the command's own run,
# outputs under the input's name with the format's suffix, failures named in
# the single-file run's words, the summary and the exit status right, no
# input overwritten.
#   batch_commands_test.sh WAYFREL WORK_DIR
set -euo pipefail
wayfrel=$1
work=$2
rm -rf "$work"
mkdir -p "$work/in"
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# 200 point lists, every tenth with a bad X; a sheet by its headings.
for i in $(seq 1 200); do
    name=$(printf 'p%03d' "$i")
    x=$((3500000 + i))
    bad=$([[ $((i % 10)) == 0 ]] && echo "35OO" || echo "$x")
    printf '%s-1,%s,437330\n%s-2,%d,437366\n' "$name" "$bad" "$name" "$x" > in/$name.txt
done
printf '点名,Y,X\r\nS1,437330,3500532\r\n' > in/sheet.csv
(cd in && md5sum * > ../before.md5)

status=0
"$wayfrel" convert --system bj54 --lo 111 -o gpx in > convert.txt 2> err.txt || status=$?
test $status -eq 1 || fail "convert exit $status: $(tail -3 err.txt)"
tail -1 convert.txt | grep -qx '共201个文件：成功181个，失败20个' || fail "$(tail -1 convert.txt)"
test "$(wc -l < convert.txt)" -eq 202 || fail "lines: $(wc -l < convert.txt)"
grep -qx 'in/p001.txt：2个点' convert.txt || fail "$(grep p001 convert.txt)"
grep -qx 'in/sheet.csv：1个点' convert.txt || fail "$(grep sheet convert.txt)"
# The words convert prints for the file alone.
alone=$("$wayfrel" convert --system bj54 --lo 111 in/p010.txt 2>&1 >/dev/null || true)
grep -qx "in/p010.txt：失败：${alone#wayfrel convert：}" convert.txt || fail "$(grep p010 convert.txt) / $alone"
test "$(ls gpx | wc -l)" -eq 181 || fail "outputs: $(ls gpx | wc -l)"
test -e gpx/p001.gpx && test -e gpx/sheet.gpx && test ! -e gpx/p010.gpx || fail "$(ls gpx | head)"
cmp <("$wayfrel" convert --system bj54 --lo 111 in/p001.txt) gpx/p001.gpx || fail "not the single-file output"

# Back: the GPX files and one that is no GPX, in CASS form (.dat).
printf '<gpx><wpt lat="x"' > gpx/broken.gpx
status=0
"$wayfrel" to-plane --system bj54 --lo 111 --format cass -o back gpx > back.txt 2>&1 || status=$?
test $status -eq 1 || fail "to-plane exit $status"
tail -1 back.txt | grep -qx '共182个文件：成功181个，失败1个' || fail "$(tail -1 back.txt)"
grep -q '^gpx/broken.gpx：失败：' back.txt || fail "$(grep broken back.txt)"
grep -qx 'gpx/p001.gpx：2个点' back.txt || fail "$(grep p001 back.txt)"
cmp <("$wayfrel" to-plane --system bj54 --lo 111 --format cass gpx/p001.gpx) back/p001.dat ||
    fail "not the single-file output"
grep -q '^S1,,437330.0' back/sheet.dat || fail "$(cat back/sheet.dat)"

# Outputs into the inputs' folder with the inputs' names: refused, nothing touched.
status=0
"$wayfrel" to-plane --system bj54 --lo 111 --format csv -o in in/sheet.csv gpx/p001.gpx \
    > self.txt 2>&1 || status=$?
test $status -eq 1 || fail "over an input: exit $status"
grep -q '^in/sheet.csv：失败：输出.*就是一个输入文件' self.txt || fail "$(cat self.txt)"
(cd in && md5sum -c --quiet ../before.md5) || fail "an input changed"
echo ok
