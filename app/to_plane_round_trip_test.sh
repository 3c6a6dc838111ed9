#!/usr/bin/env bash
# The round trip: `convert` a plane list to GPX (six decimals), `to-plane` the
# GPX back; every point returns within 0.15 m, in list order and with its name.
# usage: to_plane_round_trip_test.sh WAYFREL LIST [SYSTEM]
set -euo pipefail
wayfrel=$1 list=$2 system=${3:-bj54}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$wayfrel" convert --system "$system" -o "$work/out.gpx" "$list"
"$wayfrel" to-plane --system "$system" -o "$work/back.txt" "$work/out.gpx"
tr -d '\r' < "$list" | tr '\t' ',' | grep -v '^$' > "$work/want.txt"
tr -d '\r' < "$work/back.txt" > "$work/got.txt"
awk -F, 'NR == FNR { x[FNR] = $2; y[FNR] = $3; name[FNR] = $1; n = FNR; next }
         { if ($1 != name[FNR]) { print "name " $1 " != " name[FNR]; bad = 1 }
           d = sqrt(($2 - x[FNR])^2 + ($3 - y[FNR])^2)
           if (d > 0.15) { print $1 ": " d " m"; bad = 1 }
           m = FNR }
         END { if (m != n) { print m " points back, " n " sent"; bad = 1 } exit bad }' \
    "$work/want.txt" "$work/got.txt"
