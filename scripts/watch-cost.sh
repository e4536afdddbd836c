#!/usr/bin/env bash
# The processor time the watching of listed programs costs (not a test: CI never runs it).
#
#   bash scripts/watch-cost.sh [processes] [seconds]     (default 200 processes, 60 s)
#
# Opens a fresh Wine desktop as the end-to-end tests do (tests/e2e/lib.sh), starts that many idle
# processes of the suite's fixture in it, then runs Vorlen.exe twice for the given time each, once
# without Vorlen.ini and once with a [Programs] list (none of the programs running), and prints for
# each run the processor time (user + system, from /proc/PID/stat) of the program's Wine process and
# of the Wine server, which answers the process list. Uses the build in build/win (scripts/build.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
count=${1:-200}
seconds=${2:-60}

export E2E_BIN=$root/build/win/e2e
: "${E2E_OUT:=/tmp/vorlen-watch-cost}"
export E2E_OUT
# shellcheck source=../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
E2E_TEST_NAME=watch-cost
e2e_setup
trap - EXIT
trap 'e2e_teardown || true' EXIT
e2e_start_desktop

work=$E2E_SESSION_DIR/work/watch-cost
mkdir -p "$work"
cp "$root/build/win/dist/Vorlen.exe" "$root/build/win/dist/set" "$work/"
cp "$E2E_BIN/fixture.exe" "$work/idle.exe"

# The idle processes running: idle.exe with the argument "idle" (Wine pads the command line with NULs).
idle_running() {
    local f n=0
    for f in /proc/[0-9]*/cmdline; do
        case $( { tr '\0' '|' <"$f"; } 2>/dev/null) in *idle.exe\|idle\|*) n=$((n + 1)) ;; esac
    done
    echo "$n"
}
echo "watch-cost: starting $count idle processes"
for ((i = 0; i < count; i++)); do
    (cd "$work" && exec wine "$work/idle.exe" idle) >/dev/null 2>&1 &
    # In batches, so that the Wine server is not asked for a hundred starts at once.
    if ((i % 20 == 19)); then
        wait_until 120 test "$(idle_running)" -ge $((i - 1)) || true
    fi
done
wait_until 120 test "$(idle_running)" -ge $((count - 2)) || true

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
server=$(for pid in $(e2e_prefix_pids); do
    case $(readlink "/proc/$pid/exe") in */wineserver*) echo "$pid" ;; esac
done | head -n 1)
hz=$(getconf CLK_TCK)

# measure <label>: runs Vorlen.exe in $work for $seconds s and prints the processor time it took.
measure() {
    e2e_start_app "$work" "$work"
    vd wait-window "$E2E_TITLE" 60 >/dev/null
    sleep 3 # past the start, which is not what is measured
    local app0 srv0 app1 srv1
    app0=$(ticks "$E2E_APP_PID")
    srv0=$(ticks "$server")
    sleep "$seconds"
    app1=$(ticks "$E2E_APP_PID")
    srv1=$(ticks "$server")
    vd close "$E2E_TITLE" >/dev/null
    e2e_wait_exit 60 >/dev/null
    awk -v l="$1" -v a=$((app1 - app0)) -v s=$((srv1 - srv0)) -v hz="$hz" -v t="$seconds" 'BEGIN {
        printf "%-28s Vorlen.exe %6.2f s (%.2f %%), wineserver %6.2f s (%.2f %%) in %d s\n",
               l, a / hz, 100 * a / hz / t, s / hz, 100 * s / hz / t, t }'
}

echo "watch-cost: $(idle_running) idle processes, $(e2e_prefix_pids | wc -l) Wine processes in all; $seconds s a run"
rm -f "$work/Vorlen.ini"
measure "no Vorlen.ini"
printf '[Programs]\r\nvgame.exe=800x600\r\nold.exe=1024x768:16\r\nC:\\Games\\capture.exe=1024x768\r\n' >"$work/Vorlen.ini"
measure "[Programs] of 3, watching"
