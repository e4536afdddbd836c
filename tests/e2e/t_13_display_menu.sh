#!/bin/bash
# The display the window acts on, on the two-monitor desktop: the 选项 menu's 显示器 submenu lists
# both displays with their monitors and modes, display 1 checked; choosing display 2 checks it and
# writes its ID into Vorlen.ini; the 1024 * 768 button then changes display 2 only, the restore button
# brings it back to its own start mode; after a restart the window still acts on display 2, and the
# exit restore brings it back. Every mode is read from X, from outside.
source "$(dirname "${BASH_SOURCE[0]}")/lib-monitors.sh"
mon_setup
[ -f "${E2E_DIST:-}/Vorlen.exe" ] || e2e_skip "no Vorlen.exe in the distribution folder [${E2E_DIST:-unset}]"

T=$E2E_TITLE
START="$MON_START_0 $MON_START_1"

mon_list
assert_eq 0 "$CLI_EXIT" "list --json exits 0"
# field <python expression over the display d of number $1>: read from what Vorlen.com lists.
field() {
    python3 - "$E2E_SESSION_DIR/list.json" "$1" "$2" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
d = next(d for d in doc["displays"] if d["number"] == int(sys.argv[2]))
print(eval(sys.argv[3]))
PY
}
# The submenu's item of a display: its number, its monitor (or adapter) and its mode in force.
item_of() {
    field "$1" '"%d  %s  %d x %d，%d Hz" % (d["number"], d["monitor"] or d["adapter"], d["current"]["width"], d["current"]["height"], d["current"]["frequency"])'
}
ITEM1=$(item_of 1)
ITEM2=$(item_of 2)
ID2=$(field 2 'd["id"]')
assert_eq "2  " "${ITEM2:0:3}" "display 2's item starts with its number"
# The rate the 1024 * 768 button asks for on display 2: 120 Hz is not offered there, the nearest below is.
RATE2=$(field 2 'max(m["frequency"] for m in d["modes"] if (m["width"], m["height"], m["bitsPerPixel"]) == (1024, 768, 32) and m["frequency"] <= d["current"]["frequency"])')

work=$(e2e_workdir window)
printf '1024 600\r\n800 480\r\n1 1 1' >"$work/set"
e2e_start_app "$E2E_DIST" "$work"
vd wait-window "$T" $((E2E_TIMEOUT * 2)) >/dev/null || e2e_abort "the window appears on the two-monitor desktop"
assert_eq "1024 * 768" "$(vd get-text "$T" Static 0)" "the resolution text shows display 1 as found"
assert_eq "checked" "$(vd menu-state "$T" "选项" "显示器" "$ITEM1")" "display 1 is checked at first"
assert_eq "unchecked" "$(vd menu-state "$T" "选项" "显示器" "$ITEM2")" "display 2 is not"
assert_eq 0 "$(find "$work" -iname vorlen.ini | wc -l)" "no Vorlen.ini before a choice"

assert_ok "choose display 2 in 选项 > 显示器" vd menu "$T" "选项" "显示器" "$ITEM2"
assert_ok "display 2 is checked" wait_until "$E2E_TIMEOUT" output_is checked vd menu-state "$T" "选项" "显示器" "$ITEM2"
assert_eq "unchecked" "$(vd menu-state "$T" "选项" "显示器" "$ITEM1")" "display 1 is no longer checked"
assert_ok "Vorlen.ini is written" wait_until "$E2E_TIMEOUT" test -f "$work/Vorlen.ini"
assert_eq "id=$ID2" "$(grep -i '^id=' "$work/Vorlen.ini" | tr -d '\r')" "Vorlen.ini keeps display 2 by its ID"
assert_eq "[Display]" "$(grep -i '^\[display\]' "$work/Vorlen.ini" | tr -d '\r')" "under [Display]"
assert_eq "1280 * 720" "$(vd get-text "$T" Static 0)" "the resolution text shows display 2 as found"
assert_eq "$START" "$(x_heads)" "choosing changes no display"

assert_ok "click 1024 * 768" vd click "$T" "1024 * 768"
e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：1024*768" "the switch is confirmed"
assert_ok "display 2 at 1024x768@$RATE2, display 1 left alone" \
    wait_until "$E2E_TIMEOUT" output_is "$MON_START_0 1024x768@$RATE2+1024+0" x_heads
assert_ok "click 恢复系统原来的设置" vd click "$T" "恢复系统原来的设置"
e2e_answer_box "$T"$'\t'"屏幕分辨率设置成功恢复为：1280*720" "the restore names display 2's start mode"
assert_ok "the restore brings display 2 back to its start mode" wait_until "$E2E_TIMEOUT" output_is "$START" x_heads

assert_ok "click 1024 * 768 again" vd click "$T" "1024 * 768"
e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：1024*768" "the second switch is confirmed"
assert_ok "display 2 at 1024x768@$RATE2 again" \
    wait_until "$E2E_TIMEOUT" output_is "$MON_START_0 1024x768@$RATE2+1024+0" x_heads
assert_ok "close request" vd close "$T"
e2e_wait_exit "$E2E_TIMEOUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the program ends with exit code 0"
assert_ok "the exit restore brings display 2 back" wait_until "$E2E_TIMEOUT" output_is "$START" x_heads

# ---- a restart: the window still acts on display 2
e2e_start_app "$E2E_DIST" "$work"
vd wait-window "$T" $((E2E_TIMEOUT * 2)) >/dev/null || e2e_abort "the window appears again"
assert_eq "1280 * 720" "$(vd get-text "$T" Static 0)" "after the restart the resolution text shows display 2"
assert_eq "checked" "$(vd menu-state "$T" "选项" "显示器" "$ITEM2")" "display 2 is still checked"
assert_ok "click 800 * 600" vd click "$T" "800 * 600"
e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：800*600" "the switch is confirmed"
RATE2=$(field 2 'max(m["frequency"] for m in d["modes"] if (m["width"], m["height"], m["bitsPerPixel"]) == (800, 600, 32) and m["frequency"] <= d["current"]["frequency"])')
assert_ok "display 2 at 800x600@$RATE2, display 1 left alone" \
    wait_until "$E2E_TIMEOUT" output_is "$MON_START_0 800x600@$RATE2+1024+0" x_heads
assert_ok "click 恢复系统原来的设置" vd click "$T" "恢复系统原来的设置"
e2e_answer_box "$T"$'\t'"屏幕分辨率设置成功恢复为：1280*720" "the restore is confirmed"
assert_ok "the restore brings display 2 back" wait_until "$E2E_TIMEOUT" output_is "$START" x_heads
assert_ok "close request" vd close "$T"
e2e_wait_exit "$E2E_TIMEOUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the program ends with exit code 0 again"

e2e_done
