#!/usr/bin/env bash
# Start-up benchmark (not a test): how long Vorlen.exe takes from process creation to its visible
# main window, against a bare program with one window and one tray icon under the same title.
#
#   bash scripts/bench.sh [runs]        (default 21 runs of each, at least 9, after one warm-up start of each)
#
#   BENCH_BEFORE  another build of Vorlen.exe (an earlier one) to time in the same rounds, as
#                 Vorlen-before.exe
#   BENCH_CPUS  the processors the desktop and both programs run on (default: one, the first this shell
#               may use; "all": no pinning)
#
# Builds the exe (scripts/build.sh win), then the baseline and the timing driver (scripts/bench/) into
# build/win/bench, opens a fresh Wine desktop as the end-to-end tests do (tests/e2e/lib.sh; E2E_OUT and
# E2E_CACHE are honoured), and runs the driver inside it: it starts the two programs alternately and
# polls every millisecond for the window. Prints the sizes of the exes, both medians and their ratio.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-21}
((runs >= 9)) || { echo "bench: at least 9 runs" >&2; exit 2; }

bash "$root/scripts/build.sh" win
out=$root/build/win/bench
mkdir -p "$out"
cxx=${MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
flags=(-std=c++20 -O2 -s -static -municode -DUNICODE -D_UNICODE -finput-charset=UTF-8 -fexec-charset=UTF-8)
"$cxx" "${flags[@]}" -mwindows -I "$root/build/win/generated" -o "$out/baseline.exe" \
    "$root/scripts/bench/baseline.cpp" -luser32 -lshell32
"$cxx" "${flags[@]}" -o "$out/startclock.exe" "$root/scripts/bench/startclock.cpp" -luser32

# One processor by default. A start under Wine is a long exchange of short messages between the
# program, the Wine server, the X server and the desktop's explorer; spread over several processors
# of a virtual machine, each hand-over waits for a sleeping processor to wake, and those waits (which
# vary from run to run by a factor of three here) then make most of the time measured. On one
# processor the time is the work the start takes, the same from run to run. By default it is the
# first processor this shell may use.
cpus=${BENCH_CPUS:-$(taskset -pc $$ | awk '{print $NF}' | cut -d, -f1 | cut -d- -f1)}
if [ "$cpus" != all ]; then
    taskset -pc "$cpus" $$ >/dev/null
    echo "bench: on processor(s) $cpus (BENCH_CPUS=all for no pinning)"
fi

export E2E_BIN=$root/build/win/e2e
: "${E2E_OUT:=/tmp/vorlen-bench}"
export E2E_OUT
# shellcheck source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
E2E_TEST_NAME=bench
e2e_setup
trap - EXIT
# The whole clean-up runs even under `set -e`: a step that fails (a process already gone) must not stop
# it before the X server and Wine are ended.
trap 'e2e_teardown || true' EXIT
e2e_start_desktop

# Both start in the same folder, which holds the exe's settings file: the distribution's presets with
# the two restore options unticked, so that the exe's exit asks no display change, whose aftermath on
# the desktop would fall into the next start.
work=$E2E_SESSION_DIR/work/bench
mkdir -p "$work"
head -n 2 "$root/build/win/dist/set" | tr -d '\r' | sed 's/$/\r/' >"$work/set"
printf '0 0 1' >>"$work/set"
cp "$root/build/win/dist/Vorlen.exe" "$out/baseline.exe" "$work/"
exes=("$(e2e_winpath "$work/Vorlen.exe")" "$(e2e_winpath "$work/baseline.exe")")
if [ -n "${BENCH_BEFORE:-}" ]; then
    cp "$BENCH_BEFORE" "$work/Vorlen-before.exe"
    exes+=("$(e2e_winpath "$work/Vorlen-before.exe")")
fi
report=$E2E_OUT/bench.txt
LC_ALL=C.UTF-8 wine "$(e2e_winpath "$out/startclock.exe")" "$E2E_TITLE" "$runs" "$(e2e_winpath "$work")" \
    "${exes[@]}" | tr -d '\r' | tee "$report"

exe_ms=$(awk -F'\t' '$1 == "median" && $2 == "Vorlen.exe" {print $3}' "$report")
base_ms=$(awk -F'\t' '$1 == "median" && $2 == "baseline.exe" {print $3}' "$report")
echo
echo "Vorlen.exe   $(stat -c %s "$work/Vorlen.exe") bytes, median $exe_ms ms to the visible main window"
echo "baseline.exe $(stat -c %s "$work/baseline.exe") bytes, median $base_ms ms"
if [ -n "${BENCH_BEFORE:-}" ]; then
    before_ms=$(awk -F'\t' '$1 == "median" && $2 == "Vorlen-before.exe" {print $3}' "$report")
    echo "Vorlen-before.exe $(stat -c %s "$work/Vorlen-before.exe") bytes, median $before_ms ms (ratio $(awk -v a="$before_ms" -v b="$base_ms" 'BEGIN { printf "%.2f", a / b }'))"
fi
awk -v a="$exe_ms" -v b="$base_ms" 'BEGIN { printf "ratio        %.2f (Vorlen.exe / baseline.exe, %d runs each, processors %s)\n", a / b, '"$runs"', "'"$cpus"'" }'
