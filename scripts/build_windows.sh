#!/bin/sh
# Builds the Windows tree build/windows: Qt for Windows from the cache (built there first if missing, see
# build_qt_windows.sh), then the given targets of the project, cross-compiled with MinGW-w64, release, hardened,
# with warnings as errors. Usage: build_windows.sh [target ...] (default: all)
set -eu
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
tree=build/windows

qt=$(JOBS=$jobs scripts/build_qt_windows.sh)
# A tree configured against another Qt (other options, other version) starts over: its cached paths
# would keep pointing at the old one.
if [ -f "$tree/CMakeCache.txt" ] && ! grep -qx "CMAKE_PREFIX_PATH:[A-Z]*=$qt" "$tree/CMakeCache.txt"; then
    echo "build-windows: $tree was configured against another Qt; configuring it afresh"
    rm -rf "$tree"
fi
if [ ! -f "$tree/CMakeCache.txt" ]; then
    cmake -S . -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw_w64_x86_64.cmake" \
        -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release -DTAFELWEISER_WERROR=ON -DTAFELWEISER_HARDENING=ON
fi
# A tree configured before the hardening was a setting gets it too.
grep -qx 'TAFELWEISER_HARDENING:BOOL=ON' "$tree/CMakeCache.txt" || cmake -DTAFELWEISER_HARDENING=ON "$tree"
if [ $# -eq 0 ]; then
    set -- all
fi
for target in "$@"; do
    cmake --build "$tree" --parallel "$jobs" --target "$target"
done
