#!/usr/bin/env bash
# GPSBabel reads the files `wayfrel convert` writes: every point is listed with
# its name and coordinates, as waypoint and as route point.
# usage: convert_gpsbabel_test.sh WAYFREL SAMPLE_LIST
set -euo pipefail
wayfrel=$1 sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # check GPX EXPECTED_CSV_ROWS
  for route in "" -r; do
    gpsbabel $route -i gpx -f "$1" -o unicsv -F - | tr -d '\r' > "$work/listed.csv"
    if ! diff <(tail -n +2 "$work/listed.csv" | cut -d, -f1-4) "$2"; then
      echo "gpsbabel ${route:-(waypoints)} listing of $1 differs" >&2
      exit 1
    fi
  done
}

printf 'A&B,30.5,114.25\r\n<c>,30.6,190\r\n点一,-30.1,180\r\nK1'"'"',0,-0.5\r\n' > "$work/names.txt"
"$wayfrel" convert --system wgs84 -o "$work/names.gpx" "$work/names.txt"
cat > "$work/names.csv" <<'CSV'
1,30.500000,114.250000,"A&B"
2,30.600000,-170.000000,"<c>"
3,-30.100000,-180.000000,"点一"
4,0.000000,-0.500000,"K1'"
CSV
check "$work/names.gpx" "$work/names.csv"

# The sample list: the fifteen names in order, with the coordinates written.
"$wayfrel" convert -o "$work/sample.gpx" "$sample"
grep -o '<wpt lat="[^"]*" lon="[^"]*"><name>[^<]*' "$work/sample.gpx" |
  sed -E 's/<wpt lat="([^"]*)" lon="([^"]*)"><name>(.*)/\1,\2,"\3"/' | nl -s, -w1 \
  > "$work/sample.csv"
[ "$(wc -l < "$work/sample.csv")" -eq 15 ]
grep -q '^1,31.625215,110.339931,"4+01"$' "$work/sample.csv"
grep -q '^15,31.609043,110.344787,"4+15"$' "$work/sample.csv"
check "$work/sample.gpx" "$work/sample.csv"
