#!/bin/sh
# Every GDAL-backed format written from the sample list (names made Chinese) is
# read back by ogrinfo -al: its coordinate system, the point count, every name,
# and every coordinate with the text formats' digits. Then the two systems an
# outside reader must place: a CGCS2000 3° zone-39 Shapefile's .prj is EPSG
# 4527, and a BJ-54 6° file read by ogr2ogr -t_srs EPSG:4326 lies within 0.1 m
# of convert's GPX.
# Usage: gis_formats_test.sh WAYFREL SAMPLE_LIST WORK_DIR
set -eu
wayfrel=$1 sample=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Names 控制点4+01 … (UTF-8).
sed 's/^/控制点/' "$sample" > list.txt
"$wayfrel" convert -o run.gpx list.txt
# The text formats' digits: GPS side "name,lat,lon", plane side "name,X,Y".
"$wayfrel" convert --format csv list.txt | tr -d '\r\357\273\277' | tail -n +2 > wgs.txt
"$wayfrel" to-plane --system cgcs2000 --lo 117 --zone-prefix run.gpx | tr -d '\r' > plane.txt
count=$(wc -l < wgs.txt)
[ "$count" -eq 15 ] || fail "sample has $count points"

# A number as ogrinfo prints it (%.15g): no trailing zeros.
short() { echo "$1" | sed 's/0*$//; s/\.$//'; }

# side  format   CRS shown by ogrinfo   how a point's coordinates appear
check() {
    side=$1 format=$2 crs=$3 pattern=$4
    out=$side.$format
    if [ "$side" = gps ]; then
        "$wayfrel" convert --format "$format" -o "$out" list.txt
        points=wgs.txt
    else
        "$wayfrel" to-plane --system cgcs2000 --lo 117 --zone-prefix --format "$format" -o "$out" run.gpx
        points=plane.txt
    fi
    ogrinfo -al "$out" > "$out.txt" 2>&1 || fail "ogrinfo $out"
    if [ "$crs" != - ]; then
        grep -q "ID\[\"EPSG\",$crs\]]\$" "$out.txt" || fail "$out: no EPSG $crs"
    fi
    n=$(grep -c '^  POINT' "$out.txt" || true)
    [ "$format" = dxf ] && n=$(grep -c 'Layer (String) = POINTS' "$out.txt" || true)
    [ "$format" = xlsx ] && n=$(grep -c '点名 (String) = ' "$out.txt" || true)
    [ "$n" -eq "$count" ] || fail "$out: $n points, not $count"
    while IFS=, read -r name a b; do
        grep -qF "$name" "$out.txt" || fail "$out: no name $name"
        a=$(short "$a") b=$(short "$b")
        line=$(echo "$pattern" | sed "s/A/$a/; s/B/$b/")
        [ "$pattern" = - ] || grep -qF "$line" "$out.txt" || fail "$out: no \"$line\" for $name"
    done < "$points"
    # DXF: each name is text on the LABELS layer.
    if [ "$format" = dxf ]; then
        labels=$(grep -c 'Text (String) = 控制点' "$out.txt" || true)
        [ "$labels" -eq "$count" ] || fail "$out: $labels labels"
    fi
    echo "ok $out"
}
check gps shp     4326 'lon (Real) = B'
check gps gpkg    4326 'POINT Z (B A '
check gps geojson 4326 'lat (Real) = A'
check gps xlsx    -    '纬度 (Real) = A'
check gps dxf     -    'POINT Z (B A '
check gps kmz     4326 'POINT (B A)'  # KML clamps to the ground: no Z read back
check plane shp     4527 'x (Real) = A'
check plane gpkg    4527 'POINT Z (B A '
check plane geojson 4979 'y (Real) = B'  # 3D: WGS 84 with heights
check plane xlsx    -    'Y (Real) = B'
check plane dxf     -    'POINT Z (B A '
check plane kmz     4326 -

# The .prj itself names the zone EPSG 4527 is.
grep -q 'CGCS2000_3_Degree_GK_Zone_39' plane.prj || fail "plane.prj"
ogrinfo -so plane.shp plane | grep -q 'ID\["EPSG",4527\]]$' || fail "plane.shp is not 4527"

# BJ-54, 6° zone 19 with the shift convert used: GDAL/PROJ place it on WGS-84.
"$wayfrel" to-plane --system bj54 --zone-width 6 --zone-prefix --format gpkg -o bj6.gpkg run.gpx
ogr2ogr -f CSV -lco GEOMETRY=AS_XY bj6.csv -t_srs EPSG:4326 bj6.gpkg points
grep -o 'lat="[^"]*" lon="[^"]*"><name>' run.gpx | head -n "$count" |
    sed 's/lat="\([^"]*\)" lon="\([^"]*\)".*/\1 \2/' > gpx.txt
tail -n +2 bj6.csv | cut -d, -f1,2 | tr , ' ' | paste -d' ' - gpx.txt |
    awk '{ dn = ($2 - $3) * 111000; de = ($1 - $4) * 95000;
           if (dn * dn + de * de > 0.01) { print "off by", sqrt(dn*dn+de*de), "m:", $0; bad = 1 } }
         END { exit bad }' || fail "BJ-54 6° file not within 0.1 m of the GPX"
echo "ok bj6.gpkg within 0.1 m"
