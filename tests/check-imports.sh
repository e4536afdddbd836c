#!/usr/bin/env bash
# The exe must import Windows system DLLs only (everything else is linked in statically).
set -euo pipefail
exe=$1
allowed='^(kernel32|user32|gdi32|shell32|comctl32|ole32|oleaut32|windowscodecs|advapi32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+|api-ms-win-core-[a-z0-9-]+|comdlg32|uxtheme|shlwapi|ws2_32|bcrypt|uuid)\.dll$'
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}' | sort -u)
[ -n "$dlls" ] || { echo "no imports read from $exe"; exit 1; }
bad=0
for d in $dlls; do
    if [[ "$d" =~ $allowed ]]; then echo "ok   $d"; else echo "BAD  $d"; bad=1; fi
done
size=$(stat -c %s "$exe")
echo "exe size: $size bytes"
exit $bad
