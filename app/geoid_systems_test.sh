#!/usr/bin/env bash
# Heights through a geoid model and systems from EPSG codes and .prj files,
# through the commands:
#  - systems show EPSG:NNNN / @FILE.prj print Wayfrel's own spelling, --wkt and
#    --proj the definition a GIS needs; Web Mercator is refused by name;
#  - a system with geoid= holds normal heights: transform to wgs84 gives
#    h = H + ζ and back gives H again; a point outside a grid is refused
#    naming the line, the point and the grid;
#  - solve --height geoid+plane saves geoid= with the fit, to-plane --via gives
#    the control points' H back within their residuals;
#  - systems lists the grids in use and says when a saved system's is gone;
#  - a Shapefile without .prj is read in the --from system.
# usage: geoid_systems_test.sh WAYFREL FIXTURES
set -uo pipefail
wayfrel=$(realpath "$1")
fixtures=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() {  # expect WANT COMMAND…: stdout equals WANT
  local want=$1 got
  shift
  got=$("$@" 2>&1)
  [ "$got" = "$want" ] || fail "$*: got “$got”, want “$want”"
}

expect "cgcs2000:zone3=38" "$wayfrel" systems show EPSG:4526
expect "bj54:zone6=20,prefix=no" "$wayfrel" systems show EPSG:21480
expect "cgcs2000:zone3=38,prefix=no" "$wayfrel" systems show "@$fixtures/prj/CGCS2000_3_Degree_GK_CM_114E.prj"
"$wayfrel" systems show cgcs2000:zone3=38 --proj | grep -q '+proj=tmerc .*+x_0=38500000' ||
  fail "--proj: no tmerc with the zone in the false easting"
"$wayfrel" systems show cgcs2000:zone3=38 --wkt | grep -q 'ID\["EPSG",4526\]' ||
  fail "--wkt: no EPSG:4526"
"$wayfrel" systems show EPSG:3857 > out.txt 2> err.txt
[ $? -eq 1 ] && grep -q "Pseudo-Mercator" err.txt || fail "EPSG:3857 not refused by name: $(cat err.txt)"

# Normal heights: h − H is EGM96's ζ (about −10 … −20 m around 31° N 114° E).
if [ -f /usr/share/proj/egm96_15.gtx ]; then
  echo "P1,3496000,38503000,250" > local.txt
  "$wayfrel" transform --from cgcs2000:zone3=38,geoid=egm96 --to wgs84 local.txt > gps.txt ||
    fail "transform to wgs84: $(cat gps.txt)"
  h=$(cut -d, -f4 gps.txt)
  awk -v h="$h" 'BEGIN { exit !(h - 250 < -5 && h - 250 > -30) }' || fail "h − H = $h − 250 is no EGM96 ζ"
  "$wayfrel" transform --from wgs84 --to cgcs2000:zone3=38,geoid=egm96 gps.txt > back.txt
  awk -F, '{ exit !($2 - 3496000 < 0.001 && $2 - 3496000 > -0.001 && $4 - 250 < 0.001 && $4 - 250 > -0.001) }' back.txt ||
    fail "back: $(cat back.txt)"

  # Remove-restore from the site's control points, saved and used by name.
  "$wayfrel" solve --points "$fixtures/commands/site-gps.txt" --from wgs84 \
    --to cgcs2000:zone3=38,prefix=no --model 4 --height geoid+plane --save site > solve.txt ||
    fail "solve --height geoid+plane: $(cat solve.txt)"
  grep -qx "geoid=egm96" config/Wayfrel/transformations/site.ini || fail "site.ini holds no geoid="
  grep -qx "geoid:egm96" solve.txt || fail "solve prints no geoid:"
  cut -d, -f1-4 "$fixtures/commands/site-gps.txt" > gps-site.txt
  "$wayfrel" to-plane --via site --format cass gps-site.txt > plane.txt || fail "to-plane --via site"
  paste -d, plane.txt <(cut -d, -f7 "$fixtures/commands/site-gps.txt") |
    awk -F, '{ d = $5 - $6; if (d > 0.05 || d < -0.05) exit 1 }' || fail "H back: $(cat plane.txt)"
  "$wayfrel" systems | grep -q "^egm96	/" || fail "systems lists no egm96 in use"
fi

# A grid file named by a saved system: listed; gone, said so.
cp "$fixtures/geoid/small.gtx" mine.gtx
mkdir -p config/Wayfrel/systems
printf '# Wayfrel coordinate system\n[system]\nname=mine\ndefinition=cgcs2000:zone3=38,geoid=%s\n' \
  "$work/mine.gtx" > config/Wayfrel/systems/mine.ini
"$wayfrel" systems | grep -q "^$work/mine.gtx	$work/mine.gtx" || fail "systems lists no mine.gtx"
echo "Q1,3296000,38503000,10" > far.txt
"$wayfrel" transform --from mine --to wgs84 far.txt > out.txt 2> err.txt
grep -q "第1行“Q1”：点“Q1”（B=29.7" err.txt && grep -q "mine.gtx" err.txt ||
  fail "outside the grid: $(cat err.txt)"
rm mine.gtx
"$wayfrel" systems | grep -q "^mine	.*已不存在" || fail "the gone grid is not said"
"$wayfrel" transform --from mine --to wgs84 far.txt > out.txt 2> err.txt
[ $? -eq 1 ] && grep -q "mine.gtx”无法读取：文件或文件夹不存在" err.txt || fail "gone grid: $(cat err.txt)"

# A Shapefile without its .prj is read in the system --from names.
printf 'A1,3496000.000,38503000.000,12.000\nA2,3497000.000,38504000.000,15.000\n' > pts.txt
"$wayfrel" transform --from cgcs2000:zone3=38 --to cgcs2000:zone3=38 --format shp -o pts.shp pts.txt ||
  fail "shp written"
rm -f pts.prj
"$wayfrel" transform --from cgcs2000:zone3=38 --to cgcs2000:zone3=38 pts.shp > again.txt 2> err.txt ||
  fail "no .prj with --from: $(cat err.txt)"
paste -d, pts.txt again.txt | tr -d '\r' | awk -F, '
  { if ($1 != $5 || ($2 - $6) ^ 2 + ($3 - $7) ^ 2 > 1e-6) bad = 1 } END { exit bad || NR != 2 }' ||
  fail "no .prj read back: $(cat again.txt)"

exit $((failures > 0))
