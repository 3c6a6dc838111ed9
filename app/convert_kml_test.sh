#!/usr/bin/env bash
# KML and CSV written by `wayfrel convert` are read by third-party tools: the
# KML is well-formed (xmllint), OGR lists every point and the route line
# (ogrinfo), GPSBabel reads the KML's points and the CSV's rows with the GPX's
# coordinates and names.
# usage: convert_kml_test.sh WAYFREL SAMPLE_LIST
set -euo pipefail
wayfrel=$1 sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

printf 'A&B,30.5,114.25\r\n<c>,30.6,190\r\n点一,-30.1,180\r\nK1'"'"',0,-0.5\r\n' > "$work/names.txt"
"$wayfrel" convert -o "$work/sample.gpx" "$sample"
for list in sample names; do
  system=bj54
  [ $list = names ] && system=wgs84
  src="$sample"
  [ $list = names ] && src="$work/names.txt"
  "$wayfrel" convert --system $system --format kml -o "$work/$list.kml" "$src"
  "$wayfrel" convert --system $system --format csv -o "$work/$list.csv" "$src"
  xmllint --noout "$work/$list.kml"
done

# The GPX's waypoints as "lat,lon,name" rows: what every other format must repeat.
grep -o '<wpt lat="[^"]*" lon="[^"]*"><name>[^<]*' "$work/sample.gpx" |
  sed -E 's/<wpt lat="([^"]*)" lon="([^"]*)"><name>(.*)/\1,\2,\3/' > "$work/sample.expected"
[ "$(wc -l < "$work/sample.expected")" -eq 15 ] || fail "the GPX has not 15 waypoints"

# OGR: 15 point features named as in the GPX, then one line string of 15 vertices.
ogrinfo -ro -al "$work/sample.kml" > "$work/ogr.txt"
[ "$(grep -c '^  POINT' "$work/ogr.txt")" -eq 15 ] || fail "ogrinfo lists no 15 points"
[ "$(grep -c '^  LINESTRING' "$work/ogr.txt")" -eq 1 ] || fail "ogrinfo lists no line"
grep -o '^  Name (String) = .*' "$work/ogr.txt" | sed 's/^  Name (String) = //' \
  > "$work/ogr.names"
diff <(cut -d, -f3 "$work/sample.expected"; echo "4+01 TO 4+15") "$work/ogr.names" ||
  fail "ogrinfo names differ from the GPX"
# The first point as OGR reads it (lon lat): the GPX's digits.
first_lat=$(head -1 "$work/sample.expected" | cut -d, -f1)
first_lon=$(head -1 "$work/sample.expected" | cut -d, -f2)
grep -q "^  POINT (${first_lon} ${first_lat}" "$work/ogr.txt" ||
  grep -q "^  POINT Z (${first_lon} ${first_lat}" "$work/ogr.txt" ||
  fail "ogrinfo reads the first point elsewhere"
vertices=$(grep '^  LINESTRING' "$work/ogr.txt" | tr -cd ',' | wc -c)
[ "$vertices" -eq 14 ] || fail "the line has $((vertices + 1)) vertices, not 15"

# GPSBabel: the KML's points and the CSV's rows, each against the GPX.
check_babel() {  # check_babel FORMAT FILE EXPECTED
  gpsbabel -i "$1" -f "$2" -o unicsv -F - | tr -d '\r' | tail -n +2 |
    awk -F, '{ printf "%.6f,%.6f,%s\n", $2, $3, substr($0, index($0, $4)) }' |
    sed -E 's/^(.*),"(.*)"$/\1,\2/; s/""/"/g' > "$work/babel.txt"
  diff "$3" "$work/babel.txt" || fail "gpsbabel -i $1 reads $2 differently"
}
check_babel kml "$work/sample.kml" "$work/sample.expected"
check_babel unicsv "$work/sample.csv" "$work/sample.expected"
cat > "$work/names.expected" <<'ROWS'
30.500000,114.250000,A&B
30.600000,-170.000000,<c>
-30.100000,-180.000000,点一
0.000000,-0.500000,K1'
ROWS
check_babel kml "$work/names.kml" "$work/names.expected"
check_babel unicsv "$work/names.csv" "$work/names.expected"  # every format keeps names as typed
