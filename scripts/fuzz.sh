#!/usr/bin/env bash
# Builds the settings reader's fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it on its seed corpus for a bounded time (FUZZ_SECONDS,
# default 30). Any finding ends the run with a non-zero exit code and leaves the input in build/fuzz.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build/fuzz
seconds=${FUZZ_SECONDS:-30}
mkdir -p "$out/corpus"

clang++ -std=c++20 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/tests/fuzz/settings_reader_fuzz.cpp" "$root/app/SettingsFormat.cpp" \
    "$root/classlib/SysUtils.cpp" "$root/platform/Decimal.cpp" -o "$out/settings_reader_fuzz"

# New inputs go to build/fuzz/corpus; the checked-in seeds are only read.
cd "$out"
"$out/settings_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$out/corpus" "$root/tests/fuzz/corpus/settings"
