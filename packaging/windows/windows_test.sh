#!/usr/bin/env bash
# wayfrel.exe under wine, against the Linux build of the same sources:
#  1. the same commands on the same inputs write the same bytes (GPX, KML,
#     CSV, lists, GIS files) and print the same text;
#  2. a Chinese file name goes through convert and to-plane;
#  3. the main window, the calculator and 多点求转换参数 open with their Chinese
#     captions: screenshots at scale 1 and 1.5 in build/windows-shots/.
# Usage: windows_test.sh ROOT WAYFREL_EXE
set -uo pipefail
root="$1"
exe="$2"
fixtures="$root/tests/fixtures"
work="$root/build/windows-test"
shots="$root/build/windows-shots"
export WINEDEBUG=-all
failed=0
fail() {
  echo "windows_test: FAILED: $*" >&2
  failed=1
}

# The Linux program of the same sources, to compare with: the one scripts/test
# has just built (CI), else a Release build of its own.
linux_build="$root/build/windows-reference"
[ -x "$root/build/ci/app/wayfrel" ] && linux_build="$root/build/ci"
mkdir -p "$(dirname "$work")"
cmake -S "$root" -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWAYFREL_BENCH=OFF \
  >"$work.reference.log" 2>&1 && nice -n 19 cmake --build "$linux_build" --target wayfrel -j "$(nproc)" \
  >>"$work.reference.log" 2>&1 || { tail -n 30 "$work.reference.log" >&2; exit 1; }
linux="$linux_build/app/wayfrel"

# name | arguments (IN: the fixtures folder) ; each writes out.* or prints.
cases=(
  "gpx_bj54|convert --system bj54 --lo 111 -o out.gpx IN/sample-list.txt"
  "gpx_xa80|convert --system xa80 --lo 111 -o out.gpx IN/sample-list.txt"
  "gpx_wgs84|convert --system wgs84 -o out.gpx IN/two-points-wgs84.txt"
  "gpx_stdout|convert --system bj54 --lo 111 --dx 78.268 --dy -94.685 --dz -57.174 IN/sample-list.txt"
  "kml|convert --system bj54 --lo 111 --format kml -o out.kml IN/sample-list.txt"
  "csv|convert --system bj54 --lo 111 --format csv -o out.csv IN/sample-list.txt"
  "shp|convert --system bj54 --lo 111 --format shp -o out.shp IN/sample-list.txt"
  "shp_gbk|convert --system bj54 --lo 111 --format shp --encoding gbk -o out.shp IN/sample-list.txt"
  "dxf|convert --system bj54 --lo 111 --format dxf -o out.dxf IN/sample-list.txt"
  "xlsx|convert --system bj54 --lo 111 --format xlsx -o out.xlsx IN/sample-list.txt"
  "gpkg|convert --system bj54 --lo 111 --format gpkg -o out.gpkg IN/sample-list.txt"
  "geojson|convert --system bj54 --lo 111 --format geojson -o out.geojson IN/sample-list.txt"
  "kmz|convert --system bj54 --lo 111 --format kmz -o out.kmz IN/sample-list.txt"
  "to_plane|to-plane --system bj54 --lo 111 IN/sample-bj54.gpx"
  "to_plane_list|to-plane --system bj54 --lo 111 -o out.txt IN/sample-bj54.gpx"
  "to_plane_cass|to-plane --system bj54 --lo 111 --format cass -o out.dat IN/sample-bj54.gpx"
  "to_plane_csv|to-plane --system bj54 --lo 111 --format csv -o out.csv IN/sample-bj54.gpx"
  "transform|transform --from bj54 --lo 111 --to cgcs2000 IN/sample-list.txt"
  "transform_zone|transform --from bj54 --lo 111 --to bj54 --to-lo 114 IN/sample-list.txt"
  "solve|solve --x 3500532 --y 437330 --h 2600 --b-deg 31 --b-min 37 --b-sec 30.774 --l-deg 110 --l-min 20 --l-sec 20.552 --h84 2580 --lo 111 --datum 54"
  "systems|systems"
  "bad_field|solve --y= --lo abc"
  "version|--version"
)

run_case() {  # runner folder name args…
  local runner="$1" dir="$2"
  shift 2
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && "$runner" "$@" >stdout 2>stderr </dev/null; echo $? >status)
}

compare_outputs() {
  rm -rf "$work" && mkdir -p "$work"
  local entry name args same=0 different=0 f
  for entry in "${cases[@]}"; do
    name="${entry%%|*}"
    args="${entry#*|}"
    args="${args//IN/$fixtures}"
    # shellcheck disable=SC2086 # the arguments are words
    run_case "$linux" "$work/linux/$name" $args
    # shellcheck disable=SC2086
    run_case "$linux" "$work/linux-again/$name" $args
    # shellcheck disable=SC2086
    run_case wine "$work/wine/$name" "$exe" $args
    for f in $(cd "$work/linux/$name" && find . -type f | sort); do
      if ! cmp -s "$work/linux/$name/$f" "$work/linux-again/$name/$f"; then
        # Bytes that change from one run to the next on Linux too (a time
        # stamp inside): the same size is all that can be asked.
        if [ "$(stat -c %s "$work/linux/$name/$f")" = "$(stat -c %s "$work/wine/$name/$f" 2>/dev/null)" ]; then
          same=$((same + 1))
          echo "  $name/$f: same size (its bytes change from run to run on Linux too)"
        else
          different=$((different + 1))
          fail "$name/$f: not the size of Linux's"
        fi
      elif cmp -s "$work/linux/$name/$f" "$work/wine/$name/$f"; then
        same=$((same + 1))
      else
        different=$((different + 1))
        fail "$name/$f differs from Linux's: $(cmp "$work/linux/$name/$f" "$work/wine/$name/$f" 2>&1 | head -n 1)"
      fi
    done
    if [ -n "$(cd "$work/wine/$name" && find . -type f ! -name 'stdout' ! -name 'stderr' ! -name status | sort | grep -vxF -f <(cd "$work/linux/$name" && find . -type f | sort))" ]; then
      fail "$name: wine left other files than Linux"
    fi
  done
  echo "windows_test: $same files equal to the Linux build's, $different differ (${#cases[@]} commands)"
}

# A Chinese file name (and folder) through convert and back through to-plane.
chinese_names() {
  local dir="$work/中文 文件夹"
  mkdir -p "$dir"
  cp "$fixtures/sample-list.txt" "$dir/控制点.txt"
  (cd "$dir" && wine "$exe" convert --system bj54 --lo 111 -o "北京54点位.gpx" "控制点.txt" \
    >convert.out 2>convert.err) || fail "convert with Chinese names: $(cat "$dir/convert.err")"
  cmp -s "$dir/北京54点位.gpx" "$fixtures/sample-bj54.gpx" \
    || fail "convert with Chinese names did not write sample-bj54.gpx's bytes"
  (cd "$dir" && wine "$exe" to-plane --system bj54 --lo 111 -o "换算回.txt" "$dir/北京54点位.gpx" \
    >to-plane.out 2>to-plane.err) || fail "to-plane with Chinese names: $(cat "$dir/to-plane.err")"
  (cd "$work/linux" && "$linux" to-plane --system bj54 --lo 111 "$fixtures/sample-bj54.gpx" >expected-back.txt)
  cmp -s "$dir/换算回.txt" "$work/linux/expected-back.txt" \
    || fail "to-plane with Chinese names: not the Linux bytes"
  # A name that cannot be opened is named in the message as it was typed.
  (cd "$dir" && wine "$exe" convert --system bj54 --lo 111 "没有这个文件.txt" >/dev/null 2>missing.err)
  grep -q "没有这个文件.txt" "$dir/missing.err" || fail "the missing Chinese name is not in: $(cat "$dir/missing.err")"
  echo "windows_test: Chinese file names through convert and to-plane checked"
}

# The windows on a virtual screen: wine's own desktop, keys typed by xdotool.
screenshots() {
  mkdir -p "$shots"
  local scale
  for scale in 1 1.5; do
    xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
      exe="$1" out="$2" scale="$3"
      QT_SCALE_FACTOR="$scale" wine explorer /desktop=wayfrel,1600x1000 "$exe" >/dev/null 2>&1 &
      shown=""
      for i in $(seq 1 60); do
        sleep 1
        if xdotool search --name "Wayfrel" >/dev/null 2>&1 || xdotool search --name "高斯" >/dev/null 2>&1; then
          shown=1; break
        fi
      done
      sleep 3
      import -window root "$out/main-$scale.png"
      xdotool key --delay 300 alt+t c; sleep 3
      import -window root "$out/calculator-$scale.png"
      xdotool key --delay 300 alt+t d; sleep 3
      import -window root "$out/common-points-$scale.png"
      wineserver -k >/dev/null 2>&1
      [ -n "$shown" ]' _ "$exe" "$shots" "$scale" || fail "no window of wayfrel.exe appeared at scale $scale"
  done
  echo "windows_test: screenshots in $shots"
}

compare_outputs
chinese_names
screenshots
exit $failed
