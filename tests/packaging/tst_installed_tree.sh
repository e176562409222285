#!/usr/bin/env bash
# The Debian package as built by CPack, unpacked into a fresh root: its control
# data, its files where the freedesktop conventions want them, and the program
# started from its menu entry's command under a real X server.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/common.sh"
source "$here/package_common.sh"
cpack=$1 build=$2 app_id=$3 web_host=$4 version=$5

# The application id is the maker's web host in reverse, then the program.
expected_id=$(echo "$web_host" | tr '.-' '\n_' | sed 's/^[0-9]/_&/' | tac | paste -sd. -).Tafelweiser
[ "$app_id" = "$expected_id" ] || fail "application id $app_id does not follow the web host $web_host ($expected_id)"

deb=$(build_package "$cpack" "$build")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tafelweiser ] || fail "package name is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version is $(field Version), the project's is $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture is $(field Architecture)"
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $depends," == *", $library ("* ]] || fail "Depends lacks a versioned $library: $depends"
done
# Qt's German texts are read at run time from Debian's translations of Qt.
[[ ", $depends," == *", qt6-translations-l10n,"* ]] || fail "Depends lacks qt6-translations-l10n: $depends"
[[ "$(field Maintainer)" == *"<"*@*">" ]] || fail "maintainer has no mail address: $(field Maintainer)"

# Every entry lies under /usr and belongs to root, with nothing of the build tree inside.
dpkg-deb -c "$deb" >"$scratch/contents"
awk '$2 != "root/root" || $6 !~ /^\.\/usr\// {print; bad = 1} END {exit bad}' "$scratch/contents" ||
    fail "entries outside /usr or not owned by root (see above)"
grep -q '/usr/local/' "$scratch/contents" && fail "the package installs into /usr/local"

root="$scratch/root"
mkdir "$root"
dpkg -x "$deb" "$root"
program="$root/usr/bin/tafelweiser"

# lintian accepts the package: every error and warning it reports fails the test, each named.
# Of its hints (-I), those on hardening count too: the package is built as Debian builds its own. Fortified
# functions are the exception, as the program calls none whose buffer size the compiler knows
# (tests/hardening/check_hardening.sh).
lintian -I --fail-on none --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
    fail "lintian did not run: $(cat "$scratch/lintian.log")"
if grep -E '^[EW]: |^I: [^ ]+: hardening-' "$scratch/lintian.log" |
        grep -v 'hardening-no-fortify-functions' >"$scratch/lintian.faults"; then
    fail "lintian reports $(wc -l <"$scratch/lintian.faults") errors, warnings or hardening hints:"$'\n'"$(cat "$scratch/lintian.faults")"
fi
# The changelog's newest entry is this version: a new version needs its entry.
doc="$root/usr/share/doc/tafelweiser"
changelog_version=$(dpkg-parsechangelog -l "$doc/changelog.gz" -S Version 2>&1) ||
    fail "the changelog does not parse: $changelog_version"
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's newest entry is $changelog_version, the package's version $version"
# The copyright file names the program's licence and every compiled-in data file's source and licence.
/usr/bin/python3 "$here/check_notices.py" "$doc/copyright" "$here/../.." "$build" || fail "see the notices above"
[ -x "$program" ] || fail "usr/bin/tafelweiser is missing"
if readelf -d "$program" | grep -Eq 'RPATH|RUNPATH'; then
    fail "the installed binary carries a library search path: $(readelf -d "$program" | grep -E 'RPATH|RUNPATH')"
fi
grep -aq "$build" "$program" && fail "the installed binary refers to the build tree $build"

# One id names the desktop entry, the metainfo, its launchable and the icon.
desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry at usr/share/applications/$app_id.desktop: $(ls "$root/usr/share/applications")"
[ -f "$metainfo" ] || fail "no metainfo at usr/share/metainfo/$app_id.metainfo.xml: $(ls "$root/usr/share/metainfo")"
validate_desktop_data "$desktop" "$metainfo"
out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree rejects the tree: $out"
[ "$(desktop_key "$desktop" Icon)" = "$app_id" ] || fail "Icon= is $(desktop_key "$desktop" Icon), not $app_id"
for key in 'GenericName[de]' 'Comment[de]' Comment; do
    [ -n "$(desktop_key "$desktop" "$key")" ] || fail "the desktop entry has no $key"
done
xml_value() { sed -n "s|.*<$1>\(.*\)</$1>.*|\1|p" "$metainfo" | head -n 1; }
[ "$(xml_value id)" = "$app_id" ] || fail "metainfo id is $(xml_value id)"
[ "$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")" = "$app_id.desktop" ] ||
    fail "metainfo launches something else than $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
grep -q "<image>https://$web_host/" "$metainfo" || fail "the screenshot is not under https://$web_host/"
for lang in '' ' xml:lang="de"'; do
    grep -q "<summary$lang>" "$metainfo" || fail "metainfo has no summary$lang"
    grep -q "<p$lang>" "$metainfo" || fail "metainfo has no description$lang"
done

# Each hicolor size holds a picture of exactly that size.
icons="$root/usr/share/icons/hicolor"
for size in 32 48 64 128 256; do
    icon="$icons/${size}x${size}/apps/$app_id.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon at ${icon#"$root/"}"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] ||
        fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
done
# The scalable icon: an SVG document with a square canvas that renders, at the
# largest size the theme installs, to that size and not to a blank square.
svg="$icons/scalable/apps/$app_id.svg"
[ -f "$svg" ] || fail "no scalable SVG icon at ${svg#"$root/"}"
canvas=$(sed -n 's/.*<svg[^>]* viewBox="0 0 \([0-9.]*\) \([0-9.]*\)".*/\1 \2/p' "$svg" | head -n 1)
read -r canvas_width canvas_height <<<"$canvas"
[ -n "$canvas" ] && [ "$canvas_width" = "$canvas_height" ] ||
    fail "the scalable icon has no square viewBox: $(head -c 200 "$svg")"
rsvg-convert -w 256 -h 256 -f png -o "$scratch/scalable.png" "$svg" 2>"$scratch/rsvg.log" ||
    fail "the scalable icon does not render: $(cat "$scratch/rsvg.log")"
[ "$(identify -format '%wx%h' "$scratch/scalable.png")" = 256x256 ] ||
    fail "the scalable icon renders at $(identify -format '%wx%h' "$scratch/scalable.png"), not 256x256"
[ "$(colours_in "$scratch/scalable.png" 256x256+0+0)" -gt 4 ] || fail "the scalable icon renders blank"

# The menu's command, found on the unpacked root's PATH, opens the main window
# with the class the entry names, and Alt+F4 ends it with 0.
exec_line=$(desktop_key "$desktop" Exec)
command=${exec_line%% *}
[ "$(PATH="$root/usr/bin" command -v "$command")" = "$program" ] || fail "Exec=$exec_line does not run the installed binary"
start_display
# shellcheck disable=SC2086 # the command line splits into words, as the menu splits it
start_program env PATH="$root/usr/bin:$PATH" $exec_line
wm_class=$(desktop_key "$desktop" StartupWMClass)
xprop -id "$window" WM_CLASS | grep -q ", \"$wm_class\"\$" ||
    fail "window class $(xprop -id "$window" WM_CLASS) does not match StartupWMClass=$wm_class"
close_and_check_exit "$app" "$window"
echo "PASSED: $(basename "$deb") depends on $depends; lintian reports nothing; its tree validates; the menu command showed the window and ended with 0"
