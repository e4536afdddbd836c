#!/usr/bin/env bash
# Builds the fuzz targets of the settings reader (`set`) and of Vorlen.ini's reader with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each on its seed corpus for a
# bounded time: FUZZ_SECONDS in all (default 30), half each. Any finding ends the run with a non-zero
# exit code and leaves the input in build/fuzz.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build/fuzz
seconds=${FUZZ_SECONDS:-30}
mkdir -p "$out/corpus" "$out/corpus-ini"
each=$(((seconds + 1) / 2))

clang++ -std=c++20 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/tests/fuzz/settings_reader_fuzz.cpp" "$root/app/SettingsFormat.cpp" \
    "$root/classlib/SysUtils.cpp" "$root/platform/Decimal.cpp" -o "$out/settings_reader_fuzz"
clang++ -std=c++20 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/tests/fuzz/ini_reader_fuzz.cpp" "$root/app/IniFile.cpp" "$root/app/Hotkeys.cpp" \
    "$root/app/SettingsFormat.cpp" "$root/classlib/SysUtils.cpp" "$root/platform/Decimal.cpp" \
    "$root/platform/Platform.cpp" -o "$out/ini_reader_fuzz"

# New inputs go to build/fuzz/corpus and corpus-ini; the checked-in seeds are only read.
cd "$out"
"$out/settings_reader_fuzz" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$out/corpus" "$root/tests/fuzz/corpus/settings"
"$out/ini_reader_fuzz" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$out/corpus-ini" "$root/tests/fuzz/corpus/ini"
