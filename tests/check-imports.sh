#!/usr/bin/env bash
# Every exe given must be small and stand alone: at most its own limit in KB (1024 bytes), and
# importing Windows system DLLs only (everything else is linked in statically).
#   bash tests/check-imports.sh <exe> <max-KB> [<exe> <max-KB>]...
set -euo pipefail
usage() { echo "usage: check-imports.sh <exe> <max-KB> [<exe> <max-KB>]..."; exit 2; }
(($# > 0 && $# % 2 == 0)) || usage
allowed='^(kernel32|user32|gdi32|shell32|comctl32|ole32|oleaut32|windowscodecs|advapi32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+|api-ms-win-core-[a-z0-9-]+|comdlg32|uxtheme|shlwapi|ws2_32|bcrypt|uuid)\.dll$'
bad=0
while (($# > 0)); do
    exe=$1
    [[ "$2" =~ ^[0-9]+$ ]] || usage
    max_bytes=$(($2 * 1024))
    shift 2
    echo "== $exe"
    if [ ! -f "$exe" ]; then
        echo "BAD  no such file"
        bad=1
        continue
    fi
    dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}' | sort -u)
    if [ -z "$dlls" ]; then
        echo "BAD  no imports read"
        bad=1
    fi
    for d in $dlls; do
        if [[ "$d" =~ $allowed ]]; then echo "ok   $d"; else echo "BAD  $d"; bad=1; fi
    done
    size=$(stat -c %s "$exe")
    if ((size <= max_bytes)); then
        echo "ok   size $size bytes (at most $max_bytes)"
    else
        echo "BAD  size $size bytes, more than $max_bytes"
        bad=1
    fi
done
exit $bad
