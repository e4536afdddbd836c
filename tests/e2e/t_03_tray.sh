#!/bin/bash
# The tray icon and the heading label, with real mouse clicks: the icon sits in the notification area
# with its tip; a left click sends the program to the tray (window and taskbar button hidden) and the
# next brings it back in front; releasing the right button opens the popup menu at the pointer and a
# click elsewhere closes it. A screenshot shows the label's gradient band and bottom line.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT

# How many windows titled T are shown (the main window, and the application window that carries the
# taskbar button).
shown_windows() { vd windows | awk -F'\t' -v t="$T" '$4 == "visible" && $6 == t' | wc -l; }
none_shown() { [ "$(shown_windows)" -eq 0 ]; }
popup_rect() { vd windows | awk -F'\t' '$3 == "#32768" && $4 == "visible" {print $5; exit}'; }
popup_open() { [ -n "$(popup_rect)" ]; }

work=$(e2e_workdir tray)
cp "$E2E_DIST/set" "$work/set"
e2e_start_app "$E2E_DIST" "$work"
assert_ok "the main window appears" vd wait-window "$T" $((T_OUT * 2))
assert_ok "the notification area shows the icon with its tip" \
    wait_until "$T_OUT" output_has $'\t'"$T" vd tray-icons

# ---- the heading label: fuchsia fading to white from right to left, a black line on its bottom row
e2e_mouse_park
shot=$E2E_OUT/vorlen-label.png
e2e_screenshot "$shot"
label=$(vd control-rect "$T" "当前屏幕分辨率设置为")
if [ -n "$label" ]; then
    read -r x0 y0 lw lh <<<"$label"
    pixel() { convert "$shot" -format '%[hex:u.p{'"$1"','"$2"'}]' info: 2>/dev/null | cut -c1-6; }
    right=$(pixel $((x0 + lw - 1)) $((y0 + 2)))
    middle=$(pixel $((x0 + lw / 2)) $((y0 + 2)))
    left=$(pixel "$x0" $((y0 + 2)))
    line=$(pixel $((x0 + lw / 2)) $((y0 + lh - 1)))
    e2e_log "label $label pixels: right $right middle $middle left $left line $line"
    assert_eq "249 33" "$lw $lh" "the heading label is 249 x 33"
    assert_eq "FF01FF" "$right" "the band is near fuchsia at the label's right edge"
    assert_eq "FFFFFF" "$left" "the band is white at its left edge"
    assert_ok "the band fades in between [$middle]" \
        test "${middle:0:2}" == FF -a "${middle:4:2}" == FF -a "${middle:2:2}" != 01 -a "${middle:2:2}" != FF
    assert_eq "000000" "$line" "the bottom row is a black line"
else
    e2e_fail "the heading label is found" "$(vd controls "$T")"
fi

# ---- left clicks: to the tray and back
assert_ok "left click on the icon" e2e_tray_click "$T" left
assert_ok "the window and its taskbar button are hidden" wait_until "$T_OUT" none_shown
e2e_screenshot "$E2E_OUT/vorlen-in-tray.png"
assert_ok "the icon stays in the notification area" output_has $'\t'"$T" vd tray-icons
assert_ok "left click on the icon again" e2e_tray_click "$T" left
assert_ok "the window is shown again" wait_until "$T_OUT" output_is visible vd is-visible "$T"
assert_ok "the taskbar button is back" wait_until "$T_OUT" test "$(shown_windows)" -ge 2
assert_ok "the window is in front" wait_until "$T_OUT" vd is-foreground "$T"

# ---- the right button: the popup menu at the pointer, closed by a click elsewhere
assert_ok "right click on the icon" e2e_tray_click "$T" right
assert_ok "the popup menu opens" wait_until "$T_OUT" popup_open
assert_ok "it is the tray menu" output_has "退出" vd popup-dump "$T_OUT"
read -r px py <<<"$(xdotool getmouselocation --shell | awk -F= '/^[XY]=/ {printf "%s ", $2}')"
read -r mx my mw mh <<<"$(popup_rect)"
# The menu opens at the pointer; next to the taskbar it opens upwards and stays above the taskbar.
read -r _ tby _ _ <<<"$(vd taskbar-rect)"
assert_ok "the menu opens at the pointer [$px,$py; menu $mx $my $mw $mh; taskbar at y $tby]" \
    test "$px" -ge $((mx - 2)) -a "$px" -le $((mx + mw + 2)) -a "$py" -ge $((my - 2)) \
    -a $((my + mh)) -ge $((py < tby ? py - 2 : tby - 2)) -a $((my + mh)) -le $((py + 2))
e2e_screenshot "$E2E_OUT/vorlen-tray-menu.png"
e2e_click_at 300 120
assert_ok "a click elsewhere closes the menu" wait_until "$T_OUT" not popup_open
assert_eq "$E2E_SCREEN" "$(vd screen-size)" "closing the menu ran no command"

# The minimise button also sends the program to the tray.
assert_ok "minimise through the system command" vd syscommand "$T" minimize
assert_ok "minimising hides the window and its taskbar button" wait_until "$T_OUT" none_shown
assert_ok "left click on the icon brings it back" e2e_tray_click "$T" left
assert_ok "the window is shown again" wait_until "$T_OUT" output_is visible vd is-visible "$T"

assert_ok "close request" vd close "$T"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the program ends with exit code 0"
assert_ok "the icon leaves the notification area" wait_until "$T_OUT" not output_has $'\t'"$T" vd tray-icons
e2e_done
