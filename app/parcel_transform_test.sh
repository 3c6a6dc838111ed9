#!/bin/bash
# transform on submission files (坐标报盘): Xi'an-1980 to CGCS2000, each point
# the one transform gives for the same point in a plain list; every other line
# kept, the encoding kept or chosen.
#   parcel_transform_test.sh WAYFREL FIXTURES_DIR WORK_DIR
set -euo pipefail
wayfrel=$1
fixtures=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

from=xa80:zone3=38
to=cgcs2000:zone3=38

# GBK in, GBK out, no zone number in Y.
in=$fixtures/parcels/twelve-fields-hole-gbk.txt
"$wayfrel" transform --from $from --to $to -o out.txt "$in"
iconv -f utf-8 -t utf-8 out.txt > /dev/null 2>&1 && fail "GBK written as UTF-8"
iconv -f gbk -t utf-8 "$in" | tr -d '\r' > in.utf8
iconv -f gbk -t utf-8 out.txt | tr -d '\r' > out.utf8
grep -qx '坐标系=2000国家大地坐标系' out.utf8 || fail "header: $(head -6 out.utf8)"
grep -qx '带号=38' out.utf8 || fail "zone"
# The point lines (name,ring,X,Y) against transform of the same points.
grep -E '^[^,]+,[0-9]+,[0-9.]+,[0-9.]+$' in.utf8 | awk -F, '{print $1 "," $3 "," $4}' > points.txt
"$wayfrel" transform --from $from,prefix=no --to $to,prefix=no points.txt | tr -d '\r' \
    | awk -F, '{print $1 "," $2 "," $3}' > expected.txt
grep -E '^[^,]+,[0-9]+,[0-9.]+,[0-9.]+$' out.utf8 | awk -F, '{print $1 "," $3 "," $4}' > got.txt
test "$(wc -l < got.txt)" -eq 10 || fail "point lines: $(wc -l < got.txt)"
diff expected.txt got.txt || fail "points differ from transform's"
# Nothing else moved but the header's system and the parcel's area.
diff <(grep -vE '^[^,]+,[0-9]+,[0-9.]+,[0-9.]+$' in.utf8) \
     <(grep -vE '^[^,]+,[0-9]+,[0-9.]+,[0-9.]+$' out.utf8) > changed.txt || true
test "$(grep -c '^>' changed.txt)" -le 2 || fail "lines changed: $(cat changed.txt)"
grep -q '^> 坐标系=2000国家大地坐标系' changed.txt || fail "lines changed: $(cat changed.txt)"
grep -q '^10,0.7800,T-07,东岗村地块' out.utf8 || fail "area line: $(grep T-07 out.utf8)"

# UTF-8 with a byte-order mark and the zone in Y, out as GBK on request;
# a 6° zone 20 to 3° zone 39 (zone change with the datum change).
in=$fixtures/parcels/thirteen-fields-open-rings-bom.txt
"$wayfrel" transform --from bj54:zone6=20 --to cgcs2000:zone3=39 --encoding gbk -o bj.txt "$in"
iconv -f gbk -t utf-8 bj.txt | tr -d '\r' > bj.utf8
grep -qx '几度分带=3' bj.utf8 && grep -qx '带号=39' bj.utf8 || fail "zone header: $(head -10 bj.utf8)"
grep -q '^A1,1,[0-9]*\.[0-9][0-9],39[0-9]*\.[0-9][0-9]$' bj.utf8 || fail "Y with zone 39: $(grep A1 bj.utf8)"
test "$(tail -n 1 bj.utf8)" = '备注=闭合点不重复' || fail "[扩展信息]: $(tail -n 2 bj.utf8)"
test "$(tail -c 1 bj.txt | od -An -tx1 | tr -d ' ')" != 0a || fail "a line end added at the end"

# The file's system and the --from disagree; a bad line is named.
if "$wayfrel" transform --from xa80:zone3=39 --to $to "$fixtures/parcels/twelve-fields-hole-gbk.txt" \
    2> wrong.txt; then fail "wrong --from accepted"; fi
grep -q '与文件头的坐标系（1980西安坐标系 3°带 38带）不符' wrong.txt || fail "$(cat wrong.txt)"
printf '[属性描述]\n坐标系=1980西安坐标系\n带号=38\n[地块坐标]\n4,,D,,面,,,,@\nJ1,1,35OO000,450000\n' > bad.txt
if "$wayfrel" transform --from $from --to $to bad.txt 2> bad-err.txt; then fail "bad file converted"; fi
grep -q '第6行 X：“35OO000”不是数字' bad-err.txt || fail "$(cat bad-err.txt)"

# area: the table, and a declared area that is off.
"$wayfrel" area "$fixtures/parcels/nine-fields-zone-in-y.txt" > area.txt
grep -q $'^D01\t某某地块\t4\t1234.100\t0.1234\t1.8511\t' area.txt || fail "area: $(cat area.txt)"
sed 's/5,0.1234,/5,0.2234,/' "$fixtures/parcels/nine-fields-zone-in-y.txt" > off.txt
"$wayfrel" area off.txt > /dev/null 2> off-err.txt
grep -q '申报面积0.2234公顷，计算面积0.1234公顷（平面）' off-err.txt || fail "$(cat off-err.txt)"
echo ok
