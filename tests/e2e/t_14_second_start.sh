#!/bin/bash
# A second start while the running copy shows a box: during each box of its start-up (no settings
# file, a broken one) and during a "resolution set" box, over the main window and from the tray. The
# box comes forward, nothing of the first copy is shown early or raised over its box, there is one
# copy with one tray icon, and the first copy then survives a click on every button and window.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT
D="自定义设置"
A="About"
E="出错"

tray_icons() { vd tray-icons | awk -F'\t' -v t="$T" '$2 == t' | wc -l; }
main_windows() { vd windows | awk -F'\t' -v t="$T" '$3 !~ /^#32770$/ && $4 == "visible" && $6 == t && $5 !~ / 0 0$/' | wc -l; }
tray_choose() { e2e_tray_click "$T" right && vd tray-menu "$1" "$T_OUT" >/dev/null; }

starts=0
# second_start <what>: Vorlen.exe started again from a folder of its own ends at once with 0.
second_start() {
    local second
    starts=$((starts + 1))
    second=$(e2e_workdir "second-$starts")
    (cd "$second" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" timeout $((T_OUT * 2)) \
        wine "$E2E_DIST/Vorlen.exe") >>"$E2E_OUT/$E2E_TEST_NAME.second.log" 2>&1
    assert_eq 0 "$?" "$1: the second start ends with exit code 0"
    assert_eq "" "$(find "$second" -mindepth 1)" "$1: the second start wrote nothing where it started"
}

# box_in_front <box-title> <what>: once the first copy has taken the second start's call, its box
# (a #32770 window) is the foreground window, not a window beneath it of the same title.
box_in_front() {
    assert_ok "$2: the first copy took the call" vd drain "$1" "$T_OUT"
    assert_eq $'#32770\t'"$1" "$(vd foreground | cut -f3,4)" "$2: the box is in front"
    assert_eq 1 "$(tray_icons)" "$2: one tray icon"
}

# the_nth_button <n> <caption>: a real click in the middle of the n-th (from 1) button of the main
# window with that caption.
click_nth_button() {
    local cx cy cw ch x y w h
    read -r cx cy cw ch <<<"$(vd client-rect "$T")" || return 1
    read -r x y w h <<<"$(vd controls "$T" | awk -F'\t' -v c="$2" '$1 == "Button" && $6 == c' |
        sed -n "$1p" | cut -f5 | cut -d' ' -f1-4)"
    [ -n "$h" ] || return 1
    e2e_click_at $((cx + x + w / 2)) $((cy + y + h / 2))
}

# every_button <what>: every button of the main window, both custom dialogs and the About box work.
every_button() {
    local mode n
    for mode in "800 * 600" "1024 * 768" "1280 * 800"; do
        assert_ok "$1: click $mode" vd click "$T" "$mode"
        e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：${mode// /}" "$1: $mode is confirmed"
    done
    assert_ok "$1: click 恢复系统原来的设置" vd click "$T" "恢复系统原来的设置"
    e2e_answer_box "$T"$'\t'"屏幕分辨率设置成功恢复为：1280*800" "$1: the restore is confirmed"
    for mode in "1024 * 600" "800 * 480"; do
        assert_ok "$1: click 自定义 $mode" vd click "$T" "自定义 $mode"
        e2e_answer_box "$T"$'\t'"显示器不支持这种分辨率：${mode// /}，屏幕保持原样。" "$1: 自定义 $mode is refused"
    done
    for n in 1 2; do
        assert_ok "$1: click $D number $n" click_nth_button "$n" "$D"
        assert_ok "$1: the dialog appears" vd wait-window "$D" "$T_OUT"
        assert_eq "自定义屏幕分辨率 #$n" "$(vd get-text "$D" Static 0)" "$1: the dialog edits preset $n"
        assert_ok "$1: 取消" vd click "$D" "取消"
        assert_ok "$1: the dialog closes" vd wait-gone "$D" "$T_OUT"
    done
    assert_ok "$1: 帮助 > 关于" vd menu "$T" "帮助" "关于"
    assert_ok "$1: the About box appears" vd wait-window "$A" "$T_OUT"
    assert_ok "$1: OK" vd click "$A" "OK"
    assert_ok "$1: the About box closes" vd wait-gone "$A" "$T_OUT"
}

for fault in missing broken; do
    work=$(e2e_workdir "first-$fault")
    if [ "$fault" = broken ]; then
        printf '1024 x' >"$work/set"
        text="设置文件数据有错误！  "
    else
        text="设置文件不存在,无法读取  "
    fi
    e2e_start_app "$E2E_DIST" "$work"
    assert_ok "$fault: the start-up box appears" \
        wait_until $((T_OUT * 2)) output_has "$E"$'\t'"$text" vd msgbox-wait 1
    assert_ok "$fault: the icon is in the notification area" wait_until "$T_OUT" output_has $'\t'"$T" vd tray-icons

    second_start "$fault, during the start-up box"
    box_in_front "$E" "$fault, during the start-up box"
    assert_eq 0 "$(main_windows)" "$fault: the main window is not shown before start-up has finished"
    assert_ok "$fault: the start-up box answered" vd msgbox-ok "$T_OUT"
    assert_ok "$fault: then the main window appears" vd wait-window "$T" "$T_OUT"
    assert_eq 1 "$(main_windows)" "$fault: one main window"
    every_button "$fault"

    # A "resolution set" box over the main window: the disabled window stays beneath it.
    assert_ok "$fault: click 1024 * 768" vd click "$T" "1024 * 768"
    assert_ok "$fault: its box appears" vd msgbox-wait "$T_OUT"
    second_start "$fault, during a resolution box"
    box_in_front "$T" "$fault, during a resolution box"
    e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：1024*768" "$fault: the resolution box is still there"
    assert_ok "$fault: back to 1280 * 800" vd click "$T" "恢复系统原来的设置"
    e2e_answer_box "$T"$'\t'"屏幕分辨率设置成功恢复为：1280*800" "$fault: the restore is confirmed"

    # The same box from the tray: the program stays in the tray behind it.
    assert_ok "$fault: left click on the icon sends the program to the tray" e2e_tray_click "$T" left
    assert_ok "$fault: the window is hidden" wait_until "$T_OUT" not output_is visible vd is-visible "$T"
    assert_ok "$fault: tray 1024 * 768" tray_choose "1024 * 768"
    assert_ok "$fault: its box appears" vd msgbox-wait "$T_OUT"
    second_start "$fault, during a box from the tray"
    box_in_front "$T" "$fault, during a box from the tray"
    assert_eq 0 "$(main_windows)" "$fault: the main window stays in the tray while the box is open"
    e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：1024*768" "$fault: the tray's box is still there"
    # With no box open, a second start brings the window back as before.
    second_start "$fault, with no box open"
    assert_ok "$fault: the window is back" wait_until "$T_OUT" output_is visible vd is-visible "$T"
    assert_ok "$fault: it is in front" wait_until "$T_OUT" vd is-foreground "$T"
    every_button "$fault, after the tray"

    assert_ok "$fault: close request" vd close "$T"
    if [ "$fault" = missing ]; then
        assert_ok "$fault: the exit says the file is missing" \
            wait_until "$T_OUT" output_has "$E"$'\t'"设置文件不存在,无法保存  " vd msgbox-wait 1
        assert_ok "$fault: answered" vd msgbox-ok "$T_OUT"
    fi
    e2e_wait_exit "$T_OUT" >/dev/null
    assert_eq 0 "$E2E_APP_EXIT" "$fault: the first copy ends with exit code 0"
    assert_ok "$fault: the display is back" vd wait-screen "$E2E_SCREEN" "$T_OUT"
done
e2e_done
