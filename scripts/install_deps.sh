#!/bin/sh
# Installs the Debian 12 packages that a task needs:
#   build     building the program (and running it on a desktop)
#   headless  running it on a virtual X server, with a screenshot (make run without a display)
#   test      building and running every test and benchmark
#   windows   building the Windows program (MinGW-w64, Debian's Qt source) and checking it under Wine
# Only missing packages are installed, so a second call costs a dpkg query.
set -eu

# qt6-translations-l10n: Qt's own texts (edit menus, key names) in German, which the program loads at run time.
build_packages="cmake g++ make qt6-base-dev qt6-translations-l10n"
headless_packages="xvfb x11-utils imagemagick"
# MinGW-w64, Debian's Qt source (apt-get source, dpkg-source), NSIS for the installer and Wine with a real
# window to test in. The Windows folder carries Debian's German Qt texts (qt6-translations-l10n, in the build
# packages).
windows_packages="g++-mingw-w64-x86-64-posix dpkg-dev xz-utils ninja-build nsis libwine-dev wine wine64 fonts-wine
    fonts-dejavu-core xvfb openbox xdotool x11-utils imagemagick xclip"
# devscripts: hardening-check, which reads the hardening flags back from the built program.
# poppler-utils: pdftotext and pdftoppm read the printed result lists and bingo cards back.
test_packages="libbenchmark-dev devscripts libxcb1-dev xvfb openbox xdotool x11-utils imagemagick librsvg2-bin xclip
    python3-xlib strace clang clang-format libclang-rt-14-dev desktop-file-utils appstream dpkg-dev fakeroot file
    python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus lintian python3-debian poppler-utils"

case "${1:-build}" in
    build) wanted="$build_packages" ;;
    headless) wanted="$headless_packages" ;;
    test) wanted="$build_packages $test_packages" ;;
    windows) wanted="$build_packages $windows_packages" ;;
    *) echo "usage: $0 [build|headless|test|windows]" >&2; exit 2 ;;
esac

missing=""
for package in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "These packages are missing and installing them needs root (or sudo):$missing" >&2
    exit 1
fi

echo "Installing:$missing"
# Waits for another package manager (an automatic update on a new machine) instead of failing.
lock_wait="-o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086 # the lists are meant to split into words
$as_root apt-get $lock_wait update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $as_root apt-get $lock_wait install -y -qq --no-install-recommends $missing
