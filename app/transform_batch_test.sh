#!/bin/bash
# transform over a folder of 1,000 files, some broken: every good file
# converted under its own name, every bad one named, the summary right,
# nothing overwritten.
#   transform_batch_test.sh WAYFREL WORK_DIR
set -euo pipefail
wayfrel=$1
work=$2
rm -rf "$work"
mkdir -p "$work/in"
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every tenth file is broken: a parcel file with a bad X, a point list with a
# bad line, or bytes of no encoding.
for i in $(seq 1 1000); do
    name=$(printf 'f%04d' "$i")
    x=$((3500000 + i))
    if ((i % 2 == 0)); then
        bad=$([[ $((i % 10)) == 0 ]] && echo "35OO" || echo "$x")
        printf '[属性描述]\r\n坐标系=1980西安坐标系\r\n几度分带=3\r\n带号=38\r\n[地块坐标]\r\n' > in/$name.txt
        printf '5,0.0100,D%d,地块%d,面,,,,@\r\n' "$i" "$i" >> in/$name.txt
        printf 'J1,1,%s.000,38450000.000\r\nJ2,1,%d.000,38450100.000\r\n' "$bad" "$x" >> in/$name.txt
        printf 'J3,1,%d.000,38450100.000\r\nJ4,1,%d.000,38450000.000\r\n' $((x - 1)) $((x - 1)) >> in/$name.txt
        printf 'J1,1,%s.000,38450000.000\r\n' "$bad" >> in/$name.txt
    elif ((i % 10 == 5)); then
        printf '\377\376\000' > in/$name.txt
        printf 'P1,%d,450000\n' "$x" >> in/$name.txt
    else
        printf 'P1,%d,38450000\nP2,%d,38450100\n' "$x" $((x + 1)) > in/$name.txt
    fi
done
(cd in && md5sum * > ../before.md5)

status=0
"$wayfrel" transform --from xa80:zone3=38 --to cgcs2000:zone3=38 -o out in > log.txt 2> err.txt || status=$?
test $status -eq 1 || fail "exit $status: $(tail -3 err.txt)"
test "$(wc -l < log.txt)" -eq 1001 || fail "lines: $(wc -l < log.txt)"
tail -1 log.txt | grep -qx '共1000个文件：成功800个，失败200个' || fail "summary: $(tail -1 log.txt)"
test "$(grep -c '：失败：' log.txt)" -eq 200 || fail "failures named"
grep -q '^in/f0010.txt：失败：第7行 X：“35OO.000”不是数字' log.txt || fail "$(grep f0010 log.txt)"
grep -q '^in/f0005.txt：失败：' log.txt || fail "$(grep f0005 log.txt)"
grep -q '^in/f0002.txt：1块地，5个界址点' log.txt || fail "$(grep f0002 log.txt)"
grep -q '^in/f0001.txt：2个点' log.txt || fail "$(grep f0001 log.txt)"
test "$(ls out | wc -l)" -eq 800 || fail "outputs: $(ls out | wc -l)"
test ! -e out/f0010.txt || fail "a broken file was written"
grep -q '坐标系=2000国家大地坐标系' out/f0002.txt || fail "header"
(cd in && md5sum -c --quiet ../before.md5) || fail "an input changed"

# Into the input folder itself: every file refused, none touched.
status=0
"$wayfrel" transform --from xa80:zone3=38 --to cgcs2000:zone3=38 -o in in/f0001.txt in/f0002.txt \
    > self.txt 2>&1 || status=$?
test $status -eq 1 || fail "writing over inputs: exit $status"
test "$(grep -c '就是一个输入文件' self.txt)" -eq 2 || fail "$(cat self.txt)"
(cd in && md5sum -c --quiet ../before.md5) || fail "an input was overwritten"
# No -o: a usage error.
status=0
"$wayfrel" transform --from xa80:zone3=38 --to cgcs2000:zone3=38 in > /dev/null 2>&1 || status=$?
test $status -eq 2 || fail "batch without -o: exit $status"
echo ok
