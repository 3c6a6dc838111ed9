#!/bin/sh
# Peak memory of `wayfrel to-plane` on the GPX that `wayfrel convert` writes
# for N points (default 1,000,000: N waypoints and the route through them),
# set against the output and against the program before any point (to-plane
# of a GPX without points). Needs GNU time (/usr/bin/time -v).
#   bench/to_plane_peak_memory.sh build/dev/app/wayfrel [N]
set -eu
wayfrel=$1
count=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$count" 'BEGIN { srand(7); for (i = 1; i <= n; i++)
    printf "P%d,%.3f,%.3f\r\n", i, 3000000 + rand() * 1000000, 300000 + rand() * 400000 }' \
    >"$work/list.txt"
"$wayfrel" convert --lo 111 -o "$work/points.gpx" "$work/list.txt"
printf '<?xml version="1.0"?>\n<gpx version="1.1" creator="bench" xmlns="http://www.topografix.com/GPX/1/1"><wpt lat="31.5" lon="111"/></gpx>\n' \
    >"$work/one.gpx"
peak() {  # KiB
    /usr/bin/time -v "$wayfrel" to-plane --lo 111 -o "$work/out.txt" "$1" 2>&1 >/dev/null |
        sed -n 's/.*Maximum resident set size (kbytes): //p'
}
base=$(peak "$work/one.gpx")
whole=$(peak "$work/points.gpx")
input=$(wc -c <"$work/points.gpx")
output=$(wc -c <"$work/out.txt")
awk -v n="$count" -v i="$input" -v o="$output" -v b="$base" -v p="$whole" 'BEGIN {
    printf "points %d, GPX %.1f MB, output %.1f MiB\n", n, i / 1e6, o / 1048576
    printf "peak %.1f MiB; the program with one point %.1f MiB\n", p / 1024, b / 1024
    printf "goal 1.5 x output + 30 MiB = %.1f MiB\n", 1.5 * o / 1048576 + 30 }'
