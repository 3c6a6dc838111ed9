#!/usr/bin/env bash
# Documents written by `wayfrel convert` are valid GPX 1.1, names with markup
# characters, apostrophes and Chinese characters included (";" separates fields,
# so a name cannot hold it).
# usage: convert_schema_test.sh WAYFREL GPX11_XSD SAMPLE_LIST
set -euo pipefail
wayfrel=$1 xsd=$2 sample=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'A&B,30.5,114.25\r\n<c>,30.6,190\r\n点一,-30.1,180\r\nK1'"'"',0,-180\r\n&amp>,90,540\r\n' \
  > "$work/names.txt"
printf 'bell\x07\x01,1,2\r\n\xef\xbf\xbf,3,4\r\n' >> "$work/names.txt"
"$wayfrel" convert --system wgs84 -o "$work/names.gpx" "$work/names.txt"
"$wayfrel" convert -o "$work/bj54.gpx" "$sample"
"$wayfrel" convert --system xa80 -o "$work/xa80.gpx" "$sample"
# Beyond 381 points the document comes from the holder; the file is the same kind.
for i in $(seq 1 400); do printf '名%d&<,%d.5,%d.25\r\n' "$i" $((i % 90)) $((i % 360)); done \
  > "$work/long.txt"
"$wayfrel" convert --system wgs84 -o "$work/long.gpx" "$work/long.txt"

for f in names bj54 xa80 long; do
  xmllint --noout --schema "$xsd" "$work/$f.gpx"
done

# The check has teeth: a longitude written as 180 is not GPX.
sed 's/lon="-180.000000"/lon="180.000000"/' "$work/names.gpx" > "$work/bad.gpx"
if xmllint --noout --schema "$xsd" "$work/bad.gpx" 2>/dev/null; then
  echo "a longitude of 180 passed the schema" >&2
  exit 1
fi
