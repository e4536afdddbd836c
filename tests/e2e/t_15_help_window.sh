#!/bin/bash
# Vorlen.exe --help started without a standard output (from a shortcut): the help in a window of its
# own that lies inside the work area (also on an 800x600 screen, where at 150 % the text is taller
# than the screen), shows the whole help text in an edit, and ends the command with its OK button.
# Runs at the session's DPI (t_15_help_window_144dpi.sh runs it at 150 %). Screenshots:
# vorlen-help-window-<W>x<H>-<dpi>dpi.png.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT
work=$(e2e_workdir help)

# The help text as Vorlen.com writes it.
expected=$(cd "$work" && LC_ALL="$E2E_APP_LANG" wine "$E2E_DIST/Vorlen.com" --help </dev/null 2>/dev/null |
    sed 's/\r$//')
[ -n "$expected" ] || e2e_abort "Vorlen.com --help writes the help text"

# help_window_fits: Vorlen.exe --help with its standard output closed, checked on the screen as it is.
help_window_fits() {
    local screen sw sh tx ty tw th bottom x y w h bx by bw bh
    screen=$(vd screen-size)
    read -r sw sh <<<"${screen/x/ }"
    E2E_APP_EXIT=
    (cd "$work" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$E2E_DIST/Vorlen.exe" --help) \
        </dev/null >&- 2>"$work/err" &
    E2E_APP_PID=$!
    assert_ok "$screen: the help window appears" vd wait-window "$T" "$T_OUT" || return 1
    e2e_mouse_park
    assert_eq "" "$(vd windows | awk -F'\t' '$3 == "#32770"')" "$screen: no message box instead"
    # The work area: the screen above Wine's taskbar when that lies at the bottom.
    read -r tx ty tw th <<<"$(vd taskbar-rect)"
    bottom=$sh
    [ -n "$ty" ] && ((ty > sh / 2 && ty < sh)) && bottom=$ty
    read -r x y w h <<<"$(vd window-rect "$T")"
    e2e_log "help window at $E2E_DPI DPI on $screen: $x $y $w $h; taskbar $tx $ty $tw $th"
    assert_ok "$screen: its left and top edges are on the screen" test "$x" -ge 0 -a "$y" -ge 0
    assert_ok "$screen: its right edge is on the screen ($((x + w)) <= $sw)" test $((x + w)) -le "$sw"
    assert_ok "$screen: its bottom edge is above the taskbar ($((y + h)) <= $bottom)" test $((y + h)) -le "$bottom"
    read -r bx by bw bh <<<"$(vd control-rect "$T" "确定")"
    assert_ok "$screen: its OK button is inside it" test "$bx" -ge "$x" -a $((bx + bw)) -le $((x + w)) -a \
        $((by + bh)) -le $((y + h))
    assert_eq "$expected" "$(vd get-text "$T" Edit 0 | sed 's/\r$//')" "$screen: the edit holds the whole help text"
    e2e_screenshot "$E2E_OUT/vorlen-help-window-$screen-${E2E_DPI}dpi.png" "$T"
    # A real click: the window and the process end with it (nothing is left to wait on).
    assert_ok "$screen: click OK with the mouse" e2e_click_at $((bx + bw / 2)) $((by + bh / 2))
    e2e_wait_exit "$T_OUT" >/dev/null
    assert_eq 0 "$E2E_APP_EXIT" "$screen: the help ends with exit code 0"
    assert_eq "" "$(cat "$work/err")" "$screen: nothing on standard error"
}

help_window_fits
assert_ok "the desktop at 800x600" vd change-mode 800 600
assert_ok "it is 800x600" vd wait-screen 800x600 "$T_OUT"
help_window_fits
assert_ok "the desktop back at $E2E_SCREEN" vd change-mode "${E2E_SCREEN%x*}" "${E2E_SCREEN#*x}"
assert_ok "it is $E2E_SCREEN" vd wait-screen "$E2E_SCREEN" "$T_OUT"
e2e_done
