#!/bin/bash
# Hotkeys: a key pressed into the dialog 热键设置 is saved in Vorlen.ini, shown in the tray menu, and
# after a restart still there and switching the mode when pressed; a key another program holds is
# shown as taken in the dialog and named in a balloon of the tray icon at start, not in a box.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT
D=热键设置
HOLDER="E2E hotkey holder"

# The centre, on the screen, of the index-th (0-based) hotkey field of the dialog.
field_centre() {
    local line cx cy cw ch x y w h
    line=$(vd controls "$D" | awk -F'\t' -v i="$1" '$1 == "msctls_hotkey32" && $2 == i {print $5; exit}')
    [ -n "$line" ] || return 1
    read -r x y w h _ <<<"$line"
    read -r cx cy cw ch <<<"$(vd client-rect "$D")"
    echo "$((cx + x + w / 2)) $((cy + y + h / 2))"
}
# The tray menu's items as the popup shows them (caption<TAB>id...), the menu closed again unchosen.
tray_menu_items() {
    e2e_tray_click "$T" right || return 1
    vd popup-dump "$T_OUT" || return 1
    vd tray-menu "恢复系统原来的设置" "$T_OUT" >/dev/null # changes nothing while the mode is the start's
}
ini_line() { tr -d '\r' <"$work/Vorlen.ini" | grep -ix "$1"; }

# ---- first run: no Vorlen.ini; a key pressed into the dialog
work=$(e2e_workdir first)
cp "$E2E_DIST/set" "$work/"
e2e_start_app "$E2E_DIST" "$work"
vd wait-window "$T" $((T_OUT * 2)) >/dev/null || e2e_abort "the main window appears"
assert_ok "no Vorlen.ini is made at start" not test -e "$work/Vorlen.ini"
assert_ok "选项 → 热键设置(&K)…" vd menu "$T" 选项 "热键设置(&K)…"
assert_ok "the dialog appears" vd wait-window "$D" "$T_OUT"
assert_eq 7 "$(vd controls "$D" | awk -F'\t' '$1 == "msctls_hotkey32"' | wc -l)" "seven hotkey fields"
assert_eq 7 "$(vd controls "$D" | awk -F'\t' '$1 == "Button" && $6 == "清除"' | wc -l)" "a 清除 button each"
at=$(field_centre 1) || e2e_abort "the field of 1024 * 768 is found"
# shellcheck disable=SC2086
e2e_click_at $at
assert_ok "Ctrl+Alt+7 pressed into the field" xdotool key --delay 100 ctrl+alt+7
e2e_mouse_park
e2e_screenshot "$E2E_OUT/vorlen-hotkeys-$E2E_DPI.png" "$D"
assert_ok "确定" vd click "$D" 确定
assert_ok "the dialog closes" vd wait-gone "$D" "$T_OUT"
assert_ok "Vorlen.ini is written at 确定" wait_until "$T_OUT" test -s "$work/Vorlen.ini"
assert_eq "[Hotkeys]|preset2=Ctrl+Alt+7|" "$(tr -d '\r' <"$work/Vorlen.ini" | tr '\n' '|')" \
    "Vorlen.ini holds the key, in the form menus show"
assert_ok "no BOM: the file starts with [" test "$(head -c 1 "$work/Vorlen.ini")" == "["
items=$(tray_menu_items)
assert_contains "$items" "1024 * 768"$'\t'"Ctrl+Alt+7" "the tray item shows its key after a tab"
assert_contains "$items" $'800 * 600\tid=' "an item without a key keeps its text"
assert_ok "close" vd close "$T"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "exit code 0, without a message"
assert_ok "the key is still in the file" ini_line "preset2=Ctrl+Alt+7"

# ---- another program holds Ctrl+Alt+3; the file is edited by hand to ask for it too
(cd "$work" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$E2E_BIN/fixture.exe" hold-hotkey) \
    >>"$E2E_OUT/$E2E_TEST_NAME.holder.log" 2>&1 &
HOLDER_PID=$!
assert_ok "the holder has the key" vd wait-window "$HOLDER" "$T_OUT"
printf 'preset3 = ctrl+alt+3\r\n; mine\r\n[Programs]\r\ngame.exe=1024x768\r\n' >>"$work/Vorlen.ini"

# ---- second run: the key from the file works; the taken one is named in a balloon and the dialog
e2e_start_app "$E2E_DIST" "$work"
vd wait-window "$T" $((T_OUT * 2)) >/dev/null || e2e_abort "the main window appears again"
assert_ok "the balloon names the taken key" \
    wait_until "$T_OUT" output_has "热键 Ctrl+Alt+3 已被其他程序占用。" vd tooltip-texts
assert_ok "and no message box is shown" not vd msgbox-wait 1
e2e_screenshot "$E2E_OUT/vorlen-hotkey-balloon.png"
items=$(tray_menu_items)
assert_contains "$items" "1024 * 768"$'\t'"Ctrl+Alt+7" "after the restart the tray item still shows its key"
assert_contains "$items" "1280 * 800"$'\t'"Ctrl+Alt+3" "the taken key is in force in the menu too"
assert_ok "pressing Ctrl+Alt+7" xdotool key --delay 100 ctrl+alt+7
e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：1024*768" "the key says what the button says"
assert_ok "the desktop is at 1024x768" vd wait-screen 1024x768 "$T_OUT"
assert_ok "恢复系统原来的设置" vd click "$T" "恢复系统原来的设置"
e2e_answer_box "$T"$'\t'"屏幕分辨率设置成功恢复为：1280*800" "the restore"
assert_ok "the desktop is back at 1280x800" vd wait-screen 1280x800 "$T_OUT"

assert_ok "选项 → 热键设置(&K)…" vd menu "$T" 选项 "热键设置(&K)…"
assert_ok "the dialog appears" vd wait-window "$D" "$T_OUT"
assert_ok "the taken key is shown as taken in the dialog" output_has "已被其他程序占用" vd controls "$D"
e2e_mouse_park
e2e_screenshot "$E2E_OUT/vorlen-hotkeys-taken-$E2E_DPI.png" "$D"
assert_ok "取消" vd click "$D" 取消
assert_ok "the dialog closes" vd wait-gone "$D" "$T_OUT"
assert_ok "close" vd close "$T"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "exit code 0"
assert_ok "the hand-written lines are kept" ini_line "preset3 = ctrl+alt+3"
assert_ok "the unknown section is kept" ini_line "game.exe=1024x768"

assert_ok "the holder is closed" vd close "$HOLDER"
assert_ok "and ends" wait_until "$T_OUT" not e2e_alive "$HOLDER_PID"
e2e_done
