#!/usr/bin/env bash
# The Debian package as a user gets it: made with CPack from a finished build, unpacked with
# dpkg-deb into a scratch folder (nothing is installed on this machine) and checked file by file,
# then run from there and judged by lintian.
#   package-check.sh <build folder> <version>
set -euo pipefail
# The app is started on a display: a virtual one when there is none (scripts/test.sh gives one).
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1400x900x24" bash "$0" "$@"
fi
build="$1"
version="$2"
name=prophet12-ostrel
arch="$(dpkg --print-architecture)"
scratch="$(mktemp -d)"
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The app writes its settings files: into a home of this test's own.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
mkdir -p "$XDG_CONFIG_HOME"

echo "== cpack"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb="$scratch/cpack/${name}_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$scratch/cpack"; fail "no package named ${name}_${version}_${arch}.deb"; }
ls -l "$deb"

echo "== control"
[ "$(dpkg-deb -f "$deb" Package)" = "$name" ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
# What dpkg-shlibdeps found in the binaries (with versions), and what JUCE opens at run time.
for library in 'libc6 (>= ' 'libasound2 (>= ' 'libfreetype6 (>= ' libx11-6 libxext6 libxcursor1 libxinerama1 libxrandr2; do
    grep -qF "$library" <<<"$depends" || fail "Depends lacks $library"
done
# No maintainer scripts: installing or removing the package runs nothing that could touch a home.
dpkg-deb -e "$deb" "$scratch/control"
[ "$(ls "$scratch/control" | tr '\n' ' ')" = "control md5sums " ] ||
    fail "control files other than control and md5sums: $(ls "$scratch/control")"

echo "== files"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
case "$(uname -m)" in
    x86_64) vst3_arch=x86_64-linux ;;
    aarch64) vst3_arch=aarch64-linux ;;
    *) vst3_arch="$(uname -m)-linux" ;;
esac
LC_ALL=C sort >"$scratch/expected" <<EOF
usr/bin/$name
usr/bin/ostrel-lib
usr/lib/lv2/Prophet 12 Ostrel.lv2/dsp.ttl
usr/lib/lv2/Prophet 12 Ostrel.lv2/libProphet 12 Ostrel.so
usr/lib/lv2/Prophet 12 Ostrel.lv2/manifest.ttl
usr/lib/lv2/Prophet 12 Ostrel.lv2/ui.ttl
usr/lib/vst3/Prophet 12 Ostrel.vst3/Contents/$vst3_arch/Prophet 12 Ostrel.so
usr/share/applications/$name.desktop
usr/share/doc/$name/changelog.gz
usr/share/doc/$name/copyright
usr/share/icons/hicolor/128x128/apps/$name.png
usr/share/icons/hicolor/256x256/apps/$name.png
usr/share/icons/hicolor/48x48/apps/$name.png
usr/share/icons/hicolor/scalable/apps/$name.svg
usr/share/man/man1/$name.1.gz
usr/share/man/man1/ostrel-lib.1.gz
EOF
(cd "$root" && find . -not -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/actual"
diff -u "$scratch/expected" "$scratch/actual" || fail "the package's files differ from the list above"

# Stripped, but what the hosts look up must stay exported. (grep reads to the end: with pipefail,
# grep -q would fail the pipe when nm is cut off.)
nm -D --defined-only "$root/usr/lib/vst3/Prophet 12 Ostrel.vst3/Contents/$vst3_arch/Prophet 12 Ostrel.so" |
    grep -w GetPluginFactory >/dev/null || fail "the VST3 plug-in does not export GetPluginFactory"
nm -D --defined-only "$root/usr/lib/lv2/Prophet 12 Ostrel.lv2/libProphet 12 Ostrel.so" |
    grep -w lv2_descriptor >/dev/null || fail "the LV2 plug-in does not export lv2_descriptor"

echo "== desktop entry and icons"
desktop="$root/usr/share/applications/$name.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = "Prophet 12 Ostrel" ] || fail "the menu entry is not named Prophet 12 Ostrel"
for category in Audio Music Midi; do
    grep -q ";$category;" <<<";$(entry Categories)" || fail "the menu entry is not in category $category"
done
command="$(entry Exec)"
[ -x "$root/usr/bin/$command" ] || fail "Exec=$command is not a program of the package"
[ "$(entry Icon)" = "$name" ] || fail "Icon=$(entry Icon) is not the package's icon"
for size in 48 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$name.png" | grep "PNG image data, $size x $size," >/dev/null ||
        fail "the ${size}x${size} icon is not a $size pixel PNG"
done

echo "== manual pages"
for page in ostrel-lib "$name"; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" \
        >"$scratch/$page.txt" 2>"$scratch/$page.warnings"
    [ ! -s "$scratch/$page.warnings" ] || { cat "$scratch/$page.warnings"; fail "man warns about $page.1"; }
    grep -q "Prophet 12 Ostrel $version" "$scratch/$page.txt" || fail "$page.1 does not show version $version"
done
grep -q -- "--version" "$scratch/ostrel-lib.txt" || fail "ostrel-lib.1 does not tell --version"

echo "== ostrel-lib from the package"
lib="$root/usr/bin/ostrel-lib"
[ "$("$lib" --version)" = "ostrel-lib $version" ] || fail "ostrel-lib --version does not print ostrel-lib $version"
"$lib" --help >"$scratch/help.txt" || fail "ostrel-lib --help failed"
grep -q -- "--version" "$scratch/help.txt" || fail "ostrel-lib --help does not tell --version"

echo "== the app from its menu entry's command"
"$root/usr/bin/$command" >"$scratch/app.log" 2>&1 &
app_pid=$!
window=""
for _ in $(seq 60); do
    kill -0 "$app_pid" 2>/dev/null || { cat "$scratch/app.log"; fail "the app ended before its window appeared"; }
    window="$(xdotool search --onlyvisible --pid "$app_pid" --name '^Prophet 12 Ostrel$' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { cat "$scratch/app.log"; fail "no window of the app within 30 s"; }
echo "window $window: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

echo "== lintian"
lintian --display-info "$deb" 2>&1 | grep -v "running with root privileges" | tee "$scratch/lintian.txt" || true
! grep -q "^E:" "$scratch/lintian.txt" || fail "lintian reports errors"
echo "ok"
