#!/usr/bin/env bash
# Builds the fuzz targets of the settings reader (`set`) and of Vorlen.ini's reader with clang
# (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer: the CMake target `fuzz`, in a build folder
# of its own, build/fuzz) and runs each on its seed corpus for a bounded time: FUZZ_SECONDS in all
# (default 30), half each. Any finding ends the run with a non-zero exit code and leaves the input in
# build/fuzz.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build/fuzz
seconds=${FUZZ_SECONDS:-30}
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$out/corpus" "$out/corpus-ini"
each=$(((seconds + 1) / 2))

# A debug configuration: the asserts stay in; the targets add -O1 and the sanitizers.
cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DVORLEN_FUZZ=ON >/dev/null
cmake --build "$out" --target fuzz -j"$jobs"

# New inputs go to build/fuzz/corpus and corpus-ini; the checked-in seeds are only read.
cd "$out"
"$out/settings_reader_fuzz" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$out/corpus" "$root/tests/fuzz/corpus/settings"
"$out/ini_reader_fuzz" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$out/corpus-ini" "$root/tests/fuzz/corpus/ini"
