#!/usr/bin/env bash
# The Debian package made from a built tree: what it holds, what it depends on, that its desktop
# entry and metainfo validate, and that the game runs from the unpacked files alone. Nothing is
# installed on this machine: the package is only unpacked into a temporary folder.
# Usage: bash run.sh <build dir> <source dir>
set -u
BUILD=$(cd "${1:?usage: run.sh <build dir> <source dir>}" && pwd)
SRC=$(cd "${2:?usage: run.sh <build dir> <source dir>}" && pwd)

for tool in cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli rsvg-convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (scripts/setup adds it)"; exit 77; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILS=0
fail() { echo "FAIL: $*" >&2; FAILS=$((FAILS + 1)); }

app_id=$(sed -n 's/^EDGEFALL_APP_ID:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
[ -n "$app_id" ] && [ -n "$version" ] || { echo "FAIL: no application id or version in $BUILD/CMakeCache.txt"; exit 1; }

# cpack's own working folder goes to the temporary folder too, so the build tree is left as it was.
if ! cpack -G DEB -B "$WORK/out" --config "$BUILD/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1; then
    tail -20 "$WORK/cpack.log" >&2
    echo "FAIL: cpack did not make the package"
    exit 1
fi
deb="$WORK/out/edgefall_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: no $(basename "$deb") among: $(ls "$WORK/out")"; exit 1; }

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = edgefall ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Homepage)" ] || fail "no Homepage"
[ "$(field Description | wc -l)" -ge 2 ] || fail "the Description has no long text"
depends=$(field Depends)
names=$(echo "$depends" | sed 's/ ([^)]*)//g; s/, */\n/g')
# Found by dpkg-shlibdeps from the linked libraries, and the font added by hand.
for dep in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libgmp10 libfontconfig1 \
    libstdc++6 libc6 fonts-nanum; do
    echo "$names" | grep -qxF "$dep" || fail "Depends lacks $dep: $depends"
done
# Versions show that the library names came from dpkg-shlibdeps rather than from a list by hand.
echo "$depends" | grep -Eq '(^|, )libsdl2-2\.0-0 \(>= [^)]+\)' || fail "libsdl2 carries no version: did shlibdeps run? $depends"

# Contents: every file the game reads at run time, and nothing of the sources or the tests.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' | grep -v '/$' | sort >"$WORK/files"
share=/usr/share/edgefall
( cd "$SRC" && find content -type f \( -name '*.json' -o -name '*.txt' \) &&
  find assets -type f \( -name '*.svg' -o -name '*.png' -o -name '*.wav' -o -name '*.ogg' \) ) |
    sed "s|^|$share/|" | sort >"$WORK/wanted"
missing=$(comm -23 "$WORK/wanted" "$WORK/files")
[ -z "$missing" ] || fail "the package lacks game files: $(echo "$missing" | head -5 | tr '\n' ' ')"
for f in /usr/bin/edgefall $share/content/Localization/localization_en.json \
    $share/content/Localization/localization_kr.json $share/assets/sound/hit_1.wav \
    $share/assets/sound/normal_stage.ogg $share/assets/sword/grade_00.svg \
    /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$app_id.svg /usr/share/man/man6/edgefall.6.gz \
    /usr/share/doc/edgefall/README.md /usr/share/doc/edgefall/copyright /usr/share/doc/edgefall/changelog.gz; do
    grep -qxF "$f" "$WORK/files" || fail "the package lacks $f"
done
for size in 16 32 48 64 128 256; do
    grep -qxF "/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" "$WORK/files" || fail "no ${size}x${size} icon"
done
[ "$(grep -c "^$share/content/tables/.*\.json$" "$WORK/files")" -ge 1 ] || fail "no content tables"
stray=$(grep -E '\.(cpp|h|hpp|py|sh|cmake|md)$|/tests?/|CMakeLists|/src/' "$WORK/files" | grep -v '^/usr/share/doc/' | grep -v "^$share/docs/")
[ -z "$stray" ] || fail "sources or tests in the package: $(echo "$stray" | head -5 | tr '\n' ' ')"
outside=$(grep -v '^/usr/' "$WORK/files")
[ -z "$outside" ] || fail "files outside /usr: $(echo "$outside" | head -3 | tr '\n' ' ')"

# Unpacked, not installed; then moved, so nothing can lean on where it was unpacked.
dpkg-deb -x "$deb" "$WORK/unpacked" || { echo "FAIL: dpkg-deb -x"; exit 1; }
mkdir -p "$WORK/moved" && mv "$WORK/unpacked" "$WORK/moved/root"
ROOT=$WORK/moved/root

desktop=$ROOT/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" >"$WORK/dfv.log" 2>&1 || fail "desktop-file-validate: $(cat "$WORK/dfv.log")"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's Icon is not $app_id"
exec_bin=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$ROOT/usr/bin/$exec_bin" ] || fail "the desktop entry runs '$exec_bin', which the package does not have"
appstreamcli validate --no-net --explain "$ROOT/usr/share/metainfo/$app_id.metainfo.xml" >"$WORK/as.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$WORK/as.log")"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$ROOT/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo has no release $version"
if command -v man >/dev/null 2>&1; then
    warn=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$ROOT/usr/share/man/man6/edgefall.6.gz" 2>&1 >/dev/null)
    [ -z "$warn" ] || fail "the man page has warnings: $warn"
fi
# The man page keeps up with the options the game takes.
man_text=$(gzip -dc "$ROOT/usr/share/man/man6/edgefall.6.gz" | sed 's/\\-/-/g')
for opt in $("$ROOT/usr/bin/edgefall" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    echo "$man_text" | grep -qF -- "$opt" || fail "the man page does not describe $opt"
done

# The unpacked game plays on its own files: the content root comes from its own location.
unset EDGEFALL_CONTENT EDGEFALL_ASSETS
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$ROOT/usr/bin/edgefall" --headless --seconds 5 --report --data-dir "$WORK/data" >"$WORK/report.json" 2>"$WORK/run.err"
rc=$?
[ $rc = 0 ] || fail "the unpacked game exited $rc: $(tail -3 "$WORK/run.err")"
grep -q '"gameSeconds"' "$WORK/report.json" || fail "no report: $(head -c 300 "$WORK/report.json")"
[ -s "$WORK/data/data.bin" ] || fail "the unpacked game saved nothing"
# ... and only on them: with one of its tables gone it stops and names the file in the unpacked
# tree, where a fallback to the source tree would have played on.
table=$(cd "$ROOT$share/content/tables" && ls *.json | head -1)
rm "$ROOT$share/content/tables/$table"
"$ROOT/usr/bin/edgefall" --headless --seconds 1 --data-dir "$WORK/data2" >"$WORK/gone.out" 2>&1
rc=$?
[ $rc != 0 ] || fail "the unpacked game played without its $table: it read another content folder"
grep -qE "$ROOT/usr/(bin/\.\./)?share/edgefall/content/tables/$table" "$WORK/gone.out" ||
    fail "the missing $table is not named in the unpacked tree: $(tail -3 "$WORK/gone.out")"

[ $FAILS = 0 ] || { echo "$FAILS package check(s) failed"; exit 1; }
echo "package checks passed: $(basename "$deb"), Depends: $depends"
