#!/usr/bin/env bash
# Builds the exe and starts it under Wine, from its distribution folder, inside a Wine virtual desktop
# (1280x800), so that trying it never resizes your real screen. With no X display it starts a virtual
# one, waits for the main window, saves a screenshot, prints its path and closes the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" win

dist=$root/build/win/dist
bin=$root/build/win/e2e
# The prefix set-up (Chinese fonts, font links, Wine's own fonts, the desktop) is the one the tests use.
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

headless=0
if [ -z "${DISPLAY:-}" ]; then
    headless=1
    mkdir -p "$root/build/run"
    (exec Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$root/build/run/display" \
        >"$root/build/run/xvfb.log" 2>&1) &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$root/build/run/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$root/build/run/display")"
    trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
fi

cd "$dist"
echo "Starting $dist/Vorlen.exe in a Wine virtual desktop on $DISPLAY"
if [ $headless -eq 0 ]; then
    exec wine explorer /desktop=vorlen,1280x800 Vorlen.exe
fi

wine explorer /desktop=vorlen,1280x800 Vorlen.exe >"$root/build/run/wine.log" 2>&1 &
title="Vorlen屏幕分辨率设置v2.1"
LC_ALL=C.UTF-8 wine "$bin/vdriver.exe" wait-window "$title" 90 >/dev/null
shot=$root/build/run/screenshot.png
xdotool mousemove 2 2
LC_ALL=C.UTF-8 wine "$bin/vdriver.exe" wait-window "$title" 5 >/dev/null
import -display "$DISPLAY" -window root "$shot"
echo "No display: the program ran on a virtual one. Screenshot: $shot"
LC_ALL=C.UTF-8 wine "$bin/vdriver.exe" close "$title" >/dev/null
LC_ALL=C.UTF-8 wine "$bin/vdriver.exe" wait-gone "$title" 30 >/dev/null || true
