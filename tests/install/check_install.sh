#!/usr/bin/env bash
# Installs the build into a scratch folder and checks the installed tree and
# the Debian package made from it. Exits 77 (skipped) when a tool it needs is
# missing.
#
# usage: check_install.sh BUILD_DIR SOURCE_DIR CMAKE CPACK LIBDIR VERSION
set -euo pipefail
build=$1 source=$2 cmake=$3 cpack=$4 libdir=$5 version=$6
app=org.yalvik.BaziQuery

for tool in desktop-file-validate appstreamcli update-mime-database dpkg-deb dpkg-shlibdeps readelf \
  rsvg-convert file; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every file of the installed tree, relative to the prefix.
expected_layout() {
  printf '%s\n' bin/bazi-db bin/bazi-query bin/bazi-query-cli "$libdir/libtarnel.so" \
    "share/applications/$app.desktop" "share/metainfo/$app.metainfo.xml" \
    "share/mime/packages/$app.xml" \
    "share/icons/hicolor/scalable/apps/$app.svg" \
    share/bazi-query/sample-conditions.json \
    share/bazi-query/places/places-china.csv share/bazi-query/places/NOTICE-places-china.txt \
    share/bazi-query/记录/示例记录一.edb share/bazi-query/记录/示例记录二.edb \
    share/man/man1/bazi-query.1.gz share/man/man1/bazi-query-cli.1.gz share/man/man1/bazi-db.1.gz
  for size in 16 24 32 48 64 128 256; do
    echo "share/icons/hicolor/${size}x${size}/apps/$app.png"
  done
  for page in "$source"/ui/pages/*; do echo "share/bazi-query/pages/${page##*/}"; done
}

same_layout() {  # what, listing file
  if ! diff -u <(expected_layout | LC_ALL=C sort) <(LC_ALL=C sort "$2") >"$scratch/diff"; then
    cat "$scratch/diff" >&2
    fail "$1 differs from the expected layout (- expected, + found)"
  fi
}

# The installed tree, under a DESTDIR, as a user's `cmake --install` makes it.
root=$scratch/root
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null
(cd "$root/usr" && find . ! -type d | sed 's|^\./||') >"$scratch/installed"
same_layout "the installed tree" "$scratch/installed"
usr=$root/usr
data=$usr/share/bazi-query

# The installed programs run from their folder alone, without a display.
run() { env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY "$@"; }
status=0
run "$usr/bin/bazi-query-cli" --conditions "$data/sample-conditions.json" \
  "$data/记录/示例记录一.edb" >"$scratch/matches" 2>"$scratch/count" || status=$?
[ "$status" -le 1 ] || { cat "$scratch/count" >&2; fail "installed bazi-query-cli exited $status"; }
grep -q '条件数：' "$scratch/count" || fail "installed bazi-query-cli printed no count"
for sample in 示例记录一 示例记录二; do
  run "$usr/bin/bazi-db" info "$data/记录/$sample.edb" >"$scratch/info"
  grep -Eq ": [1-9][0-9]* records?$" "$scratch/info" || fail "bazi-db info: $(cat "$scratch/info")"
done
# The installed bazi-db finds the shipped places and the system's time zones.
run "$usr/bin/bazi-db" cast --place 香港 "1970-07-01 12:30" >"$scratch/cast" ||
  fail "installed bazi-db cast --place: $(cat "$scratch/cast")"
grep -q 'Asia/Hong_Kong standard time' "$scratch/cast" || fail "bazi-db cast --place: $(cat "$scratch/cast")"
for program in bazi-db bazi-query-cli; do
  if readelf -d "$usr/bin/$program" | grep -Eq 'libQt6(Widgets|Gui)'; then
    fail "$program links the window toolkit"
  fi
done

# It is the installed calculator that the installed program found: without it
# the query stops naming the library (unless the system has a copy of its own).
if [ ! -e "/usr/$libdir/libtarnel.so" ]; then
  mv "$usr/$libdir/libtarnel.so" "$scratch/libtarnel.so"
  status=0
  run "$usr/bin/bazi-query-cli" --conditions "$data/sample-conditions.json" \
    "$data/记录/示例记录一.edb" >/dev/null 2>"$scratch/stop" || status=$?
  if [ "$status" -ne 2 ] || ! grep -q libtarnel.so "$scratch/stop"; then
    fail "without the installed library bazi-query-cli exited $status"
  fi
  mv "$scratch/libtarnel.so" "$usr/$libdir/libtarnel.so"
fi

desktop-file-validate "$usr/share/applications/$app.desktop" || fail "desktop entry"
grep -qx 'Exec=bazi-query %F' "$usr/share/applications/$app.desktop" ||
  fail "the entry runs no bazi-query with the files opened"
grep -qx 'MimeType=application/x-bazi-edb;' "$usr/share/applications/$app.desktop" ||
  fail "the entry declares no chart database type"
grep -qx "Icon=$app" "$usr/share/applications/$app.desktop" || fail "the entry names another icon"
for size in 16 256; do
  grep -q "PNG image data, $size x $size" <<<"$(file "$usr/share/icons/hicolor/${size}x${size}/apps/$app.png")" ||
    fail "the ${size}x${size} icon is no PNG of that size"
done
for page in "$usr"/share/man/man1/*.1.gz; do gzip -t "$page" || fail "$page is not gzip"; done
appstreamcli validate --no-net "$usr/share/metainfo/$app.metainfo.xml" >"$scratch/appstream" ||
  { cat "$scratch/appstream" >&2; fail "AppStream metadata"; }
# The type of *.edb: a MIME database built from the installed entry alone
# parses it without a word on standard error (where update-mime-database
# names a fault, still exiting 0) and maps *.edb to it, an SQLite database.
mkdir -p "$scratch/mime/packages"
cp "$usr/share/mime/packages/$app.xml" "$scratch/mime/packages/"
XDG_DATA_DIRS=$scratch XDG_DATA_HOME=$scratch update-mime-database "$scratch/mime" \
  >/dev/null 2>"$scratch/mime.log" || { cat "$scratch/mime.log" >&2; fail "shared-mime-info entry"; }
[ ! -s "$scratch/mime.log" ] || { cat "$scratch/mime.log" >&2; fail "shared-mime-info entry"; }
grep -qx 'application/x-bazi-edb:\*\.edb' <(cut -d: -f2- "$scratch/mime/globs2") ||
  fail "the type application/x-bazi-edb does not claim *.edb"
grep -qx 'application/x-bazi-edb application/vnd.sqlite3' "$scratch/mime/subclasses" ||
  fail "application/x-bazi-edb is not an SQLite database"

# The Debian package of the same build.
(cd "$scratch" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" \
  >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$scratch"/package/bazi-query_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no bazi-query_${version}_*.deb"
deb=${debs[0]}
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' >"$scratch/packaged"
same_layout "the package" "$scratch/packaged"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = bazi-query ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
for library in libc6 libqt6widgets6 libsqlite3-0 libdate-tz3 tzdata; do
  grep -q "$library" <<<"$(field Depends)" || fail "Depends lacks $library: $(field Depends)"
done
# Read whole first: with pipefail, grep -q leaving early fails the pipe.
description=$(field Description)
grep -q 'four-pillar' <<<"$description" || fail "no English description"
grep -q '八字' <<<"$description" || fail "no Chinese description"
echo "installed tree and package as expected: $(basename "$deb")"
