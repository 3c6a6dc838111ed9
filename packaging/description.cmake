# What Wayfrel is, in English and Chinese: the one source of the Debian
# package's description, the desktop entry's comment and keywords and the
# AppStream text (configure_file fills the .in templates from these).
set(WAYFREL_SUMMARY
    "survey coordinates (Beijing-1954, Xi'an-1980, CGCS2000) to GPS and GIS formats and back")
set(WAYFREL_SUMMARY_ZH "北京54、西安80、CGCS2000坐标与GPS、GIS格式的互相转换")
set(WAYFREL_COMMENT
    "Convert Beijing-1954, Xi'an-1980 and CGCS2000 Gauss-Krüger coordinates to GPX, KML, Shapefile, DXF or Excel and back, and solve datum shifts")
set(WAYFREL_COMMENT_ZH
    "北京54、西安80、CGCS2000高斯-克吕格坐标与GPX、KML、Shapefile、DXF、Excel的互相转换，并求解转换参数")
set(WAYFREL_KEYWORDS
    "GPX;GPS;KML;Shapefile;DXF;GeoPackage;Excel;Gauss-Krüger;Beijing-1954;Xi'an-1980;CGCS2000;WGS-84;survey;coordinates;datum;")
set(WAYFREL_KEYWORDS_ZH
    "GPX;GPS;高斯-克吕格;北京54;西安80;CGCS2000;坐标转换;测量;三参数;七参数;公共点;")
set(WAYFREL_PARAGRAPHS
    "Wayfrel turns lists of surveyed points in Gauss-Krüger plane coordinates on the Beijing-1954, Xi'an-1980 or CGCS2000 datum, or in WGS-84 latitude and longitude, into a GPX 1.1 file that a handheld GPS receiver's desktop software loads, and into KML, CSV, Shapefile, DXF, Excel, GeoPackage, GeoJSON and KMZ with the coordinate system attached."
    "The way back reads GPX files, WGS-84 lists and spreadsheets into plane coordinates on any central meridian or 3°/6° zone."
    "The three- or seven-parameter datum shift is solved from one or several common points known in both systems, with blunders found and named. The same work runs without a window as `wayfrel convert`, `wayfrel to-plane` and `wayfrel solve`.")
set(WAYFREL_PARAGRAPHS_ZH
    "Wayfrel 把北京54、西安80、CGCS2000高斯-克吕格平面坐标（或WGS-84经纬度）的测量点列表转换成手持GPS接收机桌面软件可读取的 GPX 1.1 文件，也可导出带坐标系的 KML、CSV、Shapefile、DXF、Excel、GeoPackage、GeoJSON 和 KMZ。"
    "反算：把GPX文件、WGS-84点列表和电子表格换回任意中央子午线或3°/6°带的平面坐标。"
    "根据一个或多个公共点求解三参数或七参数，并找出粗差点。不开窗口时，可用 `wayfrel convert`、`wayfrel to-plane` 和 `wayfrel solve` 命令完成同样的工作。")
