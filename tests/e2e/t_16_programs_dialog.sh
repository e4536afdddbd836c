#!/bin/bash
# The dialog 程序专用分辨率 driven as a user: 选项 → 程序专用分辨率(&P)…; 添加… answered in the system's
# file-open dialog with a path typed in; a mode chosen in the combo box, which lists what the display
# offers; 确定: Vorlen.ini holds the line (the rest of the file as it was) and the watcher switches
# when the program starts. Opened again: the row clicked, 删除, 确定: the line is gone. Changes then
# left with 取消, and with Esc, leave the file as it was. The dialog's screenshot at E2E_DPI.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT
D=程序专用分辨率
OPEN=添加程序
GAME=E2E-dialog-game

work=$(e2e_workdir dialog)
cp "$E2E_DIST/set" "$work/"
cp "$E2E_BIN/fixture.exe" "$work/vgame.exe"
printf '; mine\r\n[Hotkeys]\r\npreset1=Ctrl+Alt+1\r\n' >"$work/Vorlen.ini"

ini() { tr -d '\r' <"$work/Vorlen.ini" | tr '\n' '|'; }
open_dialog() {
    assert_ok "选项 → 程序专用分辨率(&P)…" vd menu "$T" 选项 "程序专用分辨率(&P)…"
    assert_ok "the dialog appears" vd wait-window "$D" "$T_OUT"
}
# add_program <path>: 添加… and the path typed into the file-open dialog, then its OK button.
add_program() {
    assert_ok "添加…" vd click "$D" "添加…"
    assert_ok "the file-open dialog appears" vd wait-window "$OPEN" "$T_OUT"
    assert_ok "the path typed in" vd set-text "$OPEN" 0 "$(e2e_winpath "$1")"
    assert_ok "its OK button" vd click-id "$OPEN" 1
    assert_ok "the file-open dialog closes" vd wait-gone "$OPEN" "$T_OUT"
}
# click_row <row>: a click into the list view's row, as the user selects it.
click_row() {
    local x y w h
    read -r x y w h <<<"$(vd list-row-rect "$D" 0 "$1")"
    [ -n "$h" ] || return 1
    e2e_click_at $((x + 20)) $((y + h / 2))
}

e2e_start_app "$E2E_DIST" "$work"
vd wait-window "$T" $((T_OUT * 2)) >/dev/null || e2e_abort "the main window appears"

# ---- a program added with 添加…, its mode chosen, 确定
open_dialog
assert_eq "" "$(vd list-rows "$D" 0)" "no rows without a [Programs] section"
add_program "$work/vgame.exe"
assert_ok "the program's row is there, selected" \
    wait_until "$T_OUT" output_has $'selected\tvgame.exe\t' vd list-rows "$D" 0
modes=$(vd combo-items "$D" 0)
assert_contains "$modes" $'\t800 x 600，60 Hz，32 位' "the mode box lists the display's 800x600"
assert_ok "no mode the display refuses is listed" not grep -q "1024 x 600" <<<"$modes"
assert_ok "800 x 600 chosen" vd combo-choose "$D" 0 "800 x 600，60 Hz，32 位"
assert_contains "$(vd list-rows "$D" 0)" $'vgame.exe\t800 x 600，60 Hz，32 位\t1  ' "the row shows the mode chosen"
e2e_mouse_park
e2e_screenshot "$E2E_OUT/vorlen-programs-$E2E_DPI.png" "$D"
assert_ok "确定" vd click "$D" 确定
assert_ok "the dialog closes" vd wait-gone "$D" "$T_OUT"
assert_eq "; mine|[Hotkeys]|preset1=Ctrl+Alt+1||[Programs]|vgame.exe=800x600@60:32|" "$(ini)" \
    "Vorlen.ini holds the program's line, the rest as it was"

# The watcher has the list: the program's start switches, its end brings the mode back.
(cd "$work" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$work/vgame.exe" wait "$GAME") \
    >>"$E2E_OUT/$E2E_TEST_NAME.game.log" 2>&1 &
assert_ok "vgame.exe started: the desktop goes to 800x600" vd wait-screen 800x600 "$T_OUT"
assert_ok "vgame.exe has its window" vd wait-window "$GAME" "$T_OUT"
assert_ok "vgame.exe closed" vd close "$GAME"
assert_ok "its end brings $E2E_SCREEN back" vd wait-screen "$E2E_SCREEN" "$T_OUT"

# ---- opened again: the row clicked, 删除, 确定
open_dialog
assert_contains "$(vd list-rows "$D" 0)" $'vgame.exe\t800 x 600，60 Hz，32 位' "the row read back from the file"
assert_ok "a click selects the row" click_row 0
assert_ok "the row is selected" wait_until "$T_OUT" output_has $'selected\tvgame.exe' vd list-rows "$D" 0
assert_ok "删除" vd click "$D" 删除
assert_eq "" "$(vd list-rows "$D" 0)" "the row is gone"
assert_ok "确定" vd click "$D" 确定
assert_ok "the dialog closes" vd wait-gone "$D" "$T_OUT"
assert_eq "; mine|[Hotkeys]|preset1=Ctrl+Alt+1||[Programs]|" "$(ini)" "the line is gone from Vorlen.ini"

# ---- changes left with 取消, then with Esc: the file as it was
cp "$work/Vorlen.ini" "$E2E_SESSION_DIR/ini-before"
for way in 取消 Esc; do
    open_dialog
    add_program "$work/vgame.exe"
    assert_ok "the row is added ($way)" wait_until "$T_OUT" output_has $'\tvgame.exe\t' vd list-rows "$D" 0
    if [ "$way" = 取消 ]; then
        assert_ok "取消" vd click "$D" 取消
    else
        assert_ok "a click into the list" click_row 0
        assert_ok "Esc pressed" xdotool key --delay 100 Escape
    fi
    assert_ok "the dialog closes ($way)" vd wait-gone "$D" "$T_OUT"
    assert_ok "Vorlen.ini as it was ($way)" cmp -s "$E2E_SESSION_DIR/ini-before" "$work/Vorlen.ini"
done
open_dialog
assert_eq "" "$(vd list-rows "$D" 0)" "opened again: no row"
assert_ok "取消" vd click "$D" 取消

assert_ok "close" vd close "$T"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "exit code 0"
e2e_done
