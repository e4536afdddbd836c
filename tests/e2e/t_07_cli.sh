#!/bin/bash
# The command line: Vorlen.com on a console-less shell (its output, its exit codes) and Vorlen.exe
# started with arguments (its message box, its countdown dialog), against Wine's display modes.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test
[ -f "$E2E_DIST/Vorlen.com" ] || e2e_skip "no Vorlen.com in the distribution folder [$E2E_DIST]"

T_OUT=$E2E_TIMEOUT
work=$(e2e_workdir cli)

# cli <args...>: runs Vorlen.com in the work folder with no input; sets CLI_EXIT, CLI_OUT and CLI_ERR
# (line ends without CR).
cli() {
    (cd "$work" && LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$E2E_DIST/Vorlen.com" "$@") \
        </dev/null >"$work/out" 2>"$work/err"
    CLI_EXIT=$?
    CLI_OUT=$(tr -d '\r' <"$work/out")
    CLI_ERR=$(tr -d '\r' <"$work/err")
}

cli list
echo "$CLI_EXIT"; echo "$CLI_OUT" | head -20; echo "$CLI_ERR"
cli list --json
echo "$CLI_EXIT"; echo "$CLI_OUT" | head -20; echo "$CLI_ERR"
cli set 1024x600
echo "$CLI_EXIT"; echo "$CLI_OUT" | head -20; echo "$CLI_ERR"
cli set 1024x768
echo "$CLI_EXIT"; echo "$CLI_OUT" | head -20; echo "$CLI_ERR"; vd screen-size
cli restore
echo "$CLI_EXIT"; echo "$CLI_OUT" | head -20; echo "$CLI_ERR"; vd screen-size
cli run 800x600 -- cmd /c exit 7
echo "$CLI_EXIT"; echo "$CLI_OUT" | head -20; echo "$CLI_ERR"; vd screen-size
cli run 800x600 -- "$(e2e_winpath "$E2E_BIN/vdriver.exe")" screen-size
echo "$CLI_EXIT"; echo "$CLI_OUT" | head -20; echo "$CLI_ERR"; vd screen-size
cli set 1024x768 --keep 2
echo "$CLI_EXIT"; echo "$CLI_OUT" | head -20; echo "$CLI_ERR"; vd screen-size
e2e_done
