#!/usr/bin/env bash
# Transformations with a local model, solved, saved and used by name:
#  - per model, what `solve --save` prints (shift:, four:, height:) is exactly
#    what the saved file holds, and `transform --via` uses it on the common
#    points (they land within their residuals: 1 cm, 0.25 m for three
#    parameters);
#  - a site calibration from GPS control points: GPS → local grid with height
#    (to-plane --via) → GPS (convert --via, transform --via backwards) within
#    1 mm; a point far outside the control points is named on stderr and the
#    run completes.
# usage: local_transformation_test.sh WAYFREL COMMON_BJ54_CGCS2000 SITE_GPS
set -uo pipefail
wayfrel=$(realpath "$1")
common=$(realpath "$2")
site=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The printed parts against the saved file: "shift:model=7,dx=…" is the
# [shift] section's lines, "four:…" and "height:…" the [local] lines.
same_parts() {
  local out=$1 file=$2
  local shift four height
  shift=$(grep '^shift:' "$out" | sed 's/^shift://')
  if [ -n "$shift" ]; then
    tr ',' '\n' <<< "$shift" | while IFS= read -r item; do
      grep -qxF -- "$item" "$file" || echo "missing $item"
    done | grep -q . && fail "$file: the shift printed is not the one saved"
  fi
  for part in four height; do
    line=$(grep "^$part:" "$out" | sed "s/^$part:/$part=/")
    [ -z "$line" ] || grep -qxF -- "$line" "$file" || fail "$file: $part printed is not the one saved"
  done
}

cut -d, -f1-4 "$common" > from.txt
for model in 3 7 3+4 7+4; do
  for height in "" plane; do
    name="m${model/+/p}${height}"
    args=(--model "$model")
    [ -z "$height" ] || args+=(--height "$height")
    "$wayfrel" solve --points "$common" --from bj54:lo=111 --to cgcs2000:lo=111 "${args[@]}" \
      --save "$name" > "$name.out" 2> "$name.err" || { fail "solve $model $height: $(cat "$name.err")"; continue; }
    file="config/Wayfrel/transformations/$name.ini"
    [ -f "$file" ] || { fail "$name not saved"; continue; }
    grep -q "^shift:" "$name.out" || fail "$name: no shift printed"
    case $model in *+4) grep -q "^four:" "$name.out" || fail "$name: no four parameters printed" ;; esac
    [ -z "$height" ] || grep -q "^height:" "$name.out" || fail "$name: no height fit printed"
    same_parts "$name.out" "$file"
    "$wayfrel" transform --from bj54:lo=111 --to cgcs2000:lo=111 --via "$name" from.txt \
      > "$name.txt" 2> "$name.err" || { fail "transform --via $name: $(cat "$name.err")"; continue; }
    # Three parameters over 40 km of a seven-parameter shift leave some 0.16 m.
    limit=0.01; [ "$model" = 3 ] && limit=0.25
    paste -d, "$name.txt" <(cut -d, -f5-7 "$common") | tr -d '\r' | awk -F, -v name="$name" -v h="$height" -v limit=$limit '
      { dn = $2 - $5; de = $3 - $6; dh = $4 - $7
        if (dn * dn + de * de > limit * limit) { print name ": " $1 " lands " sqrt(dn*dn + de*de) " m off"; bad = 1 }
        if (h != "" && (dh > 0.01 || dh < -0.01)) { print name ": " $1 " height " dh " m off"; bad = 1 } }
      END { exit bad }' || failures=$((failures + 1))
  done
done
# The other pair of systems is refused.
"$wayfrel" transform --from bj54:lo=111 --to cgcs2000:lo=114 --via m7p4plane from.txt \
  > /dev/null 2> refused.err && fail "--via for another pair accepted"
grep -q "不能用于" refused.err || fail "refusal: $(cat refused.err)"
# A local grid has no system a GIS file could carry: refused, nothing written.
"$wayfrel" transform --from bj54:lo=111 --to cgcs2000:lo=111 --via m7p4plane --format gpkg \
  -o local.gpkg from.txt 2> gis.err && fail "a local grid written as a GeoPackage"
grep -q "含四参数" gis.err || fail "GIS refusal: $(cat gis.err)"
[ ! -e local.gpkg ] || fail "local.gpkg written"

# The site calibration.
"$wayfrel" solve --points "$site" --from wgs84 --to cgcs2000:zone3=38,prefix=no --model 4 \
  --height plane --save site > site.out 2> site.err || fail "site solve: $(cat site.err)"
same_parts site.out config/Wayfrel/transformations/site.ini
cut -d, -f1-4 "$site" > gps.txt
echo "FAR,31.7,114.3,50" >> gps.txt
"$wayfrel" to-plane --via site --format cass gps.txt > local.txt 2> hull.err || fail "to-plane --via: $(cat hull.err)"
grep -q "FAR" hull.err || fail "no hull warning for FAR"
# DXF and XLSX carry no coordinate system: written on the local grid; a GIS
# format is refused with the reason (a local grid has no system a GIS knows).
"$wayfrel" to-plane --via site --format dxf -o local.dxf gps.txt 2> /dev/null || fail "to-plane --via --format dxf"
ogrinfo -al local.dxf > local.dxf.txt 2>&1 && grep -q 'POINT Z' local.dxf.txt || fail "local.dxf: no 3D points"
"$wayfrel" to-plane --via site --format gpkg -o local.gpkg gps.txt 2> gpkg.err
[ $? -eq 2 ] && grep -q '本地坐标系' gpkg.err || fail "to-plane --via site --format gpkg: $(cat gpkg.err)"
grep -q "K1" hull.err && fail "K1 warned"
# The control points land on their local coordinates (the fit's residuals: 1 mm).
paste -d, <(tr -d '\r' < local.txt | head -5) <(cut -d, -f5-7 "$site") | awk -F, '
  { dn = $4 - $6; de = $3 - $7; dh = $5 - $8
    if (dn * dn + de * de > 4e-6 || dh > 0.001 || dh < -0.001) { print "site: " $1 " off"; bad = 1 } }
  END { exit bad }' || failures=$((failures + 1))
# Back to GPS: within 1 mm (9e-9 degrees), heights to the millimetre.
"$wayfrel" transform --from cgcs2000:zone3=38,prefix=no --to wgs84 --via site local.txt \
  > back.txt 2> /dev/null || fail "transform back"
paste -d, <(tr -d '\r' < back.txt) gps.txt | awk -F, '
  { dlat = ($2 - $6) * 111000; dlon = ($3 - $7) * 95000; dh = $4 - $8
    if (dlat * dlat + dlon * dlon > 1e-6 || dh > 0.0011 || dh < -0.0011) {
      print "round trip: " $1 " " sqrt(dlat*dlat + dlon*dlon) " m, " dh " m"; bad = 1 } }
  END { exit bad }' || failures=$((failures + 1))
"$wayfrel" convert --via site --input-format cass --format csv local.txt > back.csv 2> /dev/null \
  || fail "convert --via"
paste -d, <(tr -d '\r' < back.csv | tail -n +2) gps.txt | awk -F, '
  { if (($2 - $5) > 1e-6 || ($5 - $2) > 1e-6 || ($3 - $6) > 1e-6 || ($6 - $3) > 1e-6) {
      print "convert --via: " $1 " off"; bad = 1 } }
  END { exit bad }' || failures=$((failures + 1))
# The present-day GPX carries each point's GPS height h = H + ζ.
# (Into a file first: grep -q ends at its match, and the writer would then
# fail on the closed pipe under pipefail.)
"$wayfrel" convert --via site --input-format cass --gpx modern local.txt > modern.gpx 2> /dev/null \
  || fail "convert --via --gpx modern"
grep -q '<wpt lat="31.587324" lon="114.092186"><ele>45.210</ele>' modern.gpx \
  || fail "convert --via --gpx modern: K1's height is not its GPS height"
exit $((failures > 0))
