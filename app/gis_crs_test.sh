#!/usr/bin/env bash
# What a GIS file tells the next program: every GIS format (Shapefile,
# GeoPackage, GeoJSON, KMZ) written by to-plane and transform for each family
# of systems (CGCS2000 3°/6° with and without zone numbers, BJ-54 and XA-80
# with the default shift, a user seven-parameter shift, a projection height, a
# user ellipsoid, an explicit zero shift, a solved transformation), taken to
# WGS-84 by ogr2ogr as a GIS user would, lands on the GPS points it came from
# within 1 mm; or, where the file cannot carry the shift (a Shapefile's .prj),
# stderr warns and states how far the points land, which ogr2ogr confirms.
# The EPSG code is checked where one is written.
# usage: gis_crs_test.sh WAYFREL
set -uo pipefail
wayfrel=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# GPS points about 31° N, 116.3°–117.7° E (3° zone 39 and 6° zone 20), heights 0–300 m.
cat > gps.txt <<'LIST'
G1,31.1,116.3,0
G2,31.25,116.65,120.5
G3,31.4,117.0,300
G4,31.55,117.35,45.25
G5,31.7,117.7,210
LIST

# A solved transformation: common points made with a shift far from BJ-54's default.
"$wayfrel" transform --from wgs84 --to bj54:zone3=39,dx=-12,dy=-120,dz=-40,rx=0.3,ry=-0.2,rz=0.6,ppm=4 \
  gps.txt | tr -d '\r' | cut -d, -f2- > made.txt
paste -d, gps.txt made.txt > common.txt
"$wayfrel" solve --points common.txt --from wgs84 --to bj54:zone3=39 --model 7 --save solved7 \
  > solve.out 2>&1 || fail "solve: $(cat solve.out)"

# name | EPSG code expected (- for none) | command and its options
cases=(
  "cgcs3|4548|to-plane --system cgcs2000 --zone-width 3"
  "cgcs3z|4527|to-plane --system cgcs2000 --zone-width 3 --zone-prefix"
  "cgcs6|4509|to-plane --system cgcs2000 --zone-width 6"
  "cgcs6z|4498|to-plane --system cgcs2000 --zone-width 6 --zone-prefix"
  "cgcs3s|4548|transform --from wgs84 --to cgcs2000:zone3=39,prefix=no"
  "bj54|-|to-plane --system bj54 --zone-width 3 --zone-prefix"
  "xa80|-|to-plane --system xa80 --zone-width 6"
  "seven|-|to-plane --system bj54 --lo 117 --dx 15.8 --dy -154.4 --dz -82.3 --rx 0.5 --ry -0.4 --rz 0.9 --ppm 3"
  "h0|-|transform --from wgs84 --to bj54:lo=117,h0=2000"
  "bessel|-|transform --from wgs84 --to custom:a=6377397.155,rf=299.1528128,lo=117,dx=598.1,dy=73.7,dz=418.2,rx=0.202,ry=0.045,rz=-2.455,ppm=6.7"
  "zero|-|transform --from wgs84 --to bj54:zone6=20,dx=0,dy=0,dz=0"
  "solved|-|transform --from wgs84 --to bj54:zone3=39 --via solved7"
)

# Largest horizontal distance (m) between ogr2ogr's WGS-84 points and gps.txt, in order.
drift() {
  local file=$1
  rm -rf back && ogr2ogr -f CSV back "$file" -t_srs EPSG:4326 -lco GEOMETRY=AS_XYZ 2> ogr.err ||
    { echo nan; return; }
  # X (longitude), Y (latitude) beside name, latitude, longitude, h of gps.txt.
  tail -n +2 back/*.csv | cut -d, -f1,2 | paste -d, - gps.txt | awk -F, '
    { r = $4 * 3.14159265358979 / 180   # metres per degree on WGS-84 at this latitude
      dn = ($4 - $2) * (111132.954 - 559.822 * cos(2 * r) + 1.175 * cos(4 * r))
      de = ($5 - $1) * (111412.84 * cos(r) - 93.5 * cos(3 * r))
      d = sqrt(dn * dn + de * de); if (d > m) m = d; n++ }
    END { if (n != 5) print "nan"; else printf "%.4f\n", m }'
}

for entry in "${cases[@]}"; do
  IFS='|' read -r name code command <<< "$entry"
  for format in shp gpkg geojson kmz; do
    out="$name.$format"
    # shellcheck disable=SC2086
    "$wayfrel" $command --format "$format" -o "$out" gps.txt 2> "$out.err" ||
      { fail "$out: $(cat "$out.err")"; continue; }
    d=$(drift "$out")
    [ "$d" != nan ] || { fail "$out: ogr2ogr could not read it back: $(cat ogr.err)"; continue; }
    stated=$(sed -n 's/.*偏离最多约\([0-9.]*\) m.*/\1/p' "$out.err")
    if [ -n "$stated" ]; then
      [ "$format" = shp ] || fail "$out: warns for a format that carries the shift: $(cat "$out.err")"
      grep -q 'GeoPackage' "$out.err" || fail "$out: the warning names no alternative"
      # The warning prints metres to one decimal (three below 1 m).
      awk -v s="$stated" -v d="$d" 'BEGIN { e = s - d; if (e < 0) e = -e; exit !(e <= 0.052 + 0.001 * d) }' ||
        fail "$out: warns of $stated m, ogr2ogr puts the points $d m off"
    else
      [ -s "$out.err" ] && fail "$out: stderr $(cat "$out.err")"
      awk -v d="$d" 'BEGIN { exit !(d <= 0.001) }' || fail "$out: $d m off, and no warning"
    fi
    case $name in bj54|xa80|seven|bessel|solved)
      [ "$format" != shp ] || [ -n "$stated" ] || fail "$out: a BJ-54/XA-80 shift lost without a warning" ;;
    esac
    if [ "$format" = shp ] || [ "$format" = gpkg ]; then
      ogrinfo -so "$out" "$(ogrinfo -q "$out" | head -n 1 | sed 's/^1: \([^ ]*\).*/\1/')" > "$out.info" 2>&1
      if [ "$code" != - ]; then
        grep -q "^    ID\[\"EPSG\",$code\]\]\$" "$out.info" || fail "$out: not EPSG $code"
      else
        grep -q '^    ID\["EPSG",[0-9]*\]\]$' "$out.info" && fail "$out: an EPSG code for a system with its own shift"
      fi
    fi
    echo "ok $out ($d m${stated:+, warned $stated m})"
  done
done

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
