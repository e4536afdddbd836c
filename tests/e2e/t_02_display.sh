#!/bin/bash
# Display control and the settings file, as a user meets them: a colour-depth change seen inside the
# program, a resolution switch with its confirmation, a preset the display refuses, the restore, the
# settings file written at exit, and a start without a settings file.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT

# ---- with a settings file
work=$(e2e_workdir with-set)
printf '1024 600\r\n800 480\r\n1 1 1' >"$work/set"
e2e_start_app "$E2E_DIST" "$work"
assert_ok "the main window appears" vd wait-window "$T" $((T_OUT * 2))
assert_eq "1280 * 800" "$(vd get-text "$T" Static 0)" "the resolution text shows what was found at start"
assert_eq "checked" "$(vd menu-state "$T" "颜色质量" "真彩色 32位")" "32 bits carries the mark at start"

assert_ok "pick 真彩色 16位" vd menu "$T" "颜色质量" "真彩色 16位"
assert_ok "the program's desktop reports 16 bits" wait_until "$T_OUT" output_is 16 vd bits "$T"
assert_eq "checked" "$(vd menu-state "$T" "颜色质量" "真彩色 16位")" "the mark moves to 16 bits"
assert_eq "unchecked" "$(vd menu-state "$T" "颜色质量" "真彩色 32位")" "32 bits loses the mark"
assert_eq "$E2E_SCREEN" "$(vd screen-size)" "a colour change keeps the resolution"

assert_ok "click 1024 * 768" vd click "$T" "1024 * 768"
assert_ok "the desktop becomes 1024x768" vd wait-screen 1024x768 "$T_OUT"
e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：1024*768" "the confirmation names 1024*768"

assert_ok "click the custom preset 1024 * 600" vd click "$T" "自定义 1024 * 600"
e2e_answer_box "$T"$'\t'"显示器不支持这种分辨率：1024*600，屏幕保持原样。" "a refused preset is reported, not confirmed"
assert_eq "1024x768" "$(vd screen-size)" "the refused preset leaves the desktop as it was"

assert_ok "click 恢复系统原来的设置" vd click "$T" "恢复系统原来的设置"
assert_ok "the desktop is back at $E2E_SCREEN" vd wait-screen "$E2E_SCREEN" "$T_OUT"
e2e_answer_box "$T"$'\t'"屏幕分辨率设置成功恢复为：1280*800" "the restore is confirmed"

assert_ok "untick 更改后出现确认框" vd menu "$T" "选项" "更改后出现确认框"
assert_eq "unchecked" "$(vd menu-state "$T" "选项" "更改后出现确认框")" "the option is unticked"
assert_ok "close request" vd close "$T"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the program ends with exit code 0"
assert_eq "$(printf '1024 600\r\n800 480\r\n1 1 0' | od -An -c)" "$(od -An -c "$work/set")" \
    "the settings file holds the expected bytes"
assert_eq "" "$(find "$work" -mindepth 1 ! -name set)" "the save leaves no other file behind"

# ---- without a settings file
work=$(e2e_workdir without-set)
e2e_start_app "$E2E_DIST" "$work"
e2e_answer_box "出错"$'\t'"设置文件不存在,无法读取  $(e2e_winpath "$work")\\set" \
    "a missing settings file is reported at start with its full path"
assert_ok "the main window appears after the message" vd wait-window "$T" "$T_OUT"
assert_ok "close request" vd close "$T"
e2e_answer_box "出错"$'\t'"设置文件不存在,无法保存  $(e2e_winpath "$work")\\set" "and again at exit"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the program ends with exit code 0"
assert_ok "no settings file is created" not test -e "$work/set"
e2e_done
