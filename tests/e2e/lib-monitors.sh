# The two-monitor test desktop: Xorg with the dummy video driver (xorg-dummy.conf), two heads side by
# side with real refresh rates, and Wine without a virtual desktop (its XRandR driver changes the X
# modes itself). Source it instead of lib.sh (it sources lib.sh); do not run it.
#
#   mon_setup              starts the session of this test file: Xorg on a free display, a Wine prefix
#                          that names no default desktop, both heads in the start state; ends it at exit
#   mon_reset              puts both heads back into the start state and waits until Wine sees it
#   mon_head <output>      the mode of one X output as X has it: "WxH@HZ+X+Y" (HZ rounded as Wine
#                          rounds it), "off" when the output shows nothing
#   mon_output <n>         the X output of Windows display n (1: DUMMY0, the primary; 2: DUMMY1)
#   mon_cli <args...>      runs Vorlen.com; sets CLI_EXIT, CLI_OUT, CLI_ERR (without CRs)
#   mon_mouse_park         moves the pointer to the middle of display 2 (nothing there), for example
#                          between two clicks at the same place (xdotool's mousemove --sync to where
#                          the pointer already is waits 15 s for a motion that never comes)
#
# Start state: display 1 (DUMMY0, primary) 1024x768 at 75 Hz at (0, 0), display 2 (DUMMY1) 1280x720
# at 120 Hz to its right, at (1024, 0). Every head offers 800x600, 1024x768, 1280x720 and 1920x1080
# at two rates each (60/75, 60/75, 60/120, 60/144) and the dummy driver's own standard modes besides.
#
# This session has no taskbar (Wine draws one only in a virtual desktop), so the taskbar button's test
# stays on lib.sh's desktop. The notification icons show in Wine's own small window at (0, 0), where
# vd tray-icons, e2e_tray_click and vd tray-menu work as on the virtual desktop; the program's windows
# and message boxes are there as usual, and vd works on them (see README.md).

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

MON_CONF=$E2E_LIB_DIR/xorg-dummy.conf
MON_START_0="1024x768@75+0+0"
MON_START_1="1280x720@120+1024+0"

mon_output() { echo "DUMMY$(($1 - 1))"; }

# mon_head <output>: "WxH@HZ+X+Y" of the output's current mode, read from `xrandr --verbose`.
mon_head() {
    xrandr --verbose 2>/dev/null | awk -v out="$1" '
        /^[^ \t]/ { inside = ($1 == out); if (inside) { geo = ""; for (i = 2; i <= NF; i++)
                    if ($i ~ /^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+$/) { geo = $i; break } } current = 0; next }
        !inside { next }
        /^  [^ ]/ { current = ($0 ~ /\*current/); next }
        current && /^ +v:/ { for (i = 1; i <= NF; i++) if ($i ~ /Hz$/) { sub(/Hz$/, "", $i); hz = $i }
                             split(geo, g, "+"); printf "%s@%.0f+%s+%s\n", g[1], hz, g[2], g[3]; done = 1; exit }
        END { if (!done) print "off" }'
}

mon_mouse_park() {
    local w h x y
    IFS='x@+' read -r w h _ x y <<<"$(mon_head DUMMY1)"
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
}

# mon_heads_are <head0> <head1>: both outputs are in those modes now (for wait_until).
mon_heads_are() { [ "$(mon_head DUMMY0)" == "$1" ] && [ "$(mon_head DUMMY1)" == "$2" ]; }

# mon_wine_sees <line0> <line1>: Wine's display list (vd displays) reads so now (for wait_until).
mon_wine_sees() { [ "$(vd displays 2>/dev/null | tr '\t' ' ')" == "$1"$'\n'"$2" ]; }

# Xorg names a mode only once per output: the second head gets the start mode added the first time.
mon_reset() {
    if ! xrandr --output DUMMY0 --primary --mode 1024x768_75 --pos 0x0 \
        --output DUMMY1 --mode 1280x720_120 --pos 1024x0 >/dev/null 2>&1; then
        xrandr --addmode DUMMY1 1280x720_120 &&
            xrandr --output DUMMY0 --primary --mode 1024x768_75 --pos 0x0 \
                --output DUMMY1 --mode 1280x720_120 --pos 1024x0 || return 1
    fi
    wait_until "$E2E_TIMEOUT" mon_heads_are "$MON_START_0" "$MON_START_1" || return 1
    wait_until "$E2E_TIMEOUT" mon_wine_sees '\\.\DISPLAY1 1024x768@75:32 0 0 primary' \
        '\\.\DISPLAY2 1280x720@120:32 1024 0 secondary'
}

mon_start_xorg() {
    local i
    (exec Xorg -displayfd 3 -noreset -nolisten tcp -novtswitch -sharevts -config "$MON_CONF" \
        -logfile "$E2E_SESSION_DIR/xorg.log" 3>"$E2E_SESSION_DIR/display" >"$E2E_SESSION_DIR/xorg.out" 2>&1) &
    MON_XORG_PID=$!
    for i in $(seq 150); do
        [ -s "$E2E_SESSION_DIR/display" ] && break
        e2e_alive "$MON_XORG_PID" || break
        sleep 0.1
    done
    if [ ! -s "$E2E_SESSION_DIR/display" ]; then
        echo "e2e: Xorg did not start (see $E2E_SESSION_DIR/xorg.log)" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$E2E_SESSION_DIR/display")"
}

# mon_setup: the session of this test file, apart from any lib.sh session it was started in (that one
# keeps its X server, prefix and desktop; this file neither uses nor ends them).
mon_setup() {
    local t
    mkdir -p "$E2E_OUT" "$E2E_OUT/logs"
    e2e_check_tools || exit 1
    for t in Xorg xrandr python3; do
        command -v "$t" >/dev/null || { echo "e2e: missing tool $t (Debian: xserver-xorg-core x11-xserver-utils python3)" >&2; exit 1; }
    done
    trap mon_end_test EXIT
    # Not lib.sh's session: its keeper, desktop and X server are not ours to check or end.
    E2E_SESSION_OWNER= E2E_KEEPER_PID= E2E_DESKTOP_PID= E2E_XVFB_PID=
    [ "$(id -u)" -eq 0 ] || e2e_skip "the two-monitor desktop runs Xorg with the dummy driver, which needs root"
    [ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
        e2e_skip "no dummy video driver (Debian: xserver-xorg-video-dummy)"
    E2E_SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vorlen-e2e-monitors.XXXXXX")
    export E2E_SESSION_DIR
    mkdir -p "$E2E_SESSION_DIR/bin"
    cp "$E2E_BIN/vdriver.exe" "$E2E_BIN/vhook.dll" "$E2E_BIN/fixture.exe" "$E2E_SESSION_DIR/bin/"
    export E2E_BIN=$E2E_SESSION_DIR/bin
    mon_start_xorg || e2e_abort "the two-monitor X server starts"
    export E2E_NO_DESKTOP=1
    e2e_prepare_template || e2e_abort "the Wine prefix without a desktop is prepared"
    e2e_copy_prefix "$(e2e_template_dir)" "$E2E_SESSION_DIR/prefix"
    export WINEPREFIX=$E2E_SESSION_DIR/prefix
    e2e_log "two-monitor session: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
    mon_reset || e2e_abort "both heads reach the start state" "X: $(mon_head DUMMY0) $(mon_head DUMMY1); Wine: $(vd displays 2>&1 | tr '\t\n' '  ')"
}

# mon_cli <args...>: runs Vorlen.com in a folder of the session with no input and waits for it.
mon_cli() {
    local dir=$E2E_SESSION_DIR/cli
    mkdir -p "$dir"
    (cd "$dir" && LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$E2E_DIST/Vorlen.com" "$@") \
        </dev/null >"$dir/out" 2>"$dir/err"
    CLI_EXIT=$?
    CLI_OUT=$(tr -d '\r' <"$dir/out")
    CLI_ERR=$(tr -d '\r' <"$dir/err")
}

# mon_teardown: ends what mon_setup started, by process id: the program, the Wine processes of our
# prefix (wineserver -k for it only), Xorg.
mon_teardown() {
    local pid
    e2e_kill_app
    if [ -n "${WINEPREFIX:-}" ] && [ "$WINEPREFIX" == "${E2E_SESSION_DIR:-}/prefix" ]; then
        wineserver -k 2>/dev/null
        for pid in $(e2e_prefix_pids); do
            e2e_stop_pid "$pid"
        done
    fi
    [ -n "${MON_XORG_PID:-}" ] && { e2e_stop_pid "$MON_XORG_PID"; wait "$MON_XORG_PID" 2>/dev/null; }
    if [ -n "${E2E_SESSION_DIR:-}" ] && [ "${E2E_KEEP_RUN:-0}" != 1 ]; then
        rm -rf "$E2E_SESSION_DIR"
    fi
    MON_XORG_PID= E2E_SESSION_DIR=
}

# The end of a test file on this desktop: a program still running fails the file, the session ends,
# then lib.sh's result line and results file.
mon_end_test() {
    local status=$?
    trap - EXIT
    if e2e_app_running; then
        e2e_fail "the program ended by the end of the test" "still running; killed"
    fi
    mon_teardown
    (exit $status)
    e2e_end_test
}

# x_heads: both heads as X has them, "<display 1> <display 2>".
x_heads() { echo "$(mon_head DUMMY0) $(mon_head DUMMY1)"; }

# mon_list: Vorlen.com list --json into $E2E_SESSION_DIR/list.json, which mon_rate_for and the tests
# read (the command's exit code in CLI_EXIT, for the test to check).
mon_list() {
    mon_cli list --json
    printf '%s' "$CLI_OUT" >"$E2E_SESSION_DIR/list.json"
}

# mon_rate_for <display> <W> <H>: the rate a size at 32 bits should get on that display, from what its
# driver lists (mon_list): the rate in force when offered there, else the highest offered below it, else
# the lowest above it.
mon_rate_for() {
    python3 - "$E2E_SESSION_DIR/list.json" "$@" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
number, width, height = map(int, sys.argv[2:5])
d = next(d for d in doc["displays"] if d["number"] == number)
now = d["current"]["frequency"]
rates = {m["frequency"] for m in d["modes"] if (m["width"], m["height"], m["bitsPerPixel"]) == (width, height, 32)}
below = [r for r in rates if r <= now]
print(now if now in rates else max(below) if below else min(rates))
PY
}
