#!/bin/bash
# Modes on two monitors with real refresh rates, as the program's users have them (display 1 at
# 1024x768@75, display 2 at 1280x720@120 to its right): the window's 800 * 600 button keeps display
# 1's refresh rate and leaves display 2 alone, the restore button and the exit restore bring both back
# exactly (size, depth, rate and position); the command line keeps the rate of a mode left without
# one, leaves the other display alone, finds a display by its device name or its monitor's ID, lists
# both with their monitors; an unknown ID changes nothing. The window's restore brings back what the
# program found, also after another program rewrote the stored settings. Every mode is read from X, from outside.
source "$(dirname "${BASH_SOURCE[0]}")/lib-monitors.sh"
mon_setup
[ -f "${E2E_DIST:-}/Vorlen.exe" ] || e2e_skip "no Vorlen.exe in the distribution folder [${E2E_DIST:-unset}]"

T=$E2E_TITLE
START="$MON_START_0 $MON_START_1"

# What the drivers offer and the displays' IDs, from list --json (the shape is checked below).
mon_list
assert_eq 0 "$CLI_EXIT" "list --json exits 0"
cp "$E2E_SESSION_DIR/list.json" "$E2E_OUT/monitors-list.json" # kept for a look

# ---- list --json: both displays, each with its monitor and its ID after the adapter, rates 60 to 144
shape=$(python3 - "$E2E_SESSION_DIR/list.json" <<'PY' 2>&1
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
for d in doc["displays"]:
    keys = list(d)
    assert keys[:5] == ["number", "device", "adapter", "monitor", "id"], keys
    assert d["id"], d
    rates = sorted({m["frequency"] for m in d["modes"] if m["bitsPerPixel"] == 32})
    print(d["number"], d["device"], " ".join(str(r) for r in (60, 75, 120, 144) if r in rates))
ids = [d["id"].lower() for d in doc["displays"]]
assert len(set(ids)) == len(ids), ids
PY
)
assert_eq '1 \\.\DISPLAY1 60 75 120 144'$'\n''2 \\.\DISPLAY2 60 75 120 144' "$shape" \
    "list --json: two displays, each with its monitor and a distinct ID after the adapter, rates 60 to 144"
ID2=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["displays"][1]["id"])' "$E2E_SESSION_DIR/list.json")
mon_cli list --display 2
assert_eq 0 "$CLI_EXIT" "list --display 2 exits 0"
assert_contains "$CLI_OUT" "ID：$ID2" "the text list shows the ID too"

# ---- the window: the 800 * 600 button, the restore button, the exit restore
RATE1=$(mon_rate_for 1 800 600)
SWITCHED="800x600@$RATE1+0+0 ${MON_START_1%%+*}+800+0"
work=$(e2e_workdir window)
printf '1024 600\r\n800 480\r\n1 1 1' >"$work/set"
e2e_start_app "$E2E_DIST" "$work"
vd wait-window "$T" $((E2E_TIMEOUT * 2)) >/dev/null || e2e_abort "the window appears on the two-monitor desktop"
assert_eq "1024 * 768" "$(vd get-text "$T" Static 0)" "the resolution text shows display 1 as found"

# A depth change keeps the size and the rate of display 1 and leaves display 2 alone.
assert_ok "pick 真彩色 16位" vd menu "$T" "颜色质量" "真彩色 16位"
assert_ok "the program's process sees 16 bits" wait_until "$E2E_TIMEOUT" output_is 16 vd bits "$T"
assert_eq "$START" "$(x_heads)" "the depth change keeps display 1 at 1024x768@75 and display 2 as it was"
assert_ok "pick 真彩色 32位 again" vd menu "$T" "颜色质量" "真彩色 32位"
assert_ok "the program's process sees 32 bits again" wait_until "$E2E_TIMEOUT" output_is 32 vd bits "$T"
assert_eq "$START" "$(x_heads)" "and so does the change back"

assert_ok "click 800 * 600" vd click "$T" "800 * 600"
e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：800*600" "the switch is confirmed"
assert_ok "display 1 at 800x600@$RATE1 (the rate in force, offered), display 2 as it was, right of display 1" \
    wait_until "$E2E_TIMEOUT" output_is "$SWITCHED" x_heads

assert_ok "click 恢复系统原来的设置" vd click "$T" "恢复系统原来的设置"
e2e_answer_box "$T"$'\t'"屏幕分辨率设置成功恢复为：1024*768" "the restore is confirmed"
assert_ok "the restore brings both displays back exactly" wait_until "$E2E_TIMEOUT" output_is "$START" x_heads
assert_ok "Wine sees both as found, depth included" wait_until "$E2E_TIMEOUT" mon_wine_sees \
    '\\.\DISPLAY1 1024x768@75:32 0 0 primary' '\\.\DISPLAY2 1280x720@120:32 1024 0 secondary'

# Another program changes display 1 for good (into the stored settings): the restore still brings back
# what the program found at start, where Vorlen.com restore (the stored settings) goes to the new one.
assert_ok "click 800 * 600" vd click "$T" "800 * 600"
e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：800*600" "the switch is confirmed"
assert_ok "display 1 at 800x600@$RATE1" wait_until "$E2E_TIMEOUT" output_is "$SWITCHED" x_heads
assert_ok "another program stores 1280x720@60 for display 1" vd store-mode '\\.\DISPLAY1' 1280 720 60
assert_ok "display 1 at 1280x720@60" wait_until "$E2E_TIMEOUT" output_has "1280x720@60+0+0 " x_heads
assert_ok "click 恢复系统原来的设置" vd click "$T" "恢复系统原来的设置"
e2e_answer_box "$T"$'\t'"屏幕分辨率设置成功恢复为：1024*768" "the restore is confirmed"
assert_ok "the restore brings both displays back as found, not as stored since" \
    wait_until "$E2E_TIMEOUT" output_is "$START" x_heads
mon_cli restore
assert_eq 0 "$CLI_EXIT" "Vorlen.com restore exits 0"
assert_ok "Vorlen.com restore goes to the stored settings: display 1 at 1280x720@60" \
    wait_until "$E2E_TIMEOUT" output_has "1280x720@60+0+0 " x_heads
assert_ok "start state" mon_reset

assert_ok "click 800 * 600 again" vd click "$T" "800 * 600"
e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：800*600" "the second switch is confirmed"
assert_ok "display 1 at 800x600@$RATE1 again" wait_until "$E2E_TIMEOUT" output_is "$SWITCHED" x_heads
# Display 2 changed meanwhile by another program: the exit restore brings it back as found too.
mon_cli set 1024x768@60 --display 2
assert_eq 0 "$CLI_EXIT" "meanwhile display 2 is set to 1024x768@60 from outside"
assert_ok "display 2 at 1024x768@60" wait_until "$E2E_TIMEOUT" output_is "800x600@$RATE1+0+0 1024x768@60+800+0" x_heads
assert_ok "close request" vd close "$T"
e2e_wait_exit "$E2E_TIMEOUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the program ends with exit code 0"
assert_ok "the exit restore brings both displays back exactly" wait_until "$E2E_TIMEOUT" output_is "$START" x_heads

# ---- the command line: a rate left out, the other display left alone, by device name and by ID
assert_ok "start state" mon_reset
mon_cli set 800x600
assert_eq 0 "$CLI_EXIT" "set 800x600 exits 0"
assert_eq "显示器 1 已设置为 800x600@$RATE1:32。" "$CLI_OUT" "it names the rate it asked for"
assert_ok "set 800x600 keeps display 1's rate ($RATE1 Hz) and leaves display 2 as it was" \
    wait_until "$E2E_TIMEOUT" output_is "$SWITCHED" x_heads

for which in 2 '\\.\display2' "$ID2" "${ID2,,}"; do
    assert_ok "start state" mon_reset
    rate=$(mon_rate_for 2 1024 768)
    mon_cli set 1024x768 --display "$which"
    assert_eq 0 "$CLI_EXIT" "set 1024x768 --display $which exits 0"
    assert_ok "display 2 at 1024x768@$rate (the nearest rate to 120 offered), display 1 left alone" \
        wait_until "$E2E_TIMEOUT" output_is "$MON_START_0 1024x768@$rate+1024+0" x_heads
done

assert_ok "start state" mon_reset
for which in "${ID2}0" '\\.\DISPLAY9' 'Vorlen'; do
    mon_cli set 800x600 --display "$which"
    assert_eq 3 "$CLI_EXIT" "set 800x600 --display $which: no such display, exit 3"
    assert_eq "$START" "$(x_heads)" "set 800x600 --display $which changes no display"
done

e2e_done
