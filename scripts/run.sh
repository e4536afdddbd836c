#!/usr/bin/env bash
# Builds the exe and starts it under Wine, from its distribution folder, inside a Wine virtual desktop
# (1280x800), so that trying it never resizes your real screen. With no X display it starts a virtual
# one, waits for the main window, saves a screenshot, prints its path and closes the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" win

dist=$root/build/win/dist
# The prefix set-up (Chinese fonts, font links, Wine's own fonts, the desktop), the X server start and
# the driver's commands are the ones the tests use.
source "$root/tests/e2e/lib.sh"
# E2E_DPI=144 runs it at 150 % scaling.
e2e_prepare_template
template=$(e2e_template_dir)
if [ -n "${VORLEN_PREFIX:-}" ]; then
    prefix=$VORLEN_PREFIX
    [ -d "$prefix/drive_c" ] || e2e_copy_prefix "$template" "$prefix"
else
    # Our own copy: made again when the settings (fonts, scaling) have changed since.
    prefix=$HOME/.cache/vorlen-run/prefix-dpi$E2E_DPI
    if ! cmp -s "$template/.vorlen-e2e-stamp" "$prefix/.vorlen-e2e-stamp"; then
        rm -rf "$prefix"
        e2e_copy_prefix "$template" "$prefix"
    fi
fi
export WINEPREFIX=$prefix

desktop="/desktop=$E2E_DESKTOP,$E2E_SCREEN"

headless=0
if [ -z "${DISPLAY:-}" ]; then
    headless=1
    # The tests' X server start; its display number and log go to build/run.
    E2E_SESSION_DIR=$root/build/run
    mkdir -p "$E2E_SESSION_DIR"
    e2e_start_xvfb
    trap 'wineserver -k 2>/dev/null || true; e2e_stop_pid "$E2E_XVFB_PID"' EXIT
fi

cd "$dist"
echo "Starting $dist/Vorlen.exe in a Wine virtual desktop on $DISPLAY"
if [ $headless -eq 0 ]; then
    exec wine explorer "$desktop" Vorlen.exe
fi

wine explorer "$desktop" Vorlen.exe >"$E2E_SESSION_DIR/wine.log" 2>&1 &
export E2E_BIN=$root/build/win/e2e
vd wait-window "$E2E_TITLE" 90 >/dev/null
shot=$E2E_SESSION_DIR/screenshot.png
e2e_mouse_park
vd wait-window "$E2E_TITLE" 5 >/dev/null
e2e_screenshot "$shot"
echo "No display: the program ran on a virtual one. Screenshot: $shot"
vd close "$E2E_TITLE" >/dev/null
vd wait-gone "$E2E_TITLE" 30 >/dev/null || true # gone or not, the trap ends Wine and the X server
