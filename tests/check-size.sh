#!/usr/bin/env bash
# Every exe of the distribution is at most 240 KB (245,760 bytes), so that it stays one small file.
set -euo pipefail
exe=$1
limit=245760
size=$(stat -c %s "$exe")
echo "$(basename "$exe"): $size bytes (at most $limit)"
[ "$size" -le "$limit" ]
