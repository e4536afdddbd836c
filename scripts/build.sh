#!/usr/bin/env bash
# Builds the native tests (build/native) and the Windows exe with its distribution folder (build/win).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

what=${1:-all}
if [ "$what" = all ] || [ "$what" = native ]; then
    cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$root/build/native" -j"$jobs"
fi
if [ "$what" = all ] || [ "$what" = win ]; then
    # clang, lld and LTO over the MinGW-w64 sysroot; WIN_TOOLCHAIN=cmake/mingw-w64-x86_64.cmake builds
    # with MinGW-w64's GCC instead.
    toolchain=$(realpath "${WIN_TOOLCHAIN:-$root/cmake/clang-mingw-w64-x86_64.cmake}")
    # CMake keeps the compiler a build folder was first configured with and ignores another toolchain
    # file given later: a folder not made by this script with this toolchain starts afresh.
    stamp=$root/build/win/toolchain.used
    if [ "$(cat "$stamp" 2>/dev/null)" != "$toolchain" ]; then
        rm -rf "$root/build/win/CMakeCache.txt" "$root/build/win/CMakeFiles"
    fi
    cmake -S "$root" -B "$root/build/win" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
    echo "$toolchain" >"$stamp"
    cmake --build "$root/build/win" -j"$jobs"
fi
