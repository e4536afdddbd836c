#!/bin/bash
# The harness tests itself on its own fixture program (fixture/fixture.cpp): every driver command that
# the program's tests rely on, against a program whose behaviour is known.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup
e2e_start_desktop || exit 1

T="Vorlen测试夹具"
T_OUT=$E2E_TIMEOUT

work=$(e2e_workdir run)
e2e_start_app "$E2E_BIN" "$work" fixture.exe
vd wait-window "$T" "$T_OUT" >/dev/null || e2e_abort "the fixture's window appears"
e2e_pass "the fixture's window appears"
assert_eq "$E2E_SCREEN" "$(vd screen-size)" "the desktop starts at $E2E_SCREEN"
assert_eq "1280 * 800" "$(vd get-text "$T" Static 1)" "get-text reads the fixture's resolution text"
e2e_mouse_park
e2e_screenshot "$E2E_OUT/fixture-window.png" "$T"

# Buttons, message boxes, resolution.
assert_ok "click the button \"1024 * 768\"" vd click "$T" "1024 * 768"
assert_eq "$T"$'\t'"当前屏幕分辨率设置为：1024*768" "$(vd msgbox-wait "$T_OUT")" "the confirmation box is read"
assert_ok "the desktop is at 1024x768" vd wait-screen 1024x768 "$T_OUT"
assert_ok "the box is answered" vd msgbox-ok "$T_OUT"
assert_ok "no box is left" not vd msgbox-wait 0
assert_eq "1024 * 768" "$(vd get-text "$T" Static 1)" "the resolution text follows the click"

# A box without an owner, of the same process.
assert_ok "click the button \"打个招呼\"" vd click "$T" "打个招呼"
assert_eq "夹具消息"$'\t'"你好，世界！" "$(vd msgbox-ok "$T_OUT")" "an ownerless box is found and answered"
assert_ok "the ownerless box is gone" vd wait-gone "夹具消息" "$T_OUT"

# Menus.
assert_eq "checked" "$(vd menu-state "$T" 选项 更改后出现确认框)" "the option starts ticked"
assert_ok "invoke the option" vd menu "$T" 选项 更改后出现确认框
assert_eq "unchecked" "$(vd menu-state "$T" 选项 更改后出现确认框)" "the option is unticked by the menu command"
assert_ok "click \"恢复系统原来的设置\" with the option off" vd click "$T" "恢复系统原来的设置"
assert_ok "the desktop is back at $E2E_SCREEN" vd wait-screen "$E2E_SCREEN" "$T_OUT"
# The click has been taken (click waits for that) and the box would come before the mode change.
assert_ok "no confirmation once the option is off" not vd msgbox-wait 1
assert_ok "invoke the option again" vd menu "$T" 选项 更改后出现确认框
assert_eq "checked" "$(vd menu-state "$T" 选项 更改后出现确认框)" "the option is ticked again"
assert_ok "a missing menu item is reported" not vd menu "$T" 选项 没有这一项

# Colour depth, seen inside the fixture's process only.
assert_eq "32" "$(vd bits "$T")" "the fixture sees 32 bits at start"
assert_ok "invoke \"真彩色 16位\"" vd menu "$T" 颜色质量 "真彩色 16位"
assert_eq "16" "$(vd bits "$T")" "the fixture's process sees 16 bits after its change"
assert_eq "checked" "$(vd menu-state "$T" 颜色质量 "真彩色 16位")" "the 16-bit item is ticked"
assert_eq "unchecked" "$(vd menu-state "$T" 颜色质量 "真彩色 32位")" "the 32-bit item is unticked"

# Edit fields: typed characters pass the key filter, WM_SETTEXT does not.
assert_ok "type into the edit" vd type "$T" 0 "12a3-4"
assert_eq "1234" "$(vd get-text "$T" Edit 0)" "typed characters go through the key filter"
assert_ok "set the edit's text" vd set-text "$T" 0 "x800"
assert_eq "x800" "$(vd get-text "$T" Edit 0)" "set-text replaces the text"

# The tray icon, with real mouse clicks.
# Wine draws the only icon into the last cell at the right end of the taskbar, whatever the screen size.
icon_at_right_end() {
    local tx ty tw th bx by bw bh
    read -r tx ty tw th <<<"$(vd tray-rect)"
    read -r bx by bw bh <<<"$(vd taskbar-rect)"
    assert_eq "$((bx + bw)) $by $bh" "$((tx + tw)) $ty $th" "the icon sits at the taskbar's right end ($1)"
}
assert_contains "$(vd tray-icons)" $'\t'"$T" "the tray icon is listed with its tip"
icon_at_right_end "$E2E_SCREEN"
assert_ok "left click on the tray icon" e2e_tray_click "$T" left
assert_ok "the window hides" wait_until "$T_OUT" output_is hidden vd is-visible "$T"
assert_ok "left click on the tray icon again" e2e_tray_click "$T" left
assert_ok "the window shows again" wait_until "$T_OUT" vd is-visible "$T"
assert_ok "the window is in front" wait_until "$T_OUT" vd is-foreground "$T"
assert_ok "minimise through the title bar's command" vd syscommand "$T" minimize
assert_ok "the window is minimised" wait_until "$T_OUT" output_is minimized vd is-visible "$T"
assert_ok "restore through the title bar's command" vd syscommand "$T" restore
assert_ok "the window is shown again after restore" wait_until "$T_OUT" vd is-visible "$T"
e2e_mouse_park
xdotool mousemove --sync $(e2e_tray_icon_center "$T")
assert_ok "hovering over the icon shows its tip" wait_until "$T_OUT" output_has "$T" vd tooltip-texts
e2e_mouse_park
assert_ok "click \"1024 * 768\" again" vd click "$T" "1024 * 768"
assert_ok "answer its box" vd msgbox-ok "$T_OUT"
assert_ok "the desktop is at 1024x768 again" vd wait-screen 1024x768 "$T_OUT"
icon_at_right_end 1024x768
assert_ok "right click on the tray icon at 1024x768" e2e_tray_click "$T" right
assert_contains "$(vd popup-dump "$T_OUT")" "恢复系统原来的设置" "the tray popup menu opens"
assert_ok "choose \"恢复系统原来的设置\" in the tray menu" vd tray-menu "恢复系统原来的设置"
assert_ok "the tray menu item ran: desktop at $E2E_SCREEN" vd wait-screen "$E2E_SCREEN" "$T_OUT"
assert_eq "$T"$'\t'"屏幕分辨率设置成功恢复为：1280*800" "$(vd msgbox-ok "$T_OUT")" "its confirmation is answered"
e2e_screenshot "$E2E_OUT/fixture-desktop.png"

# Ending: "退出" in the tray menu ends the fixture with exit code 3.
assert_ok "right click on the tray icon" e2e_tray_click "$T" right
assert_ok "choose \"退出\" in the tray menu" vd tray-menu "退出"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 3 "$E2E_APP_EXIT" "the fixture's exit code comes through"
assert_ok "the window is gone" vd wait-gone "$T" "$T_OUT"
assert_eq "$E2E_SCREEN" "$(vd screen-size)" "the desktop stays at $E2E_SCREEN after the fixture"

# A second run ends on a close request with exit code 0.
e2e_start_app "$E2E_BIN" "$work" fixture.exe
assert_ok "the fixture starts again" vd wait-window "$T" "$T_OUT"
assert_ok "close request" vd close "$T"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "exit code 0 after a close request"
e2e_done
