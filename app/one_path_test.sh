#!/bin/bash
# Paths × inputs: every way in (convert, to-plane, transform, solve) reads each
# kind of input to the same points, or refuses it with the same key words and
# the same exit status. Sheets with number cells and headings in several orders
# and languages, a list, CASS, a GIS layer, a GPX, and the faults a user makes.
# The sheets in FIXTURES/sheets hold number cells under a row of headings
# (made with `ogr2ogr -f XLSX|ODS … -oo AUTODETECT_TYPE=YES` from a CSV
# "点名,Y,X,H" or "Name,E,N,Z"): the layout a GIS library takes for field
# names, so the columns must still be chosen by heading.
# Usage: one_path_test.sh WAYFREL FIXTURES WORK
set -u
wayfrel=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export XDG_CONFIG_HOME="$work/config"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# same NAME REFERENCE COMMAND…: the command succeeds and prints REFERENCE's bytes.
same() {
    local name=$1 reference=$2
    shift 2
    if ! "$wayfrel" "$@" > "$name.out" 2> "$name.err"; then
        fail "$name: exit $? ($(cat "$name.err"))"
    elif ! cmp -s "$name.out" "$reference"; then
        fail "$name: output differs from $reference"
        diff "$name.out" "$reference" | head -5
    fi
}

# refuse NAME STATUS WORDS COMMAND…: the command ends with STATUS, WORDS in its message.
refuse() {
    local name=$1 status=$2 words=$3
    shift 3
    "$wayfrel" "$@" > "$name.out" 2> "$name.err" < "${STDIN:-/dev/null}"
    local got=$?
    if [ "$got" != "$status" ]; then
        fail "$name: exit $got, expected $status ($(cat "$name.err"))"
    elif ! grep -qF -- "$words" "$name.err"; then
        fail "$name: message lacks [$words]: $(cat "$name.err")"
    fi
}

# The points, as a list and in every other form a surveyor brings them.
printf '点名,X,Y,H\r\nK1,3500532,437330,51.5\r\nK2,3500386,437366,52\r\nK3,3500240,437402,53.25\r\n' > list.txt
printf 'K1,,437330,3500532,51.5\r\nK2,,437366,3500386,52\r\nK3,,437402,3500240,53.25\r\n' > cass.dat
printf '点号,Y(m),X(m),H(m)\r\nK1,437330,3500532,51.5\r\nK2,437366,3500386,52\r\nK3,437402,3500240,53.25\r\n' > units.csv
printf 'Name;East;North;Height\r\nK1;437330;3500532;51.5\r\nK2;437366;3500386;52\r\nK3;437402;3500240;53.25\r\n' > english.csv
cp "$fixtures/sheets/numbers-yx.xlsx" "$fixtures/sheets/numbers-yx.ods" \
   "$fixtures/sheets/numbers-enz.ods" "$fixtures/sheets/numbers-enz.xlsx" .
plane_inputs="list.txt units.csv english.csv numbers-yx.xlsx numbers-yx.ods numbers-enz.ods numbers-enz.xlsx"

# convert: every plane input gives the list's GPX (and CASS through its layout).
"$wayfrel" convert -o reference.gpx list.txt || fail "convert list.txt"
for input in $plane_inputs; do
    same "convert-$input" reference.gpx convert "$input"
done
same convert-cass reference.gpx convert --input-format cass cass.dat

# transform: the same inputs give the list's points on WGS-84 (CASS as name,,Y,X,H).
system=bj54:lo=111
"$wayfrel" transform --from $system --to wgs84 -o reference.txt list.txt || fail "transform list.txt"
for input in $plane_inputs cass.dat; do
    same "transform-$input" reference.txt transform --from $system --to wgs84 "$input"
done

# to-plane: the GPX convert wrote, the CSV and the sheet convert writes, a GIS
# layer: the same plane points.
"$wayfrel" to-plane -o back.txt reference.gpx || fail "to-plane reference.gpx"
"$wayfrel" convert --format csv -o wgs.csv list.txt
"$wayfrel" convert --format xlsx -o wgs.xlsx list.txt
"$wayfrel" convert --format geojson -o wgs.geojson list.txt
same to-plane-csv back.txt to-plane wgs.csv
# The formats with heights carry each point's own H: the present-day GPX's way.
"$wayfrel" convert --gpx modern -o heights-ref.gpx list.txt || fail "convert --gpx modern list.txt"
"$wayfrel" to-plane -o back-h.txt heights-ref.gpx || fail "to-plane heights-ref.gpx"
same to-plane-xlsx back-h.txt to-plane wgs.xlsx
same to-plane-geojson back-h.txt to-plane wgs.geojson

# solve: a common-point list and the same points as a sheet with its columns
# in another order give the same solution.
cat > common.txt <<'LIST'
点名,X,Y,H,B,L,H84
K1,3500532,437330,2600,31°37′30.774″,110°20′20.552″,2580
K2,3500386,437366,2600,31°37′26.032″,110°20′21.929″,2580
K3,3500240,437402,2600,31°37′21.290″,110°20′23.306″,2580
LIST
printf 'B,L,H84,点名,X(m),Y(m),H(m)\r\n' > common.csv
tail -n +2 common.txt | awk -F, '{printf "%s,%s,%s,%s,%s,%s,%s\r\n", $5, $6, $7, $1, $2, $3, $4}' >> common.csv
"$wayfrel" solve --points common.txt --model 3 > solved.txt || fail "solve common.txt"
same solve-sheet solved.txt solve --points common.csv --model 3

# The same faults, refused the same way on every path.
printf 'P1,437330,3500532\r\n' > swapped.txt
refuse convert-swapped 1 "X与Y可能颠倒了" convert swapped.txt
refuse transform-swapped 1 "X与Y可能颠倒了" transform --from $system --to wgs84 swapped.txt
printf 'P2,101,450100,3500100,51\r\n' > cass-code.txt
refuse convert-cass-code 1 "像是CASS坐标文件的行" convert cass-code.txt
refuse transform-cass-code 1 "像是CASS坐标文件的行" transform --from $system --to wgs84 cass-code.txt
# A typo in the first line is named, never taken for a heading.
printf 'P1,35OO532,437330\r\nP2,3500386,437366\r\n' > typo.txt
refuse convert-typo 1 "35OO532" convert typo.txt
refuse transform-typo 1 "35OO532" transform --from $system --to wgs84 typo.txt
sed 's/^K1,3500532/K1,35OO532/' common.txt | tail -n +2 > common-typo.txt
refuse solve-typo 1 "35OO532" solve --points common-typo.txt --model 3
refuse solve-systems-typo 1 "35OO532" solve --points common-typo.txt --from $system --to wgs84 --model 3
# A first line in d°m′s″ is a point.
printf 'P1,31°37′30.774″,110°20′20.552″\r\n' > dms.txt
"$wayfrel" transform --from wgs84 --to $system dms.txt > dms.out 2> dms.err ||
    fail "transform dms.txt: $(cat dms.err)"
grep -q '^P1,' dms.out || fail "transform dms.txt dropped its first line"
# A list of d°m′s″ lines only, on a plane system: said to be latitude and longitude.
refuse convert-dms 1 "像是WGS-84经纬度（度分秒）" convert dms.txt
refuse transform-dms 1 "像是WGS-84经纬度（度分秒）" transform --from $system --to wgs84 dms.txt

# A name in quotes holding a separator ("P,2", as a CSV file writes it), in a
# list without headings or a sheet: the name P,2 on every path.
printf '"P,2",3500532,437330\r\nK2,3500386,437366\r\n' > quoted.csv
cp quoted.csv quoted.txt
printf '点名,X,Y\r\n' | cat - quoted.csv > quoted-heading.csv
for input in quoted.csv quoted.txt quoted-heading.csv; do
    "$wayfrel" convert "$input" > "$input.gpx" 2> "$input.err" || fail "convert $input: $(cat "$input.err")"
    grep -q '<name>P,2</name>' "$input.gpx" || fail "convert $input: the name is not P,2"
    "$wayfrel" transform --from $system --to wgs84 --format csv "$input" > "$input.out" 2> "$input.err" ||
        fail "transform $input: $(cat "$input.err")"
    grep -q '^"P,2",31.62521' "$input.out" || fail "transform $input: the name is not P,2"
done
sed 's/^K1,/"P,2",/' common.txt > common-quoted.txt
"$wayfrel" solve --points common-quoted.txt --model 3 > quoted-solve.out 2> quoted-solve.err ||
    fail "solve common-quoted.txt: $(cat quoted-solve.err)"
grep -q '^P,2'$'\t' quoted-solve.out || fail "solve common-quoted.txt: the name is not P,2"

# The output is the input: refused before anything is written, on every path.
for run in "convert" "to-plane" "transform --from $system --to wgs84"; do
    name=${run%% *}
    input=list.txt
    [ "$name" = to-plane ] && input=reference.gpx
    cp "$input" "same-$name"
    # shellcheck disable=SC2086
    refuse "$name-same-file" 1 "就是输入文件" $run -o "same-$name" "same-$name"
    cmp -s "$input" "same-$name" || fail "$name -o its input changed it"
    # shellcheck disable=SC2086
    STDIN="same-$name" refuse "$name-stdin-file" 1 "就是标准输入" $run -o "same-$name"
    cmp -s "$input" "same-$name" || fail "$name -o its standard input changed it"
    # Two files: a batch, into the folder -o names.
    two="须用 -o 指定输出文件夹"
    # shellcheck disable=SC2086
    refuse "$name-two-files" 2 "$two" $run "$input" "$input"
    # shellcheck disable=SC2086
    refuse "$name-format" 2 "未知的格式 --format" $run --format nope "$input"
done

# The settings are checked the same way in both directions.
refuse convert-dx 1 "参数dx超出范围" convert --dx 100000 list.txt
refuse to-plane-dx 1 "参数dx超出范围" to-plane --dx 100000 reference.gpx
refuse convert-h 1 "参数H不是数字" convert -h abc list.txt
refuse to-plane-h 1 "参数H不是数字" to-plane -h abc reference.gpx

# --system takes any system spelling, as --from does (a datum alone stays valid).
"$wayfrel" convert --system bj54:lo=111 list.txt > spelled.gpx 2> spelled.err ||
    fail "convert --system bj54:lo=111: $(cat spelled.err)"
grep -q 'lat="31.6252' spelled.gpx || fail "convert --system bj54:lo=111 put K1 elsewhere"
"$wayfrel" to-plane --system bj54:lo=111 reference.gpx > spelled.txt 2> spelled.err ||
    fail "to-plane --system bj54:lo=111: $(cat spelled.err)"
grep -q '^K1,3500532.0' spelled.txt || fail "to-plane --system bj54:lo=111 put K1 elsewhere"
refuse convert-bad-spelling 2 "--system" convert --system bj54:lo=abc list.txt
refuse to-plane-bad-spelling 2 "--system" to-plane --system bj54:lo=abc reference.gpx

# A GPX is no point list for transform: said so, not read as one.
refuse transform-gpx 1 "GPX" transform --from wgs84 --to $system reference.gpx

# A point's own height goes into the present-day GPX and the GIS formats; H
# only for the points without one.
printf 'A,3500532,437330,1234.5\r\nB,3500386,437366\r\n' > heights.txt
"$wayfrel" convert --gpx modern -h 2600 heights.txt > heights.gpx || fail "convert --gpx modern"
grep -q '<ele>1234.500</ele>' heights.gpx || fail "modern GPX lacks the point's own height"
grep -q '<ele>2600.000</ele>' heights.gpx || fail "modern GPX lacks H for the point without one"
"$wayfrel" convert --format geojson -h 2600 -o heights.geojson heights.txt || fail "convert geojson"
grep -q '1234\.5' heights.geojson || fail "GeoJSON lacks the point's own height"
"$wayfrel" convert --gpx modern numbers-yx.xlsx > sheet-heights.gpx || fail "convert sheet --gpx modern"
grep -q '<ele>51.500</ele>' sheet-heights.gpx || fail "a sheet's H is not the point's height"

# File names byte for byte: a GBK name through solve and transform.
gbk=$(printf '\xb5\xe3.csv')
cp common.csv "$gbk"
same solve-gbk solved.txt solve --points "$gbk" --model 3
cp units.csv "$gbk"
same transform-gbk reference.txt transform --from $system --to wgs84 "$gbk"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo ok
