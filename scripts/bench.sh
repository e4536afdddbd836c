#!/usr/bin/env bash
# Benchmark (not a test): how long Vorlen.exe takes from process creation to its visible main window,
# against a bare program with one window and one tray icon under the same title, without and with a
# Vorlen.ini (four hotkeys, three programs watched); how long a hotkey takes to change the mode; and
# the processor time the program takes over 60 s with 200 other processes running, with and without
# programs to watch.
#
#   bash scripts/bench.sh [runs]        (default 41 runs of each, at least 9, after one warm-up start of each)
#
#   BENCH_BEFORE  another build of Vorlen.exe (an earlier one) to time in the same rounds, as
#                 Vorlen-before.exe
#   BENCH_WATCH_S  the seconds of the processor-time measurement (default 60)
#   BENCH_CPUS  the processors the desktop and both programs run on (default: one, the least busy of
#               those this shell may use over a second before the runs; "all": no pinning)
#
# Builds the exe (scripts/build.sh win), then the baseline, the idle program and the timing driver
# (scripts/bench/, the cross build's target `bench`) into build/win/bench, opens a fresh Wine desktop
# as the end-to-end tests do (tests/e2e/lib.sh; E2E_OUT and E2E_CACHE are honoured), and runs the
# driver inside it: it starts the two programs alternately and polls every millisecond for the window. Prints the sizes of the exes, both medians and their ratio.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-41}
((runs >= 9)) || { echo "bench: at least 9 runs" >&2; exit 2; }

bash "$root/scripts/build.sh" win
# The benchmark's three programs: the cross build's target `bench` (scripts/bench/CMakeLists.txt).
cmake --build "$root/build/win" --target bench -j"$(nproc 2>/dev/null || echo 2)"
out=$root/build/win/bench
watch_s=${BENCH_WATCH_S:-60}

# One processor by default. A start under Wine is a long exchange of short messages between the
# program, the Wine server, the X server and the desktop's explorer; spread over several processors
# of a virtual machine, each hand-over waits for a sleeping processor to wake, and those waits (which
# vary from run to run by a factor of three here) then make most of the time measured. On one
# processor the time is the work the start takes, the same from run to run. By default it is the
# processor this shell may use that was least busy over one second (on a machine shared with other
# work the first one is often the busiest); what else runs there still shows in both programs' times
# alike, and the ratio of the medians of alternating runs cancels most of it.
least_busy_cpu() {
    local allowed
    allowed=$(taskset -pc $$ | awk '{print $NF}' | tr ',' '\n' |
        awk -F- '{ for (i = $1; i <= ($2 == "" ? $1 : $2); i++) print i }' | paste -sd' ')
    { grep '^cpu[0-9]' /proc/stat; sleep 1; grep '^cpu[0-9]' /proc/stat; } | awk -v allowed="$allowed" '
        BEGIN { n = split(allowed, a, " "); for (i = 1; i <= n; i++) ok["cpu" a[i]] = 1 }
        ok[$1] { t = 0; for (i = 2; i <= NF; i++) t += $i; idle = $5 + $6
                 if ($1 in total) { dt = t - total[$1]; busy = dt > 0 ? 1 - (idle - idles[$1]) / dt : 1
                                    if (best == "" || busy < least) { best = $1; least = busy } }
                 total[$1] = t; idles[$1] = idle }
        END { sub("cpu", "", best); printf "%s %.0f\n", best, 100 * least }'
}
if [ -z "${BENCH_CPUS:-}" ]; then
    read -r cpus busy < <(least_busy_cpu)
    echo "bench: processor $cpus was ${busy} % busy over the last second"
else
    cpus=$BENCH_CPUS
fi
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

# The starts without a Vorlen.ini run in a folder that holds the exe's settings file only: the
# distribution's presets with the two restore options unticked, so that the exe's exit asks no display
# change, whose aftermath on the desktop would fall into the next start. The starts with one run in a
# second folder beside it: the same set, and a Vorlen.ini with the keys of three presets and of the
# restore, and three programs to watch that do not run. All of them are timed in the same rounds, each
# exe in its own folder: the times on a desktop drift as its starts add up (the program's more than
# the bare one's), so the ratios are read from starts that were made side by side.
work=$E2E_SESSION_DIR/work/bench
iniwork=$E2E_SESSION_DIR/work/bench-ini
mkdir -p "$work" "$iniwork"
head -n 2 "$root/build/win/dist/set" | tr -d '\r' | sed 's/$/\r/' >"$work/set"
printf '0 0 1' >>"$work/set"
cp "$root/build/win/dist/Vorlen.exe" "$out/baseline.exe" "$work/"
cp "$work/set" "$iniwork/"
cp "$work/Vorlen.exe" "$iniwork/Vorlen-ini.exe"
cp "$work/baseline.exe" "$iniwork/baseline-ini.exe"
write_ini() { # <folder> <with programs: 1/0>
    {
        printf '[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\npreset2=Ctrl+Alt+2\r\npreset3=Ctrl+Alt+3\r\nrestore=Ctrl+Alt+0\r\n'
        if [ "$2" = 1 ]; then
            printf '[Programs]\r\nbench-game.exe=800x600\r\nC:\\Games\\Old\\old.exe=1024x768@75:16\r\n'
            printf 'bench-tool.exe=1024x768:16\r\n'
        fi
    } >"$1/Vorlen.ini"
}
write_ini "$iniwork" 1
exes=("$(e2e_winpath "$work/Vorlen.exe")" "$(e2e_winpath "$work/baseline.exe")"
    "$(e2e_winpath "$iniwork/Vorlen-ini.exe")" "$(e2e_winpath "$iniwork/baseline-ini.exe")")
if [ -n "${BENCH_BEFORE:-}" ]; then
    cp "$BENCH_BEFORE" "$work/Vorlen-before.exe"
    exes+=("$(e2e_winpath "$work/Vorlen-before.exe")")
fi
report=$E2E_OUT/bench.txt
clock() { LC_ALL=C.UTF-8 wine "$(e2e_winpath "$out/startclock.exe")" "$@" | tr -d '\r'; }
clock "$E2E_TITLE" "$runs" - "${exes[@]}" | tee "$report"

# A hotkey to the mode change: the confirmation box off (set line 3: 1 1 0), the mode restored at exit.
keywork=$E2E_SESSION_DIR/work/bench-keys
mkdir -p "$keywork"
head -n 2 "$work/set" >"$keywork/set"
printf '1 1 0' >>"$keywork/set"
cp "$iniwork/Vorlen.ini" "$work/Vorlen.exe" "$keywork/"
key_report=$E2E_OUT/bench-keys.txt
clock hotkey "$E2E_TITLE" 10 "$(e2e_winpath "$keywork")" "$(e2e_winpath "$keywork/Vorlen.exe")" | tee "$key_report"

# Processor time: 200 idle processes on the desktop, the program started, left 5 s to settle, then its
# Wine process's user and system time (and the Wine server's, which answers every process-list
# request) read from /proc at the start and end of the measurement.
# (Not through the pipe of `clock`: the sleepers ended with it.)
LC_ALL=C.UTF-8 wine "$(e2e_winpath "$out/startclock.exe")" spawn 200 $((watch_s * 2 + 120)) \
    "$(e2e_winpath "$out/sleeper.exe")" </dev/null >/dev/null
sleepers() { # the sleepers running in our prefix
    local pid n=0
    for pid in $(e2e_prefix_pids); do
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'sleeper\.exe' && n=$((n + 1))
    done
    echo "$n"
}
all_sleepers() { [ "$(sleepers)" -ge 200 ]; }
wait_until "$((E2E_TIMEOUT * 4))" all_sleepers
tick=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
program_pid() { # the Wine process of Vorlen.exe in our prefix
    local pid
    for pid in $(e2e_prefix_pids); do
        if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'Vorlen\.exe'; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}
server_pid() {
    local pid
    for pid in $(e2e_prefix_pids); do
        case $(readlink "/proc/$pid/exe") in */wineserver | */wineserver64) echo "$pid" && return 0 ;; esac
    done
    return 1
}
cpu_report=$E2E_OUT/bench-cpu.txt
: >"$cpu_report"
for programs in 1 0; do
    cpuwork=$E2E_SESSION_DIR/work/bench-cpu-$programs
    mkdir -p "$cpuwork"
    cp "$work/set" "$cpuwork/"
    write_ini "$cpuwork" "$programs"
    e2e_start_app "$work" "$cpuwork"
    vd wait-window "$E2E_TITLE" "$((E2E_TIMEOUT * 2))" >/dev/null
    pid=$(wait_until "$E2E_TIMEOUT" program_pid && program_pid)
    spid=$(server_pid)
    sleep 5
    a=$(cpu_ticks "$pid") sa=$(cpu_ticks "$spid")
    sleep "$watch_s"
    b=$(cpu_ticks "$pid") sb=$(cpu_ticks "$spid")
    awk -v p="$programs" -v t="$tick" -v s="$watch_s" -v d=$((b - a)) -v sd=$((sb - sa)) \
        -v n="$(sleepers)" 'BEGIN {
        ms = 1000 * d / t * 60 / s; sms = 1000 * sd / t * 60 / s
        printf "cpu\t%s\t%.0f\t%.3f\t%.0f\t%d\n", p ? "programs" : "none", ms, ms / 600, sms, n }' |
        tee -a "$cpu_report"
    vd close "$E2E_TITLE" >/dev/null
    e2e_wait_exit "$E2E_TIMEOUT" >/dev/null
done

median_of() { awk -F'\t' -v e="$2" '$1 == "median" && $2 == e {print $3}' "$1"; }
# The spread: the ratio of each round's times of two exes (started one after the other), the middle
# half of them.
round_spread() { # <report> <exe> <baseline>
    awk -F'\t' -v a="$2" -v b="$3" '$1 ~ /^run / { r = substr($1, 5); t[r, $2] = $3; rounds[r] = 1 }
        END { for (r in rounds) if ((r, a) in t && (r, b) in t) print t[r, a] / t[r, b] }' "$1" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR) printf "%.2f to %.2f", v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
}
exe_ms=$(median_of "$report" Vorlen.exe)
base_ms=$(median_of "$report" baseline.exe)
ini_ms=$(median_of "$report" Vorlen-ini.exe)
ini_base_ms=$(median_of "$report" baseline-ini.exe)
key_ms=$(median_of "$key_report" hotkey)
{
echo
echo "Vorlen.exe   $(stat -c %s "$work/Vorlen.exe") bytes, median $exe_ms ms to the visible main window"
echo "baseline.exe $(stat -c %s "$work/baseline.exe") bytes, median $base_ms ms"
if [ -n "${BENCH_BEFORE:-}" ]; then
    before_ms=$(median_of "$report" Vorlen-before.exe)
    echo "Vorlen-before.exe $(stat -c %s "$work/Vorlen-before.exe") bytes, median $before_ms ms (ratio $(awk -v a="$before_ms" -v b="$base_ms" 'BEGIN { printf "%.2f", a / b }'))"
fi
awk -v a="$exe_ms" -v b="$base_ms" -v s="$(round_spread "$report" Vorlen.exe baseline.exe)" 'BEGIN { printf "ratio        %.2f (Vorlen.exe / baseline.exe, %d runs each, processors %s; the middle half of the rounds %s)\n", a / b, '"$runs"', "'"$cpus"'", s }'
awk -v a="$ini_ms" -v b="$ini_base_ms" -v s="$(round_spread "$report" Vorlen-ini.exe baseline-ini.exe)" 'BEGIN { printf "with ini     %.2f (%s / %s ms, Vorlen.ini: 4 hotkeys, 3 programs; the middle half of the rounds %s)\n", a / b, a, b, s }'
echo "hotkey       median ${key_ms:-?} ms from the key press to the new mode (10 presses, 800x600 and 1024x768 in turn)"
awk -F'\t' '{ printf "watcher cpu  %-8s %5.0f ms a minute (%.3f %% of one processor); Wine server %.0f ms a minute; %d sleepers running\n", $2, $3, $4, $5, $6 }' "$cpu_report"
} | tee -a "$report"
