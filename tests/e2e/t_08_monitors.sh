#!/bin/bash
# Two monitors with real refresh rates (Xorg's dummy driver, Wine's XRandR driver, no virtual
# desktop): Vorlen.com lists both displays with their rates, a change of display 2 (by number or by
# device name) leaves display 1's mode, rate and position alone, and an unknown display changes
# nothing; the program itself starts there, centred on the primary display, with its tray icon, and
# its exit leaves both displays as it found them. Every mode is read from X, from outside the program.
source "$(dirname "${BASH_SOURCE[0]}")/lib-monitors.sh"
mon_setup
[ -f "${E2E_DIST:-}/Vorlen.com" ] || e2e_skip "no Vorlen.com in the distribution folder [${E2E_DIST:-unset}]"

START="$MON_START_0 $MON_START_1"

# ---- list --json: both displays, where X has them, with the rates their driver offers
mon_list
assert_eq 0 "$CLI_EXIT" "list --json exits 0"
# One line per display: "number device primary WxH@HZ+X+Y:BPP" and its offered rates at 32 bits.
listed=$(python3 - "$E2E_SESSION_DIR/list.json" <<'PY' 2>&1
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
for d in doc["displays"]:
    c = d["current"]
    marked = [m for m in d["modes"] if m["current"]]
    assert len(marked) == 1 and all(marked[0][k] == c[k] for k in c), marked
    rates = sorted({m["frequency"] for m in d["modes"] if m["bitsPerPixel"] == 32})
    print(d["number"], d["device"], d["primary"],
          "%dx%d@%d+%d+%d:%d" % (c["width"], c["height"], c["frequency"], d["x"], d["y"], c["bitsPerPixel"]),
          ",".join(map(str, rates)))
PY
)
assert_eq 2 "$(grep -c . <<<"$listed")" "list --json lists two displays"
read -r n1 dev1 prim1 mode1 rates1 < <(sed -n 1p <<<"$listed")
read -r n2 dev2 prim2 mode2 rates2 < <(sed -n 2p <<<"$listed")
assert_eq '1 \\.\DISPLAY1 True' "$n1 $dev1 $prim1" "display 1 is \\\\.\\DISPLAY1, the primary"
assert_eq '2 \\.\DISPLAY2 False' "$n2 $dev2 $prim2" "display 2 is \\\\.\\DISPLAY2, not primary"
assert_eq "$(mon_head DUMMY0):32" "$mode1" "display 1's mode, rate and position are X's"
assert_eq "$(mon_head DUMMY1):32" "$mode2" "display 2's mode, rate and position are X's"
for rate in 60 75 120 144; do
    assert_contains ",$rates1," ",$rate," "display 1 offers $rate Hz"
    assert_contains ",$rates2," ",$rate," "display 2 offers $rate Hz"
done

# ---- a change of display 2 leaves display 1 alone, by number and by device name
for row in "2|1024|768" '\\.\DISPLAY2|800|600'; do
    IFS='|' read -r which width height <<<"$row"
    assert_ok "start state" mon_reset
    rate=$(mon_rate_for 2 "$width" "$height")
    mon_cli set "${width}x$height" --display "$which"
    assert_eq 0 "$CLI_EXIT" "set ${width}x$height --display $which exits 0"
    want="$MON_START_0 ${width}x$height@$rate+${MON_START_0%%x*}+0"
    what="set ${width}x$height --display $which: display 2 at ${width}x$height@$rate right of display 1, display 1 unchanged"
    if [ "$CLI_EXIT" == 0 ]; then
        assert_ok "$what" wait_until "$E2E_TIMEOUT" output_is "$want" x_heads
    else
        assert_eq "$want" "$(x_heads)" "$what"
    fi
done

# ---- an unknown display: exit code 3, nothing changed
assert_ok "start state" mon_reset
unknown=(
    "list --display 3" "set 800x600 --display 3" 'set 800x600 --display \\.\DISPLAY9' "restore --display 3" "run 800x600 --display 3 -- cmd /c exit 0"
)
for row in "${unknown[@]}"; do
    read -ra args <<<"$row"
    mon_cli "${args[@]}"
    assert_eq 3 "$CLI_EXIT" "[$row] exits 3"
    assert_eq "" "$CLI_OUT" "[$row] writes nothing to standard output"
    assert_eq "$START" "$(x_heads)" "[$row] changes no display"
done

# ---- the program on two monitors: its window centred on the primary display, its tray icon in Wine's
# own notification window, and an exit from the tray menu that leaves both displays as it found them
[ -f "$E2E_DIST/Vorlen.exe" ] || e2e_abort "the distribution folder has Vorlen.exe"
assert_ok "start state" mon_reset
work=$(e2e_workdir tray)
cp "$E2E_DIST/set" "$work/"
e2e_start_app "$E2E_DIST" "$work"
vd wait-window "$E2E_TITLE" $((E2E_TIMEOUT * 2)) >/dev/null || e2e_abort "the window appears on the two-monitor desktop"
read -r pw ph _ <<<"$(mon_head DUMMY0 | tr 'x@+' '   ')"
read -r _ _ ww wh <<<"$(vd window-rect "$E2E_TITLE")"
assert_eq "$(((pw - ww) / 2)) $(((ph - wh) / 2)) $ww $wh" "$(vd window-rect "$E2E_TITLE")" \
    "the window is centred on display 1 (${pw}x$ph), not on the whole desktop"
assert_ok "the tray icon shows" wait_until "$E2E_TIMEOUT" e2e_tray_icon_center "$E2E_TITLE"
assert_ok "a left click on the tray icon" e2e_tray_click "$E2E_TITLE" left
assert_ok "puts the window into the tray" wait_until "$E2E_TIMEOUT" not vd is-visible "$E2E_TITLE"
mon_mouse_park
assert_ok "a second one" e2e_tray_click "$E2E_TITLE" left
assert_ok "brings it back" vd wait-window "$E2E_TITLE" "$E2E_TIMEOUT"
mon_mouse_park
assert_ok "a right click on the tray icon" e2e_tray_click "$E2E_TITLE" right
assert_ok "退出 in the tray menu" vd tray-menu 退出 "$E2E_TIMEOUT"
e2e_wait_exit "$E2E_TIMEOUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the program ends with exit code 0"
assert_eq "$START" "$(x_heads)" "a start and an exit with no change leave both displays as they were"

e2e_done
