#!/bin/bash
# Runs every end-to-end test (tests/e2e/t_*.sh, in name order) against a distribution folder of the
# program, on one Xvfb + Wine virtual desktop session, and prints "N passed, N failed" at the end.
#
#   bash tests/e2e/run-e2e.sh <dist-dir>
#
# The driver (vdriver.exe, vhook.dll, fixture.exe) is not built here. It is taken from, in this order:
#   $E2E_BIN (a folder holding the three files), or
#   the first folder at most four levels below the dist folder's parent that holds vdriver.exe
#   (where the project's cross build puts it: build/win/e2e next to build/win/dist).
# The cross build builds it: bash scripts/build.sh win
# Other settings: see lib.sh (E2E_OUT, E2E_CACHE, E2E_TIMEOUT, E2E_APP_LANG, E2E_KEEP_RUN) and
# E2E_ONLY (words: run only the test files whose name contains one of them).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ $# -ne 1 ]; then
    echo "usage: run-e2e.sh <dist-dir>" >&2
    exit 2
fi
if [ ! -d "$1" ]; then
    echo "run-e2e: no such folder: $1" >&2
    exit 2
fi
E2E_DIST=$(cd "$1" && pwd)
export E2E_DIST

find_driver() {
    if [ -n "${E2E_BIN:-}" ]; then
        echo "$E2E_BIN"
        return
    fi
    find "$(dirname "$E2E_DIST")" -maxdepth 4 -name vdriver.exe -printf '%h\n' 2>/dev/null | head -n1
}
E2E_BIN=$(find_driver)
if [ -d "$E2E_BIN" ]; then
    E2E_BIN=$(cd "$E2E_BIN" && pwd)
fi
export E2E_BIN

# shellcheck source=lib.sh
source "$here/lib.sh"
E2E_TEST_NAME=run-e2e
e2e_check_tools || exit 2
rm -rf "$E2E_OUT/results"
mkdir -p "$E2E_OUT/results" "$E2E_OUT/logs"

start=$(date +%s)
driver_src=$E2E_BIN
e2e_setup
trap - EXIT
trap e2e_teardown EXIT
e2e_start_desktop || exit 1
e2e_log "driver: $driver_src; program: $E2E_DIST; output: $E2E_OUT"

passed=0
failed=0
summary=()
for test in "$here"/t_*.sh; do
    name=$(basename "${test%.sh}")
    if [ -n "${E2E_ONLY:-}" ]; then
        wanted=0
        for part in $E2E_ONLY; do
            [[ "$name" == *"$part"* ]] && wanted=1
        done
        [ "$wanted" == 1 ] || continue
    fi
    # A test file that broke the desktop must not take the next ones with it.
    e2e_start_desktop || break
    result=$E2E_OUT/results/$name
    e2e_log "running $name"
    E2E_TEST_NAME=$name E2E_RESULTS_FILE=$result bash "$test" 2>&1 | tee "$E2E_OUT/logs/$name.log"
    if [ -s "$result" ]; then
        read -r p f s <"$result"
        passed=$((passed + p))
        failed=$((failed + f))
        if [ "$s" == 1 ]; then
            failed=$((failed + 1))
            summary+=("$name: SKIPPED (counted as failed)")
        else
            summary+=("$name: $p passed, $f failed")
        fi
    else
        failed=$((failed + 1))
        summary+=("$name: no result (the test file crashed; see $E2E_OUT/logs/$name.log)")
    fi
done
if [ ${#summary[@]} == 0 ]; then
    failed=$((failed + 1))
    summary+=("no test file ran")
fi

e2e_teardown
trap - EXIT
echo
echo "End-to-end results ($(($(date +%s) - start)) s; logs and screenshots in $E2E_OUT):"
printf '  %s\n' "${summary[@]}"
echo "$passed passed, $failed failed"
[ "$failed" == 0 ]
