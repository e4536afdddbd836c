#!/bin/bash
# The windows as a user meets them: every resolution button and tray menu item runs its command, the
# custom resolution dialog edits a preset whose button then applies it, the About box copies its title
# with a real double click, the Help menu opens its document in the associated viewer, and "退出" in
# the tray menu ends the program like the close box. Screenshots of the three windows go to E2E_OUT.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT
D="自定义设置"
A="About"

confirmed() { e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：$1" "$2: the confirmation names $1"; }
refused() { e2e_answer_box "$T"$'\t'"显示器不支持这种分辨率：$1，屏幕保持原样。" "$2: the refusal names $1"; }

# tray_choose <caption>: opens the tray menu with a real right click and chooses the item.
tray_choose() {
    e2e_tray_click "$T" right && vd tray-menu "$1" "$T_OUT" >/dev/null
}

# title_icon_shown <window-title> <icon file>: a fresh shot of the window shows the icon's 16-pixel
# image in its title bar (searched in the bar's left end, the image put on the bar's own colour).
title_icon_shown() {
    local name shot icon bar index found
    name=$(basename "$2" .ico)
    shot=$E2E_OUT/title-$name.png
    icon=$E2E_OUT/title-$name-expected.png
    e2e_screenshot "$shot" "$1" || return 1
    bar=$(convert "$shot" -format '#%[hex:u.p{5,12}]' info:) || return 1
    index=$(identify -format '%p %w\n' "$2" | awk '$2 == 16 { print $1; exit }')
    convert "$2[$index]" -background "$bar" -flatten "$icon" || return 1
    convert "$shot" -crop 40x28+0+0 +repage "$shot"
    found=$(compare -fuzz 15% -metric AE -subimage-search "$shot" "$icon" null: 2>&1)
    [[ "$found" == "0 @ "* ]] || { echo "not found in the title bar: $found"; return 1; }
}
ICONS=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../resources" && pwd)

# double_click_control <window-title> <control-text>: a real double click in the middle of a control.
double_click_control() {
    local x y w h
    read -r x y w h <<<"$(vd control-rect "$1" "$2")" || return 1
    [ -n "$h" ] || return 1
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
}

work=$(e2e_workdir windows)
mkdir -p "$work/帮助"
cp "$E2E_DIST/set" "$work/set"
cp "$E2E_DIST/帮助/"*.txt "$work/帮助/"
e2e_start_app "$E2E_DIST" "$work"
assert_ok "the main window appears" vd wait-window "$T" $((T_OUT * 2))
e2e_mouse_park
e2e_screenshot "$E2E_OUT/vorlen-main.png" "$T"
assert_ok "the main window's title bar shows the program's icon" \
    wait_until "$T_OUT" title_icon_shown "$T" "$ICONS/app.ico"

# ---- the hint of a custom preset's button: shown when the pointer rests on the button, gone when
# it leaves (the tooltip is made at the first move over a control with a hint)
hint="点击后屏幕如无反应，表示显示器不支持这种分辨率"
assert_ok "no hint shown before the pointer comes" not output_has "$hint" vd tooltip-texts
read -r bx by bw bh <<<"$(vd control-rect "$T" "自定义 1024 * 600")"
assert_ok "the pointer moves onto 自定义 1024 * 600" xdotool mousemove --sync $((bx + bw / 2)) $((by + bh / 2))
assert_ok "its hint is shown" wait_until "$T_OUT" output_has "$hint" vd tooltip-texts
e2e_mouse_park
assert_ok "the hint goes with the pointer" wait_until "$T_OUT" not output_has "$hint" vd tooltip-texts

# ---- every resolution button
for mode in "800 * 600" "1024 * 768" "1280 * 800"; do
    size=${mode// \* /x}
    assert_ok "click $mode" vd click "$T" "$mode"
    assert_ok "the desktop becomes $size" vd wait-screen "$size" "$T_OUT"
    confirmed "${mode// /}" "button $mode"
done
assert_ok "click 自定义 800 * 480" vd click "$T" "自定义 800 * 480"
refused "800*480" "button 自定义 800 * 480"
assert_ok "click 自定义 1024 * 600" vd click "$T" "自定义 1024 * 600"
refused "1024*600" "button 自定义 1024 * 600"

# ---- every tray menu item, with the program in the tray (at a small resolution the window would
# lie over Wine's taskbar, which is not kept on top)
assert_ok "left click on the icon sends the program to the tray" e2e_tray_click "$T" left
assert_ok "the window is hidden" wait_until "$T_OUT" not output_is visible vd is-visible "$T"
assert_ok "tray: 800 * 600" tray_choose "800 * 600"
assert_ok "the desktop becomes 800x600" vd wait-screen 800x600 "$T_OUT"
confirmed "800*600" "tray 800 * 600"
assert_ok "tray: 恢复系统原来的设置" tray_choose "恢复系统原来的设置"
assert_ok "the desktop is back at 1280x800" vd wait-screen 1280x800 "$T_OUT"
e2e_answer_box "$T"$'\t'"屏幕分辨率设置成功恢复为：1280*800" "tray restore is confirmed"
assert_ok "tray: 1024 * 768" tray_choose "1024 * 768"
assert_ok "the desktop becomes 1024x768" vd wait-screen 1024x768 "$T_OUT"
confirmed "1024*768" "tray 1024 * 768"
assert_ok "tray: 1280 * 800" tray_choose "1280 * 800"
assert_ok "the desktop becomes 1280x800" vd wait-screen 1280x800 "$T_OUT"
confirmed "1280*800" "tray 1280 * 800"
assert_ok "tray: 自定义 1024 * 600" tray_choose "自定义 1024 * 600"
refused "1024*600" "tray 自定义 1024 * 600"
assert_ok "tray: 自定义 800 * 480" tray_choose "自定义 800 * 480"
refused "800*480" "tray 自定义 800 * 480"
assert_ok "left click on the icon brings the window back" e2e_tray_click "$T" left
assert_ok "the window is shown" wait_until "$T_OUT" output_is visible vd is-visible "$T"

# ---- the custom resolution dialog
assert_ok "click the first 自定义设置" vd click "$T" "$D"
assert_ok "the dialog appears" vd wait-window "$D" "$T_OUT"
assert_eq "自定义屏幕分辨率 #1" "$(vd get-text "$D" Static 0)" "its title text names preset 1"
assert_eq "1024" "$(vd get-text "$D" Edit 0)" "the width field holds preset 1's width"
assert_eq "600" "$(vd get-text "$D" Edit 1)" "the height field holds preset 1's height"
assert_ok "type letters, a sign and a space into the width" vd type "$D" 0 "a- x"
assert_eq "1024" "$(vd get-text "$D" Edit 0)" "the key filter keeps the field unchanged"
e2e_mouse_park
e2e_screenshot "$E2E_OUT/vorlen-dialog.png" "$D"
assert_ok "the dialog's title bar shows its icon" wait_until "$T_OUT" title_icon_shown "$D" "$ICONS/form2.ico"
assert_ok "width 1280" vd set-text "$D" 0 1280
assert_ok "height 720" vd set-text "$D" 1 720
assert_ok "OK" vd click "$D" "确定"
assert_ok "the dialog closes" vd wait-gone "$D" "$T_OUT"
assert_ok "the button shows the new preset" output_has "自定义 1280 * 720" vd controls "$T"
assert_ok "the tray item shows it too" tray_choose "自定义 1280 * 720"
assert_ok "the tray item switches to 1280x720" vd wait-screen 1280x720 "$T_OUT"
confirmed "1280*720" "tray 自定义 1280 * 720"
assert_ok "restore" vd click "$T" "恢复系统原来的设置"
e2e_answer_box "$T"$'\t'"屏幕分辨率设置成功恢复为：1280*800" "restore is confirmed"
assert_ok "click 自定义 1280 * 720" vd click "$T" "自定义 1280 * 720"
assert_ok "the button switches to 1280x720" vd wait-screen 1280x720 "$T_OUT"
confirmed "1280*720" "button 自定义 1280 * 720"

# ---- the About box
assert_ok "Help > 关于" vd menu "$T" "帮助" "关于"
assert_ok "the About box appears" vd wait-window "$A" "$T_OUT"
e2e_mouse_park
e2e_screenshot "$E2E_OUT/vorlen-about.png" "$A"
printf 'nothing yet' | xclip -selection clipboard
assert_ok "double click on the title" double_click_control "$A" "$T"
assert_ok "the clipboard holds the title" \
    wait_until "$T_OUT" output_is "$T" xclip -o -selection clipboard
assert_ok "OK closes the About box" vd click "$A" "OK"
assert_ok "the About box is hidden" vd wait-gone "$A" "$T_OUT"

# ---- Help > 帮助 opens the document in the associated viewer
viewer_open() { vd windows | awk -F'\t' '$4 == "visible" && index($6, "帮助.txt")' | grep -q .; }
assert_ok "Help > 帮助" vd menu "$T" "帮助" "帮助"
assert_ok "the viewer shows 帮助.txt" wait_until "$T_OUT" viewer_open
e2e_screenshot "$E2E_OUT/vorlen-help.png"
viewer=$(vd windows | awk -F'\t' '$4 == "visible" && index($6, "帮助.txt") {print $6; exit}')
[ -n "$viewer" ] && vd close "$viewer" >/dev/null

# ---- 退出 in the tray menu: restores the display and saves the settings like the close box
assert_ok "untick 退出时自动恢复系统原来的颜色质量" vd menu "$T" "选项" "退出时自动恢复系统原来的颜色质量"
assert_ok "tray: 退出" tray_choose "退出"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the program ends with exit code 0"
assert_eq "$E2E_SCREEN" "$(vd screen-size)" "the resolution found at start is restored at exit"
assert_eq "$(printf '1280 720\r\n800 480\r\n1 0 1' | od -An -c)" "$(od -An -c "$work/set")" \
    "the settings file holds the edited preset and the options"
e2e_done
