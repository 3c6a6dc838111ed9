#!/bin/sh
# Builds the Debian package from the build folder, unpacks it and finds every
# installed file: the program (and that it runs), the menu entry, the icons,
# the man page and the AppStream metadata (which names the menu entry); the
# dependencies come from dpkg-shlibdeps.
# usage: deb_test.sh CPACK_CONFIG VERSION ICON_SIZE...
set -eu
config="$1" version="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
deb="$(find "$work/out" -maxdepth 1 -name "wayfrel_${version}_*.deb")"
[ -n "$deb" ] || { echo "no wayfrel_${version}_*.deb made" >&2; cat "$work/cpack.log" >&2; exit 1; }
dpkg-deb -x "$deb" "$work/root"

failed=0
need() {
    [ -f "$work/root$1" ] || { echo "missing in the package: $1" >&2; failed=1; }
}
need /usr/bin/wayfrel
need /usr/share/applications/wayfrel.desktop
need /usr/share/metainfo/io.github.wayfrel.Wayfrel.metainfo.xml
need /usr/share/man/man1/wayfrel.1.gz
need /usr/share/doc/wayfrel/copyright
need /usr/share/icons/hicolor/scalable/apps/wayfrel.svg
for size in "$@"; do
    png="/usr/share/icons/hicolor/${size}x${size}/apps/wayfrel.png"
    need "$png"
    if [ -f "$work/root$png" ] && ! file "$work/root$png" | grep -q "PNG image data, $size x $size,"; then
        echo "$png is not a $size x $size PNG: $(file -b "$work/root$png")" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] || exit 1

# The metadata as installed: its launchable names the packed menu entry.
appstreamcli validate-tree --no-net "$work/root" >"$work/tree.log" 2>&1 \
    || { cat "$work/tree.log" >&2; exit 1; }

# The packed program is the stripped copy: it must still run.
out="$("$work/root/usr/bin/wayfrel" --version)"
[ "$out" = "wayfrel $version" ] || { echo "packed wayfrel --version: '$out'" >&2; exit 1; }
gzip -t "$work/root/usr/share/man/man1/wayfrel.1.gz"

depends="$(dpkg-deb -f "$deb" Depends)"
# Chinese dialogs on a fresh install: Qt's translations and a CJK font; GDAL
# through shlibdeps.
for library in libqt6widgets6 libc6 libgdal qt6-translations-l10n fonts-wqy-microhei; do
    echo "$depends" | grep -q "$library" \
        || { echo "Depends lacks $library: $depends" >&2; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Section)" = science ] || { echo "Section is not science" >&2; exit 1; }

# One source: the description, the menu entry and the AppStream text tell the
# same story (CGCS2000, the formats, the way back), and a double-click on a
# GPX file or a point list opens it.
description="$(dpkg-deb -f "$deb" Description)"
for word in CGCS2000 Shapefile "way back" 公共点; do
    case "$description" in *"$word"*) ;; *) echo "Description lacks $word" >&2; exit 1 ;; esac
done
desktop="$work/root/usr/share/applications/wayfrel.desktop"
grep -q '^MimeType=application/gpx+xml;text/plain;text/csv;$' "$desktop" \
    || { echo "no MimeType for GPX and point lists" >&2; exit 1; }
grep -q '^Exec=wayfrel %f$' "$desktop" || { echo "Exec takes no file" >&2; exit 1; }
grep -q 'CGCS2000' "$desktop" || { echo "desktop entry lacks CGCS2000" >&2; exit 1; }
grep -q 'CGCS2000' "$work/root/usr/share/metainfo/io.github.wayfrel.Wayfrel.metainfo.xml" \
    || { echo "AppStream text lacks CGCS2000" >&2; exit 1; }
