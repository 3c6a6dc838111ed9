#!/usr/bin/env bash
# convert --gpx modern: valid against the GPX 1.1 schema, the points' real
# bounds, the time of writing, <ele> from H, read back by gpsbabel and ogrinfo;
# the legacy document stays the default, byte for byte.
# usage: convert_modern_gpx_test.sh WAYFREL SAMPLE_LIST GPX11_XSD
set -euo pipefail
wayfrel=$1 sample=$2 xsd=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$wayfrel" convert -o "$work/default.gpx" "$sample"
"$wayfrel" convert --gpx legacy -o "$work/legacy.gpx" "$sample"
cmp "$work/default.gpx" "$work/legacy.gpx"
grep -q '<sym>Waypiont</sym>' "$work/legacy.gpx"

before=$(date -u +%s)
"$wayfrel" convert --gpx modern --h 12.5 -o "$work/modern.gpx" "$sample"
after=$(date -u +%s)
xmllint --noout --schema "$xsd" "$work/modern.gpx"

# The time of writing, in UTC.
time=$(grep -o '<metadata>.*</metadata>' "$work/modern.gpx" | sed -E 's/.*<time>([^<]*)<\/time>.*/\1/')
[[ $time == *Z ]]
written=$(date -u -d "$time" +%s)
(( before <= written && written <= after ))
# The system and shift, the symbol, the height.
grep -q '<desc>北京54（Beijing-1954）高斯-克吕格平面坐标，中央子午线Lo=111（度.分），三参数 dx=-6 dy=-110 dz=-48 m，高程H=12.5 m，转换到WGS-84</desc>' "$work/modern.gpx"
[ "$(grep -c '<sym>Waypoint</sym></wpt>' "$work/modern.gpx")" -eq 15 ]
[ "$(grep -c '<ele>12.500</ele>' "$work/modern.gpx")" -eq 30 ]
! grep -q Waypiont "$work/modern.gpx"

# The same points as the legacy document of the same run, in the same order.
"$wayfrel" convert --h 12.5 -o "$work/legacy-h.gpx" "$sample"
points() { grep -o '<wpt lat="[^"]*" lon="[^"]*">' "$1"; }
diff <(points "$work/legacy-h.gpx") <(points "$work/modern.gpx")
# The bounds are the points' own.
lats=$(points "$work/modern.gpx" | sed -E 's/.*lat="([^"]*)".*/\1/' | sort -g)
lons=$(points "$work/modern.gpx" | sed -E 's/.*lon="([^"]*)".*/\1/' | sort -g)
bounds="<bounds minlat=\"$(head -1 <<<"$lats")\" minlon=\"$(head -1 <<<"$lons")\" maxlat=\"$(tail -1 <<<"$lats")\" maxlon=\"$(tail -1 <<<"$lons")\"/>"
grep -qF "$bounds" "$work/modern.gpx"

# gpsbabel lists the fifteen points with their names, heights and coordinates,
# as waypoints and as route points.
for route in "" -r; do
  gpsbabel $route -i gpx -f "$work/modern.gpx" -o unicsv -F - | tr -d '\r' > "$work/listed.csv"
  [ "$(tail -n +2 "$work/listed.csv" | wc -l)" -eq 15 ]
  grep -q '^1,31.625215,110.339931,12.5,"4+01"' "$work/listed.csv" ||
    grep -q '^1,31.625215,110.339931,"4+01",12.5' "$work/listed.csv" ||
    { echo "gpsbabel ${route:-(waypoints)}:"; cat "$work/listed.csv"; exit 1; } >&2
done

# ogrinfo: the waypoints layer on WGS-84 with the elevations and the symbol.
ogrinfo -ro -al -q "$work/modern.gpx" waypoints > "$work/ogr.txt"
[ "$(grep -c 'POINT (' "$work/ogr.txt")" -eq 15 ]
grep -q 'ele (Real) = 12.5' "$work/ogr.txt"
grep -q 'sym (String) = Waypoint' "$work/ogr.txt"
grep -q 'POINT (110.339931 31.625215)' "$work/ogr.txt"
ogrinfo -ro -so "$work/modern.gpx" waypoints | grep -q 'WGS 84'
