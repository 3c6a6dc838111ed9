# Inputs that once gave silently wrong points or unclear messages, one row
# each: what the command gets, its exit status, the key words of its message
# and what it writes. Included from app/CMakeLists.txt (wayfrel_command_test).
set(rows ${WAYFREL_FIXTURES_DIR}/commands)
set(sample ${WAYFREL_FIXTURES_DIR}/sample-list.txt)

# d:m:s in WGS-84 lists joins; blank-separated d m s stops.
wayfrel_command_test(row01_colon_dms EXIT 0 STDIN ${rows}/wgs84-colon-dms.txt
  STDOUT_HAS "P1,31.625215,110.339931" ARGS convert --system wgs84 --format csv)
wayfrel_command_test(row01_blank_dms EXIT 1 STDIN ${rows}/wgs84-blank-dms.txt
  STDERR_HAS "第1行有7个字段" STDOUT "" ARGS convert --system wgs84 --format csv)
wayfrel_command_test(row01_to_plane_colon_dms EXIT 0 STDIN ${rows}/wgs84-colon-dms.txt
  STDOUT_HAS "P1,3500532.01" ARGS to-plane)
wayfrel_command_test(row01_to_plane_blank_dms EXIT 1 STDIN ${rows}/wgs84-blank-dms.txt
  STDERR_HAS "d:m:s" ARGS to-plane)
# A comma inside a tab-separated field.
wayfrel_command_test(row02_tab_and_comma EXIT 1 STDIN ${rows}/tab-decimal-comma.txt
  STDERR_HAS "第1行用制表符或分号分隔，字段中却又有逗号" STDOUT "" ARGS convert)
# A CASS row: refused as a list, read with --input-format cass.
wayfrel_command_test(row03_cass_row_as_list EXIT 1 STDIN ${rows}/cass-row.txt
  STDERR_HAS "--input-format cass" ARGS convert)
wayfrel_command_test(row03_cass_input EXIT 0 STDIN ${rows}/cass-row.txt
  STDOUT_HAS "<wpt lat=\"31.625215\" lon=\"110.339931\"><name>P1</name>"
  ARGS convert --input-format cass)
wayfrel_command_test(row03_cass_bad_layout EXIT 1 STDIN ${rows}/one-comma.txt
  STDERR_HAS "CASS坐标文件每行应为" ARGS convert --input-format cass)
# A first line with digits is no heading.
foreach(kind unit fullwidth quoted degrees)
  wayfrel_command_test(row04_${kind}_first_line EXIT 1 STDIN ${rows}/${kind}-heading.txt
    STDERR_HAS "第1行第2列（X）不是数字" STDOUT "" ARGS convert)
endforeach()
# X where the plane datums are used.
wayfrel_command_test(row05_far_north EXIT 1 STDIN ${rows}/far-north.txt
  STDERR_HAS "不在100000～6700000米之间" ARGS convert)
# Packed angles.
foreach(lo 111.6 111.75)
  wayfrel_command_test(row06_lo_${lo} EXIT 1 STDIN ${sample}
    STDERR_HAS "Lo ${lo}：分须小于60（${lo} 表示 111°" ARGS convert --lo ${lo})
endforeach()
wayfrel_command_test(row06_lo_400 EXIT 1 STDIN ${sample} STDERR_HAS "Lo 400：须在0～180之间"
  ARGS convert --lo 400)
wayfrel_command_test(row06_lo_seconds EXIT 1 STDIN ${sample}
  STDERR_HAS "秒须小于60（111.0575 表示 111°05′75″）" ARGS convert --lo 111.0575)
wayfrel_command_test(row06_to_plane_lo EXIT 1 STDIN ${rows}/wgs84-list.txt
  STDERR_HAS "Lo 111.6：分须小于60" ARGS to-plane --lo 111.6)
wayfrel_command_test(row06_solve_lo EXIT 1 STDERR_HAS "wayfrel solve：--lo “111.6”：Lo 111.6：分须小于60"
  ARGS solve --lo 111.6)
wayfrel_command_test(row06_solve_points_lo EXIT 1 STDERR_HAS "分须小于60"
  ARGS solve --points ${rows}/points-example.txt --lo 111.6)
# Every calculator field in its range; a shift too long is called so.
wayfrel_command_test(row07_b_minutes EXIT 1 STDERR_HAS "wayfrel solve：--b-min “60”：" ARGS solve --b-min 60)
wayfrel_command_test(row07_b_degrees EXIT 1 STDERR_HAS "--b-deg “91”：B-° 91：须在0～90之间"
  ARGS solve --b-deg 91)
wayfrel_command_test(row07_l_degrees EXIT 1 STDERR_HAS "须在0～180之间" ARGS solve --l-deg 200)
wayfrel_command_test(row07_bad_zone EXIT 1 STDERR_HAS "--y “99437330”：Y 99437330：带号99"
  ARGS solve --y 99437330)
wayfrel_command_test(row07_height EXIT 1 STDERR_HAS "--h84 “1e300”：BL-H 1e300：高程须在-1000～10000米之间"
  ARGS solve --h84 1e300)
wayfrel_command_test(row07_x EXIT 1 STDERR_HAS "--x “1”：X 1：须在100000～6700000米之间"
  ARGS solve --x 1)
set(rest_of_example --x 3500532 --h 2600 --l-deg 110 --l-min 20 --l-sec 20.552 --h84 2580)
wayfrel_command_test(row07_zone_in_y EXIT 0 STDOUT "DX=78.268 DY=-94.685 DZ=-57.174"
  ARGS solve ${rest_of_example} --b-deg 31 --b-min 37 --b-sec 30.774 --y 37437330)
# B 31°37′ typed as the packed 31.37 read as decimal degrees: 26 km off.
wayfrel_command_test(row07_packed_as_decimal EXIT 0 STDERR_HAS "警告：求得的平移量长达"
  ARGS solve ${rest_of_example} --y 437330 --lo 111 --b-deg 31 --b-min 22 --b-sec 12)
# Blunders: a noisy good set flags nothing; a 20 m blunder is found with its statistic.
wayfrel_command_test(row08_noisy_good_points EXIT 0 STDOUT_LACKS "粗差点"
  STDOUT_HAS "粗差检验：先验平面中误差 0.020 m"
  ARGS solve --points ${rows}/points-six-noisy.txt --model 7)
# The same points hold a rotation: three parameters leave it over, and the
# test calls the worst-fitting point.
wayfrel_command_test(row08_model_error_shows EXIT 0 STDOUT_HAS "粗差点：G3："
  ARGS solve --points ${rows}/points-six-noisy.txt --model 3)
wayfrel_command_test(row08_blunder_statistic EXIT 0 STDOUT_HAS "粗差点：G4：标准化残差 w = "
  ARGS solve --points ${rows}/points-seven.txt --model 7)
wayfrel_command_test(row08_sigma EXIT 0 STDOUT_HAS "先验平面中误差 0.050 m"
  ARGS solve --points ${rows}/points-six-noisy.txt --sigma 0.05)
wayfrel_command_test(row08_bad_sigma EXIT 1 STDERR_HAS "--sigma “0”"
  ARGS solve --points ${rows}/points-six-noisy.txt --sigma 0)
# Standard input that is the output file: refused, the file unchanged.
wayfrel_command_test(row09_stdin_is_output EXIT 1 STDERR_HAS "就是标准输入"
  BEFORE "pts.txt=P,3500532,437330" STDIN @WORK@/pts.txt FILE pts.txt FILE_IS "P,3500532,437330"
  ARGS convert -o @WORK@/pts.txt)
wayfrel_command_test(row09_to_plane_stdin_is_output EXIT 1 STDERR_HAS "就是标准输入"
  BEFORE "pts.txt=P,31.6,110.3" STDIN @WORK@/pts.txt FILE pts.txt FILE_IS "P,31.6,110.3"
  ARGS to-plane -o @WORK@/pts.txt)
# A target the user may not write, a loop of links: refused, the file unchanged.
wayfrel_command_test(row10_read_only_target EXIT 1 STDERR_HAS "权限"
  BEFORE "f.gpx=old" READONLY f.gpx FILE f.gpx FILE_IS "old"
  ARGS convert -o @WORK@/f.gpx ${sample})
wayfrel_command_test(row10_link_loop EXIT 1 STDERR_HAS "无法写入"
  LINK_LOOP loop.gpx ARGS convert -o @WORK@/loop.gpx ${sample})
# Broken UTF-8, UTF-16 without its mark; GBK still reads, also a name whose
# bytes form a UTF-8 sequence.
wayfrel_command_test(row12_broken_utf8 EXIT 1 STDERR_HAS "第2行不是有效的UTF-8"
  ARGS convert ${rows}/broken-utf8.txt)
wayfrel_command_test(row12_utf16_without_bom EXIT 1 STDERR_HAS "文件像是没有BOM的UTF-16"
  ARGS convert ${rows}/utf16-no-bom.txt)
wayfrel_command_test(row12_gbk_lookalike EXIT 0 STDOUT_HAS "<name>一</name>"
  ARGS convert ${rows}/gbk-utf8-lookalike.txt)
# Only plain decimals in point lists.
foreach(kind hex octal)
  wayfrel_command_test(row14_${kind} EXIT 1 STDIN ${rows}/${kind}-number.txt
    STDERR_HAS "不是数字：“&" ARGS convert)
endforeach()
wayfrel_command_test(row14_d_exponent EXIT 1 STDIN ${rows}/d-exponent.txt
  STDERR_HAS "第3列（Y）不是数字：“437d3”" ARGS convert)
# Points in two zones: which meridian for which point.
wayfrel_command_test(row15_two_zones EXIT 0 STDIN ${rows}/two-zones.txt
  STDERR_HAS "中央子午线111°：A；中央子午线114°：B；请加 --zone-prefix" ARGS to-plane --zone-width 3)
# Messages name the option or line, the value and the cause.
# (the table passes no empty argument; "-o=" gives -o an empty value as -o "" does)
wayfrel_command_test(row16_empty_output_name EXIT 2 STDERR_HAS "“-o”之后的文件名为空"
  ARGS convert -o= ${sample})
wayfrel_command_test(row16_two_outputs EXIT 2 STDERR_HAS "选项“-o”只能给一次"
  ARGS convert -o a.gpx -o b.gpx ${sample})
wayfrel_command_test(row16_two_meridians EXIT 2 STDERR_HAS "选项“--lo”只能给一次，却给了2次（“111”、“112”）"
  ARGS convert --lo 111 --lo 112 ${sample})
wayfrel_command_test(row16_two_meridians_to_plane EXIT 2 STDERR_HAS "选项“--lo”只能给一次"
  ARGS to-plane --lo 111 --lo 112)
wayfrel_command_test(row16_unknown_format_usage EXIT 2 STDERR_HAS "用法见“wayfrel convert --help”"
  ARGS convert --format gpz ${sample})
wayfrel_command_test(row16_zone_quotes_line EXIT 1 STDIN ${rows}/bad-zone.txt
  STDERR_HAS "带号99不是3°带或6°带带号（13～23为6°带，24～45为3°带）：“G,3500532,99437330”"
  ARGS convert)
wayfrel_command_test(row16_blank_in_name EXIT 1 STDIN ${rows}/blank-in-name.txt
  STDERR_HAS "点名像是含有空格" ARGS convert)
wayfrel_command_test(row16_cgcs2000_zero_x EXIT 1 STDIN ${rows}/zero-x.txt
  STDERR_HAS "X值0米不在100000～6700000米之间" ARGS convert --system cgcs2000)
wayfrel_command_test(row16_dead_temporary_removed EXIT 0 LEFTOVER out.gpx FILE out.gpx
  FILE_HAS "<name>4+01</name>" ARGS convert -o @WORK@/out.gpx ${sample})
# A primed point keeps its name.
wayfrel_command_test(row17_primed_name EXIT 0 STDIN ${rows}/primed-name.txt
  STDOUT_HAS "<wpt lat=\"31.600000\" lon=\"110.300000\"><name>K1'</name>" ARGS convert --system wgs84)
wayfrel_command_test(row17_primed_name_kml EXIT 0 STDIN ${rows}/primed-name.txt
  STDOUT_HAS "<name>K1' TO K1\"</name>" ARGS convert --system wgs84 --format kml)

# No X server behind DISPLAY: one Chinese line naming it.
add_test(NAME row13_display_without_server
  COMMAND sh -c "out=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:99 \"$0\" 2>&1); \
test $? -eq 1 && printf '%s' \"$out\" | grep -q '无法连接显示器“:99”'" $<TARGET_FILE:wayfrel>)
