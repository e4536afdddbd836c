#!/bin/bash
# Builds the end-to-end test driver (vdriver.exe, vhook.dll) and the harness's own fixture program
# (fixture.exe) with the MinGW-w64 cross compiler, without CMake.
#   bash tests/e2e/build-driver.sh <outdir>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:?usage: build-driver.sh <outdir>}
cxx=${MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
mkdir -p "$out"
flags=(-std=c++20 -O2 -Wall -Wextra -municode -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX
       -finput-charset=UTF-8 -fexec-charset=UTF-8 -static -s)
d=$here/driver
"$cxx" "${flags[@]}" -o "$out/vdriver.exe" "$d/vdriver.cpp" "$d/finder.cpp" "$d/hookclient.cpp" "$d/util.cpp" \
    -luser32 -lgdi32
"$cxx" "${flags[@]}" -shared -o "$out/vhook.dll" "$d/vhook.cpp" -luser32 -lgdi32 -lcomctl32
"$cxx" "${flags[@]}" -mwindows -o "$out/fixture.exe" "$here/fixture/fixture.cpp" -luser32 -lgdi32 -lshell32
echo "built $out/vdriver.exe $out/vhook.dll $out/fixture.exe"
