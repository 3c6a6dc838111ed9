#!/usr/bin/env bash
# The rotations' sense: position-vector parameters (--convention pv, conv=pv)
# are the coordinate-frame ones negated, in convert, to-plane, transform and
# a saved system; solve states the sense it printed and saved.
# usage: convention_test.sh WAYFREL SAMPLE_LIST
set -uo pipefail
wayfrel=$(realpath "$1")
sample=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
same() { cmp -s "$1" "$2" || fail "$3: $(diff "$1" "$2" | head -4)"; }

shift7=(--dx 15.8 --dy -154.4 --dz -82.3 --ppm 3)
"$wayfrel" convert --system bj54 --lo 111 "${shift7[@]}" --rx 0.5 --ry -0.4 --rz 0.9 --convention pv \
  -o pv.gpx "$sample" || fail "convert --convention pv"
"$wayfrel" convert --system bj54 --lo 111 "${shift7[@]}" --rx -0.5 --ry 0.4 --rz -0.9 \
  -o cf.gpx "$sample" || fail "convert"
same pv.gpx cf.gpx "convert: pv is cf negated"
"$wayfrel" convert --system bj54 --lo 111 "${shift7[@]}" --rx 0.5 --ry -0.4 --rz 0.9 \
  -o other.gpx "$sample"
cmp -s other.gpx cf.gpx && fail "convert: the sense changes nothing"

"$wayfrel" to-plane --system bj54 --lo 111 "${shift7[@]}" --rx 0.5 --ry -0.4 --rz 0.9 --convention pv \
  cf.gpx > pv.txt || fail "to-plane --convention pv"
"$wayfrel" to-plane --system bj54 --lo 111 "${shift7[@]}" --rx -0.5 --ry 0.4 --rz -0.9 cf.gpx > cf.txt
same pv.txt cf.txt "to-plane: pv is cf negated"

printf 'P1,31.5,110.8,50\n' > gps.txt
"$wayfrel" transform --from wgs84 --to bj54:lo=111,dx=15.8,dy=-154.4,dz=-82.3,rx=0.5,ry=-0.4,rz=0.9,ppm=3,conv=pv \
  gps.txt > pv.txt || fail "transform conv=pv"
"$wayfrel" transform --from wgs84 --to bj54:lo=111,dx=15.8,dy=-154.4,dz=-82.3,rx=-0.5,ry=0.4,rz=-0.9,ppm=3 \
  gps.txt > cf.txt
same pv.txt cf.txt "transform: conv=pv is cf negated"
"$wayfrel" transform --from wgs84 --to bj54:lo=111,rx=1,conv=xx gps.txt > /dev/null 2> bad.err
[ $? -eq 2 ] && grep -q 'conv' bad.err || fail "conv=xx: $(cat bad.err)"
"$wayfrel" convert --convention xx "$sample" > /dev/null 2> bad.err
[ $? -eq 2 ] && grep -q 'convention' bad.err || fail "--convention xx: $(cat bad.err)"

# A system keeps the sense it was spelled in.
shown=$("$wayfrel" systems show bj54:lo=111,rx=0.5,conv=pv)
grep -q 'rx=0.5,conv=pv' <<< "$shown" || fail "systems show: $shown"

# solve states its sense: the convert options and the saved file.
# (into a file first: grep -q ending at its match would close the pipe on the writer)
"$wayfrel" solve --help > solve.help; grep -q 'conv=cf' solve.help || fail "solve --help names no sense"
"$wayfrel" transform --help > transform.help
grep -q 'conv=cf|pv' transform.help || fail "transform --help names no sense"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
