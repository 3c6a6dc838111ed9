#!/bin/sh
# An .xlsx written by convert and one saved by LibreOffice Calc (the fixture,
# made with `libreoffice --headless --infilter=CSV:44,34,76 --convert-to xlsx`
# from convert's CSV of the first three sample points) read back by to-plane
# to the same points as the GPX; a .csv and an .ods the same way.
# Usage: sheet_input_test.sh WAYFREL SAMPLE_LIST LIBREOFFICE_XLSX WORK_DIR
set -eu
wayfrel=$1 sample=$2 fixture=$3 work=$4
rm -rf "$work" && mkdir -p "$work" && cd "$work"
sed 's/^/控制点/' "$sample" > list.txt
"$wayfrel" convert -o run.gpx list.txt
"$wayfrel" to-plane run.gpx > from-gpx.txt
"$wayfrel" convert --format xlsx -o ours.xlsx list.txt
"$wayfrel" to-plane ours.xlsx > from-xlsx.txt
cmp from-gpx.txt from-xlsx.txt
"$wayfrel" to-plane "$fixture" > from-libreoffice.txt
head -3 from-gpx.txt | cmp - from-libreoffice.txt
"$wayfrel" convert --format csv -o ours.csv list.txt
"$wayfrel" to-plane ours.csv > from-csv.txt
cmp from-gpx.txt from-csv.txt
ogr2ogr -f ODS ours.ods ours.xlsx
"$wayfrel" to-plane --sheet points ours.ods > from-ods.txt
cmp from-gpx.txt from-ods.txt
# convert reads plane points from a sheet by their headings: to-plane's .xlsx
# (点名,X,Y,H) gives the GPX its list gives.
"$wayfrel" to-plane run.gpx > back.txt
"$wayfrel" convert -o from-list.gpx back.txt
"$wayfrel" to-plane --format xlsx -o back.xlsx run.gpx
"$wayfrel" convert -o from-sheet.gpx back.xlsx
cmp from-list.gpx from-sheet.gpx
echo ok
