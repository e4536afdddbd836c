#!/bin/bash
# A dialog's keys: the dialog 热键设置 opens with the focus in its first field, Tab moves it on, the
# field that had the focus gets it back when the dialog is activated again after another window had
# the activation, and Enter in a field presses the default button 确定.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT
D=热键设置
OTHER="E2E hotkey holder"

work=$(e2e_workdir keys)
cp "$E2E_DIST/set" "$work/"
e2e_start_app "$E2E_DIST" "$work"
vd wait-window "$T" $((T_OUT * 2)) >/dev/null || e2e_abort "the main window appears"
assert_ok "选项 → 热键设置(&K)…" vd menu "$T" 选项 "热键设置(&K)…"
vd wait-window "$D" "$T_OUT" >/dev/null || e2e_abort "the dialog appears"
assert_ok "the dialog is active" wait_until "$T_OUT" vd is-foreground "$D"
vd drain "$D" "$T_OUT" >/dev/null
# Field 0 (800 * 600), its 清除, field 1 (1024 * 768).
assert_ok "Tab, Tab" xdotool key --delay 100 Tab Tab

# Another window takes the activation (a small window of the fixture's, beside the dialog), then a
# click on the dialog's title bar brings it back.
(cd "$work" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$E2E_BIN/fixture.exe" hold-hotkey) \
    >>"$E2E_OUT/$E2E_TEST_NAME.other.log" 2>&1 &
OTHER_PID=$!
vd wait-window "$OTHER" "$T_OUT" >/dev/null || e2e_abort "the other window appears"
read -r ox oy ow oh <<<"$(vd client-rect "$OTHER")"
assert_ok "a click into the other window" e2e_click_at $((ox + ow / 2)) $((oy + oh / 2))
assert_ok "the other window is active" wait_until "$T_OUT" vd is-foreground "$OTHER"
read -r bx by bw bh _ <<<"$(vd title-bar "$D")"
assert_ok "a click on the dialog's title bar" e2e_click_at $((bx + bw / 3)) $((by + bh / 2))
assert_ok "the dialog is active again" wait_until "$T_OUT" vd is-foreground "$D"
vd drain "$D" "$T_OUT" >/dev/null

assert_ok "Ctrl+Alt+6 into the field that has the focus" xdotool key --delay 100 ctrl+alt+6
e2e_mouse_park
assert_ok "Enter" xdotool key --delay 100 Return
assert_ok "Enter pressed 确定: the dialog closes" vd wait-gone "$D" "$T_OUT"
assert_ok "Vorlen.ini is written" wait_until "$T_OUT" test -s "$work/Vorlen.ini"
assert_eq "[Hotkeys]|preset2=Ctrl+Alt+6|" "$(tr -d '\r' <"$work/Vorlen.ini" | tr '\n' '|')" \
    "the key went into field 1, where Tab had left the focus"

assert_ok "the other window is closed" vd close "$OTHER"
assert_ok "and ends" wait_until "$T_OUT" not e2e_alive "$OTHER_PID"
assert_ok "close" vd close "$T"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "exit code 0"
e2e_done
