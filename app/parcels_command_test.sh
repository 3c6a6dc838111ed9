#!/bin/bash
# parcels make and export: a submission file from a point list in each layout
# the authorities vary, read back by area; the parcels as GPX (schema-valid,
# GPSBabel reads the corners), GeoPackage polygons with their hole and system,
# and DXF closed polylines, each read by OGR.
#   parcels_command_test.sh WAYFREL FIXTURES_DIR WORK_DIR
set -euo pipefail
wayfrel=$1
fixtures=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '@D01,某某地块\nJ1,3500000,38450000\nJ2,3500000,38450035\nJ3,3499964.74,38450035\nJ4,3499964.74,38450000\nJ1,3500000,38450000\n\nK1,3500100,450100\nK2,3500100,450120\nK3,3500080,450120\n' > corners.txt
"$wayfrel" parcels make --system cgcs2000:zone3=38 -o made.txt corners.txt
grep -q $'^5,0.1234,D01,某某地块,面,,,,@\r$' made.txt || fail "parcel line: $(cat made.txt)"
grep -q $'^K1,1,3500100.000,38450100.000\r$' made.txt || fail "zone in Y: $(grep K1 made.txt)"
"$wayfrel" area made.txt > area.txt 2> findings.txt
test ! -s findings.txt || fail "findings on a made file: $(cat findings.txt)"
grep -q $'^D2\t\t3\t200.000\t0.0200\t' area.txt || fail "area: $(cat area.txt)"

# A stop names the line of the whole list (not of its block), and nothing is
# made that a submission file's reader would refuse.
for case in 'K2,35OO100,450120|第10行' 'K2,350010000,450120|第10行 X：“350010000.000”超出范围' \
            ',3500100,450120|第10行 点号：点号为空' 'K3,3500100,450100|第8行起的地块“D2”不足3个界址点'; do
    sed "10s/.*/${case%%|*}/" corners.txt > bad.txt
    status=0
    "$wayfrel" parcels make --system cgcs2000:zone3=38 -o bad-made.txt bad.txt 2> bad-err.txt || status=$?
    test $status -eq 1 && grep -qF "${case#*|}" bad-err.txt || fail "$case: $status $(cat bad-err.txt)"
    test ! -e bad-made.txt || fail "$case: a file was made"
done

# 13 fields, no zone number, open rings, GBK; split into one file per parcel.
"$wayfrel" parcels make --system xa80:zone3=38 --fields 13 --prefix no --closing no --encoding gbk \
    --split -o split corners.txt
test -f split/D01.txt && test -f split/D2.txt || fail "split: $(ls split)"
iconv -f gbk -t utf-8 split/D01.txt | grep -q $'^4,0.1234,D01,某某地块,面,,,,,,,,@\r$' \
    || fail "13 fields: $(iconv -f gbk -t utf-8 split/D01.txt)"
"$wayfrel" area split/D01.txt | grep -q $'^D01\t某某地块\t4\t1234.100\t' || fail "GBK read back"

# GPX: schema-valid, 7 waypoints, 2 closed routes.
"$wayfrel" parcels export --format gpx -o parcels.gpx made.txt
xmllint --noout --schema "$fixtures/gpx11.xsd" parcels.gpx 2> /dev/null || fail "GPX schema"
test "$(grep -c '<wpt ' parcels.gpx)" -eq 7 || fail "waypoints"
test "$(grep -c '<rte>' parcels.gpx)" -eq 2 || fail "routes"
gpsbabel -i gpx -f parcels.gpx -o unicsv -F babel.csv
grep -q 'D01-J3' babel.csv || fail "GPSBabel: $(cat babel.csv)"

# GeoPackage: the hole fixture's polygon with its hole, attributes, the system.
"$wayfrel" parcels export --format gpkg -o hole.gpkg "$fixtures/parcels/twelve-fields-hole-gbk.txt"
ogrinfo -ro -al hole.gpkg > hole-ogr.txt
grep -q 'POLYGON ((450000 3501000,450080 3501000,450080 3500900,450000 3500900,450000 3501000),(450030 3500960,450040 3500960,450040 3500940,450030 3500940,450030 3500960))' hole-ogr.txt \
    || fail "polygon: $(grep POLYGON hole-ogr.txt)"
grep -q 'DKMC (String) = 东岗村地块' hole-ogr.txt || fail "attributes"
grep -q 'F9 (String) = 耕地' hole-ogr.txt || fail "the 12-field line's extra fields"
grep -q 'Xian 1980 / 3-degree Gauss-Kruger CM 114E' hole-ogr.txt || fail "system: $(grep -m3 PROJCRS hole-ogr.txt)"

# DXF: two closed polylines and the corner names.
"$wayfrel" parcels export --format dxf -o made.dxf made.txt
ogrinfo -ro -al made.dxf > dxf-ogr.txt
test "$(grep -c 'LINESTRING' dxf-ogr.txt)" -eq 2 || fail "polylines: $(grep -c LINESTRING dxf-ogr.txt)"
grep -qE 'LINESTRING \(38450000(\.0)? 3500000,38450035(\.0)? 3500000,38450035(\.0)? 3499964.74,38450000(\.0)? 3499964.74,38450000(\.0)? 3500000\)' dxf-ogr.txt \
    || fail "outline: $(grep LINESTRING dxf-ogr.txt | head -1)"
grep -q 'Text (String) = J3' dxf-ogr.txt || fail "names"

# GIS polygons back to a submission file: the hole fixture exported and made
# again gives the same parcel line and, per ring, the same corners (a writer
# may turn a ring round: compared as sets), to 1 mm (GeoJSON keeps 7 decimals
# of a degree, ±5 mm: compared on a 0.1 m grid, the fixture's corners whole metres).
hole="$fixtures/parcels/twelve-fields-hole-gbk.txt"
rings() { iconv -f gbk -t utf-8 "$1" | tr -d '\r' | awk -F, -v mm="$2" \
    'NF==4 && $2 ~ /^[0-9]+$/ {printf "%s %d %d\n", $2, int($3/mm+0.5), int($4/mm+0.5)}' | sort -u; }
for case in 'shp|0.001' 'gpkg|0.001' 'geojson|0.1'; do
    format=${case%%|*}
    "$wayfrel" parcels export --format "$format" --encoding gbk -o "back.$format" "$hole"
    "$wayfrel" parcels make --system xa80:zone3=38 --fields 12 --prefix no --encoding gbk \
        -o "back-$format.txt" "back.$format"
    iconv -f gbk -t utf-8 "back-$format.txt" | grep -q '^10,0.78[0-9]*,T-07,东岗村地块,面,H49G012034,农用地转用,0103,耕地,一般农用地,,@' \
        || fail "$format parcel line: $(iconv -f gbk -t utf-8 "back-$format.txt")"
    diff <(rings "$hole" "${case#*|}") <(rings "back-$format.txt" "${case#*|}") > /dev/null \
        || fail "$format corners: $(diff <(rings "$hole" "${case#*|}") <(rings "back-$format.txt" "${case#*|}"))"
done

# Refused: a point layer (naming the feature), a layer in Web Mercator.
"$wayfrel" parcels export --format gpkg -o made.gpkg made.txt
ogr2ogr -f GPKG points.gpkg made.gpkg -nlt POINT -dialect SQLite -sql 'SELECT ST_Centroid(geom) AS geom FROM parcels' 2> /dev/null
ogr2ogr -f GPKG mercator.gpkg made.gpkg -t_srs EPSG:3857 2> /dev/null
for case in 'points.gpkg|第1个要素不是面' 'mercator.gpkg|Pseudo-Mercator'; do
    status=0
    "$wayfrel" parcels make -o refused.txt "${case%%|*}" 2> refused-err.txt || status=$?
    test $status -eq 1 && grep -qF "${case#*|}" refused-err.txt || fail "$case: $status $(cat refused-err.txt)"
    test ! -e refused.txt || fail "$case: a file was made"
done

# A multipolygon's parts are parcels; a Shapefile without its .prj is taken in
# the system --system gives, and refused without it.
ogr2ogr -f GPKG multi.gpkg made.gpkg -nlt MULTIPOLYGON -dialect SQLite -sql 'SELECT ST_Collect(geom) AS geom FROM parcels' 2> /dev/null
"$wayfrel" parcels make -o multi.txt multi.gpkg
grep -q $'^5,0.1234,D1,,面,,,,@\r$' multi.txt && grep -q $'^4,0.0200,D2,,面,,,,@\r$' multi.txt \
    && grep -q $'^J1,1,3500100.000,38450100.000\r$' multi.txt || fail "multipolygon: $(cat multi.txt)"
"$wayfrel" parcels export --format shp -o noprj.shp made.txt
rm noprj.prj
status=0
"$wayfrel" parcels make -o noprj.txt noprj.shp 2> noprj-err.txt || status=$?
test $status -eq 1 && grep -qF '没有坐标系' noprj-err.txt || fail "no .prj: $status $(cat noprj-err.txt)"
"$wayfrel" parcels make --system cgcs2000:zone3=38 -o noprj.txt noprj.shp 2> noprj-err.txt \
    || fail "no .prj with --system: $(cat noprj-err.txt)"
grep -q $'^J1,1,3500100.000,38450100.000\r$' noprj.txt || fail "no .prj: $(cat noprj.txt)"
echo ok
