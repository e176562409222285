#!/bin/sh
# Builds Qt for 64-bit Windows (MinGW-w64) from Debian's source of the Qt version installed here, once, into a
# cache folder outside the source tree, and prints that folder. A second call finds the folder and returns at
# once.
#
# The folder's name carries the Qt version and a hash of everything that changes the result (Debian's source
# version, the configure line, the compiler, the toolchain file and the recipe below), so a changed line builds
# a new Qt beside the old one instead of reusing a wrong one. It is filled atomically: built and installed
# under a temporary name and renamed when complete, so an interrupted build is never taken for a finished one.
#
# Only qtbase is built, release and shared, with the modules the program and its tests link (Core, Gui,
# Widgets, Test) and the windows and offscreen platform plug-ins. The host tools (moc, rcc, uic) are the
# installed Linux Qt's, which is of the same version.
#
# Environment: TAFELWEISER_CACHE_DIR (default: $XDG_CACHE_HOME/tafelweiser or ~/.cache/tafelweiser),
# JOBS (parallel compile jobs, default: the number of cores). Progress goes to stderr, the folder to stdout.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
toolchain="$here/cmake/mingw_w64_x86_64.cmake"
jobs=${JOBS:-$(nproc)}
cache_root=${TAFELWEISER_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tafelweiser}

say() { echo "build_qt_windows: $*" >&2; }

# The same Qt as the Linux one the host tools come from: its Debian source version, e.g. 6.4.2+dfsg-10.
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) || {
    say "qt6-base-dev is not installed (scripts/install_deps.sh windows installs it)"
    exit 1
}
qt_version=${debian_version%%+*}
qt_version=${qt_version%%-*}

# Why each switch:
# - win32-g++ with the MinGW toolchain file; the Linux Qt in /usr provides the host tools.
# - Only what the program and its tests use; everything else costs build time and DLLs in the zip. Print
#   support stays: the search window prints its results and the bingo cards.
# - Bundled third-party libraries (zlib, PCRE2, libpng, FreeType, HarfBuzz) so that nothing from the Linux
#   machine can be found and linked; FreeType is what the offscreen plug-in draws text with.
# - No Direct2D plug-in. Turning it off also needs directwrite3 off: otherwise qwindows.dll references
#   QWindowsDirectWriteFontDatabase, which is only compiled with Direct2D, and fails to link. And DirectWrite
#   itself off: Qt's DirectWrite font engine is only compiled with Direct2D, and the print engine, which
#   refers to it, would not link; fonts come from GDI, as on Windows 7.
configure_options="-xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- -qt-host-path /usr
-release -shared -opensource -confirm-license -nomake examples -nomake tests -nomake benchmarks
-no-opengl -no-dbus -no-icu -no-glib -no-pkg-config -no-feature-vulkan
-no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent
-no-feature-direct2d -no-feature-directwrite -no-feature-directwrite3 -no-feature-zstd -no-feature-androiddeployqt
-qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-doubleconversion"
host_cmake_option="-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake"
cmake_options="-DCMAKE_TOOLCHAIN_FILE=$toolchain $host_cmake_option"

# Raise when the steps below change in a way the options do not show (patches, shims).
recipe=2
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
# The toolchain file counts by its content, not by where this checkout lies.
key=$(printf '%s\n' "$recipe" "$debian_version" "$configure_options" "$host_cmake_option" "$compiler" \
    | cat - "$toolchain" | sha256sum | cut -c1-12)
dest="$cache_root/qt-$qt_version-win64-$key"

if [ -f "$dest/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "$dest"
    exit 0
fi

# The build happens in a folder of its own beside the cache entry. If it is interrupted, the next call goes
# on from where it stopped (the source and configure steps each leave a mark when complete).
mkdir -p "$cache_root"
work="$cache_root/.qt-$qt_version-win64-$key.partial"
src="$work/src/qtbase"

if [ ! -f "$work/source-ready" ]; then
    rm -rf "$work"
    # Debian's source package, with Debian's patches applied (among them security fixes to text layout and
    # to modules not built here). apt gets a private source list and private state for this one call, so
    # the machine's apt configuration and package lists stay as they are.
    say "fetching Debian's qt6-base $debian_version source"
    mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
    cat >"$work/apt/sources.list.d/deb-src.sources" <<EOF
Types: deb-src
URIs: ${TAFELWEISER_DEBIAN_MIRROR:-http://deb.debian.org/debian}
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    cat >"$work/apt/sources.list.d/deb-src-security.sources" <<EOF
Types: deb-src
URIs: ${TAFELWEISER_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt_private() {
        # As root, apt would drop to the _apt user, which cannot write into the private folders.
        sandbox_user=$(id -un)
        apt-get -q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt/sources.list.d" \
            -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" \
            -o "APT::Sandbox::User=$sandbox_user" "$@"
    }
    apt_private update >&2
    (cd "$work/src" && apt_private source --download-only "qt6-base=$debian_version") >&2
    (cd "$work/src" && dpkg-source --no-check -x ./*.dsc qtbase) >&2
    rm -rf "$work/apt" "$work"/src/*.tar.* "$work"/src/*.dsc

    # Debian's repacked source leaves out src/3rdparty/wintab, the Wacom tablet headers the windows plug-in
    # compiles against. Wine's copies of the same interface (libwine-dev) stand in for them, behind a header
    # that supplies the two macros they take from Wine's own windef.h, and API, which the Wacom header
    # defines and the plug-in uses.
    shim="$src/src/3rdparty/wintab"
    mkdir -p "$shim/wine"
    cp /usr/include/wine/wine/windows/wintab.h /usr/include/wine/wine/windows/pktdef.h "$shim/wine/"
    cat >"$shim/wintab.h" <<'EOF'
#ifndef TAFELWEISER_WINTAB_SHIM_H
#define TAFELWEISER_WINTAB_SHIM_H
#include <windows.h>
#ifndef API
#define API WINAPI
#endif
#ifndef WINELIB_NAME_AW
#ifdef UNICODE
#define WINELIB_NAME_AW(name) name##W
#else
#define WINELIB_NAME_AW(name) name##A
#endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#include "wine/wintab.h"
#endif
EOF
    echo '#include "wine/pktdef.h"' >"$shim/pktdef.h"
    touch "$work/source-ready"
fi

start=$(date +%s)
if [ ! -f "$work/configured" ]; then
    say "configuring Qt $qt_version for Windows"
    rm -rf "$work/build"
    mkdir -p "$work/build"
    # shellcheck disable=SC2086 # the option lists are meant to split into words
    (cd "$work/build" && "$src/configure" -prefix "$dest" $configure_options -- $cmake_options) >&2
    touch "$work/configured"
fi
configured=$(date +%s)
say "configured in $((configured - start)) s; building with $jobs jobs"
nice -n 10 cmake --build "$work/build" --parallel "$jobs" >&2
built=$(date +%s)
say "built in $((built - configured)) s"

# Installed under the temporary name, then renamed: the install is relocatable.
rm -rf "$work/install"
cmake --install "$work/build" --prefix "$work/install" >/dev/null
# What the build was made from and how, beside it.
printf 'Debian source: qt6-base %s\nconfigure %s -- %s\ncompiler: %s\nconfigure: %s s, build: %s s\n' \
    "$debian_version" "$(echo "$configure_options" | tr '\n' ' ')" "$cmake_options" "$compiler" \
    "$((configured - start))" "$((built - configured))" >"$work/install/tafelweiser-build-info.txt"
mv "$work/install" "$dest"
rm -rf "$work"
say "installed into $dest ($(du -sh "$dest" | cut -f1))"
echo "$dest"
