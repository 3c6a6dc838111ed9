#!/bin/sh
# GIS point layers into to-plane: the sample's GPS points written as
# Shapefile, GeoPackage and GeoJSON (WGS-84) come back to the plane
# coordinates the GPX gives; plane files written by to-plane (CGCS2000 zone 39
# with its EPSG code, Beijing-1954 with its TOWGS84 shift) come back to their
# own coordinates within 1 mm through GDAL/PROJ; a Shapefile without .prj and
# a layer in another system are refused by name, and a layer without .prj is
# read on the system --from gives.
# Usage: gis_input_test.sh WAYFREL SAMPLE_LIST WORK_DIR
set -eu
wayfrel=$1 sample=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

sed 's/^/控制点/' "$sample" > list.txt
"$wayfrel" convert -o run.gpx list.txt
"$wayfrel" to-plane run.gpx > from-gpx.txt
for format in shp gpkg geojson; do
    "$wayfrel" convert --format $format -o gps.$format list.txt
    "$wayfrel" to-plane gps.$format > from-$format.txt || fail "to-plane gps.$format"
    cmp from-gpx.txt from-$format.txt || fail "gps.$format: other points than the GPX's"
    echo "ok gps.$format"
done

# Plane files back through their own system: the same coordinates (1 mm).
same_within_mm() {
    paste -d, "$1" "$2" | tr -d '\r' | awk -F, '
        { if ($1 != $4) { print "name " $1 " vs " $4; bad = 1 }
          d = ($2 - $5) ^ 2 + ($3 - $6) ^ 2
          if (d > 1e-6) { print $1 ": " sqrt(d) " m"; bad = 1 } }
        END { exit bad }' || fail "$1 and $2 differ"
}
for system in "cgcs2000 --lo 117 --zone-prefix" "bj54 --lo 111"; do
    # shellcheck disable=SC2086
    set -- $system
    name=$1
    "$wayfrel" to-plane --system $system run.gpx > plane-$name.txt
    for format in gpkg shp; do
        "$wayfrel" to-plane --system $system --format $format -o plane-$name.$format run.gpx
        "$wayfrel" to-plane --system $system plane-$name.$format > back-$name-$format.txt ||
            fail "to-plane plane-$name.$format"
        [ "$format" = shp ] && [ "$name" = bj54 ] && continue  # ESRI WKT drops TOWGS84
        same_within_mm plane-$name.txt back-$name-$format.txt
        echo "ok plane-$name.$format"
    done
done

# transform writes its target system: CGCS2000 3° zone 39 is EPSG 4527, and
# the points read back through it are the ones transform printed.
printf 'P1,3500000,39450000,50\r\n' > zone39.txt
"$wayfrel" transform --from cgcs2000:zone3=39 --to cgcs2000:zone3=39 zone39.txt > zone39-out.txt
"$wayfrel" transform --from cgcs2000:zone3=39 --to cgcs2000:zone3=39 --format gpkg -o zone39.gpkg zone39.txt
ogrinfo -ro -al zone39.gpkg | grep -q 'ID\["EPSG",4527\]\]$' || fail "zone39.gpkg: no EPSG 4527"
"$wayfrel" to-plane --system cgcs2000 --zone-width 3 --zone-prefix zone39.gpkg > zone39-back.txt
cut -d, -f1-3 zone39-out.txt | same_within_mm - zone39-back.txt
echo "ok transform zone39.gpkg"

# transform reads a layer too, on a WGS-84 input side only: the same plane
# points as to-plane brings back from the GPX (the same shift; heights as the
# layer holds them, so within 1 cm).
"$wayfrel" transform --from wgs84 --to bj54:lo=111 gps.gpkg | cut -d, -f1-3 > transform-gpkg.txt ||
    fail "transform gps.gpkg"
paste -d, plane-bj54.txt transform-gpkg.txt | tr -d '\r' | awk -F, '
    { if ($1 != $4 || ($2 - $5) ^ 2 + ($3 - $6) ^ 2 > 1e-4) { print; bad = 1 } }
    END { exit bad || NR == 0 }' || fail "transform gps.gpkg: other points than to-plane's"
if "$wayfrel" transform --from bj54:lo=111 --to wgs84 gps.gpkg 2> transform-from.txt; then
    fail "transform read a layer on a plane input side"
fi
grep -q -- '--from wgs84' transform-from.txt || fail "transform --from bj54: $(cat transform-from.txt)"
echo "ok transform gps.gpkg"

# Refusals: a Shapefile without .prj, a layer in Web Mercator.
rm plane-cgcs2000.prj
if "$wayfrel" to-plane plane-cgcs2000.shp 2> no-prj.txt; then fail "no .prj read"; fi
grep -q '没有坐标系.*--from' no-prj.txt || fail "no .prj: $(cat no-prj.txt)"
# Without its .prj the layer is read on the system --from names: the same
# points as with it (1 mm); --from on a layer that has a system, or on a
# file that is no layer, is refused.
rm plane-bj54.prj
"$wayfrel" to-plane --system bj54 --lo 111 --from bj54:lo=111,dx=-6,dy=-110,dz=-48 \
    plane-bj54.shp > back-no-prj.txt || fail "to-plane --from: $(cat back-no-prj.txt)"
same_within_mm plane-bj54.txt back-no-prj.txt
"$wayfrel" transform --from bj54:lo=111 --to bj54:lo=111 plane-bj54.shp | cut -d, -f1-3 \
    > transform-no-prj.txt
same_within_mm plane-bj54.txt transform-no-prj.txt
if "$wayfrel" to-plane --from cgcs2000:zone3=39 plane-bj54.gpkg 2> from-prj.txt; then
    fail "--from over a layer's own system"
fi
grep -q '带有自己的坐标系' from-prj.txt || fail "--from with .prj: $(cat from-prj.txt)"
if "$wayfrel" to-plane --from wgs84 run.gpx 2> from-gpx.err; then fail "--from on a GPX"; fi
grep -q '输入不是GIS图层' from-gpx.err || fail "--from on a GPX: $(cat from-gpx.err)"
echo "ok --from for a layer without .prj"
ogr2ogr -t_srs EPSG:3857 mercator.gpkg gps.gpkg
if "$wayfrel" to-plane mercator.gpkg 2> mercator.txt; then fail "Web Mercator read"; fi
grep -q '“WGS 84 / Pseudo-Mercator”不是WGS-84' mercator.txt || fail "mercator: $(cat mercator.txt)"
# The route's layer holds lines only: said so, not "no points".
if "$wayfrel" to-plane --sheet line gps.gpkg 2> line.txt; then fail "line layer read"; fi
grep -q '图层“line”中只有线要素，没有点' line.txt || fail "line layer: $(cat line.txt)"

# A GBK .dbf that names no encoding (no .cpg, code page byte 0, as older
# programs write it): the names are recognised as GBK.
"$wayfrel" convert --format shp --encoding gbk -o gbk.shp list.txt
rm -f gbk.cpg
printf '\000' | dd of=gbk.dbf bs=1 seek=29 conv=notrunc 2> /dev/null
"$wayfrel" to-plane gbk.shp > from-gbk.txt || fail "to-plane gbk.shp"
cmp from-gpx.txt from-gbk.txt || fail "gbk.shp: $(head -n 2 from-gbk.txt)"
echo "ok gbk.dbf without .cpg"

# Names GBK cannot hold are refused by name; names the list cannot hold are
# written with "_" and said so; CSV keeps them.
printf 'A😀,31.5,111.2\n𠮷野,31.6,111.3\n' > wide.txt
if "$wayfrel" convert --system wgs84 --format shp --encoding gbk -o wide.shp wide.txt 2> wide.err; then
    fail "GBK wrote A😀"
fi
grep -q '点“A😀”的点名有GBK编码写不下的字符' wide.err || fail "wide: $(cat wide.err)"
cat > names.geojson <<'JSON'
{"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"name":"a,b\"c d;e"},"geometry":{"type":"Point","coordinates":[111.2,31.5]}},
{"type":"Feature","properties":{"name":" lead"},"geometry":{"type":"Point","coordinates":[111.3,31.6]}}]}
JSON
"$wayfrel" transform --from wgs84 --to bj54:lo=111 names.geojson > names.txt 2> names.err ||
    fail "transform names.geojson: $(cat names.err)"
grep -q '点“a,b"c d;e”的点名含分隔符' names.err && grep -q '点“ lead”的点名含分隔符' names.err ||
    fail "names: $(cat names.err)"
grep -q '^a_b"c_d_e,' names.txt || fail "names: $(cat names.txt)"
"$wayfrel" transform --from wgs84 --to bj54:lo=111 --format csv names.geojson > names.csv 2> names.err
[ ! -s names.err ] && grep -q '^"a,b""c d;e",' names.csv && grep -q '^ lead,' names.csv ||
    fail "csv names: $(cat names.err names.csv)"
echo ok
