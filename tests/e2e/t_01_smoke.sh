#!/bin/bash
# Smoke test of the real program: it starts from a folder with a settings file, with its taskbar
# button, switches the desktop to 1024x768 and back through its buttons (answering its confirmations)
# and ends on a close request.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup
e2e_start_desktop || exit 1

if [ ! -f "${E2E_DIST:-}/Vorlen.exe" ]; then
    e2e_skip "no Vorlen.exe in the distribution folder [${E2E_DIST:-unset}]"
fi

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT

work=$(e2e_workdir start)
if [ -f "$E2E_DIST/set" ]; then
    cp "$E2E_DIST/set" "$work/set"
    e2e_pass "the distribution folder has a settings file"
else
    e2e_fail "the distribution folder has a settings file" "no $E2E_DIST/set"
fi

e2e_start_app "$E2E_DIST" "$work"
# The first start in a fresh prefix takes longer.
if vd wait-window "$T" $((T_OUT * 2)) >/dev/null; then
    e2e_pass "a window titled \"$T\" appears"
else
    e2e_abort "a window titled \"$T\" appears" "it did not; the program's output: $E2E_APP_LOG"
fi
assert_eq "$E2E_SCREEN" "$(vd screen-size)" "the desktop is at $E2E_SCREEN"

# The taskbar button, there as soon as the window is, before any other window opens: one visible button
# in Shell_TrayWnd for the program's process (the application window's; the main window is owned by it
# and has none), with the program's title.
app_pid=$(vd windows | awk -F'\t' -v t="$T" '$4 == "visible" && $6 == t {print $2; exit}')
# program_buttons: the visible taskbar buttons of the program's process, "x y w h<TAB>title" each.
program_buttons() { vd taskbar-buttons | awk -F'\t' -v pid="$app_pid" '$1 == "visible" && $4 == pid {print $2 "\t" $5}'; }
has_one_button() { [ "$(program_buttons | grep -c .)" == 1 ]; }
assert_ok "the program has a taskbar button at once" wait_until "$T_OUT" has_one_button
button=$(program_buttons)
assert_eq "$T" "${button#*$'\t'}" "the taskbar button shows the program's title"
read -r _ _ bw bh <<<"${button%%$'\t'*}"
assert_ok "the taskbar button has a size on the screen (${bw:-?}x${bh:-?})" test "${bw:-0}" -gt 0 -a "${bh:-0}" -gt 0
e2e_mouse_park
e2e_screenshot "$E2E_OUT/vorlen-main.png" "$T"

assert_ok "click \"1024 * 768\"" vd click "$T" "1024 * 768"
assert_eq "$T"$'\t'"当前屏幕分辨率设置为：1024*768" "$(vd msgbox-wait "$T_OUT")" "the confirmation names 1024*768"
assert_ok "the desktop is at 1024x768" vd wait-screen 1024x768 "$T_OUT"
assert_ok "the confirmation is answered" vd msgbox-ok "$T_OUT"

assert_ok "click \"恢复系统原来的设置\"" vd click "$T" "恢复系统原来的设置"
assert_eq "$T"$'\t'"屏幕分辨率设置成功恢复为：1280*800" "$(vd msgbox-wait "$T_OUT")" \
    "the restore message names 1280*800"
assert_ok "the desktop is back at $E2E_SCREEN" vd wait-screen "$E2E_SCREEN" "$T_OUT"
assert_ok "the restore message is answered" vd msgbox-ok "$T_OUT"

assert_ok "close request" vd close "$T"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the program ends with exit code 0"
assert_ok "no window of the program is left" vd wait-gone "$T" "$T_OUT"
e2e_done
