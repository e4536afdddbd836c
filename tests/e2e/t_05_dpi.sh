#!/bin/bash
# The windows at 150 % scaling (144 DPI), in a session of their own with a prefix at that DPI: the
# main window, the custom resolution dialog and the About box come out at their scaled sizes with
# every pixel painted (no black block where a background, bevel, shape, panel or picture belongs),
# and the heading label's gradient runs column by column across its whole scaled width, with the
# bottom line on its last row. Screenshots go to E2E_OUT (vorlen-*-144dpi.png).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Not the shared session of run-e2e.sh (that one is at 96 DPI): a session of this file's own.
unset E2E_SESSION_DIR E2E_XVFB_PID E2E_KEEPER_PID E2E_DESKTOP_PID WINEPREFIX
export E2E_DPI=144
e2e_program_test

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT
D="自定义设置"
A="About"

# scaled <length at 96 DPI>: the length at this DPI, rounded as MulDiv does.
scaled() { echo $((($1 * E2E_DPI + 48) / 96)); }

# black_blocks <file.png>: how many pixels are the centre of a 7 x 7 block of pure black. Text,
# lines and frames are thinner; a surface nobody painted is black all over.
black_blocks() {
    convert "$1" -alpha off -colorspace gray -threshold 0 -negate -morphology Erode Square:3 \
        -format '%[fx:round(mean*w*h)]' info:
}

# client_shot <title> <file.png>: a screenshot of the window's client area (the frame and the menu
# bar left out: the system draws those).
client_shot() {
    local cx cy cw ch
    read -r cx cy cw ch <<<"$(vd client-rect "$1")" || return 1
    [ -n "$ch" ] || return 1
    import -display "$DISPLAY" -window root -crop "${cw}x${ch}+${cx}+${cy}" +repage "$2"
}

# gradient_report <file.png> <x> <y> <width> <row>: compares row `row` of the label at x,y (screen)
# with the gradient from fuchsia at the right edge to white at the left, column by column: column k
# from the right has green round(k * 255 / width), red and blue FF (an exact half may go either way).
# Prints "ok" or the first column that differs.
gradient_report() {
    local file=$1 x=$2 y=$3 w=$4 row=$5
    convert "$file" -crop "${w}x1+${x}+$((y + row))" +repage -depth 8 txt:- |
        awk -v w="$w" -F'[ ]+' '
            /^[0-9]/ {
                split($1, at, /[,:]/); col = at[1] + 0
                rgb = $2; gsub(/[()]/, "", rgb); split(rgb, c, ",")
                k = w - col
                num = k * 255; q = int(num / w); r = num - q * w
                lo = q; hi = q
                if (2 * r > w) { lo = q + 1; hi = q + 1 } else if (2 * r == w) { hi = q + 1 }
                if (c[1] != 255 || c[3] != 255 || c[2] < lo || c[2] > hi) {
                    printf "column %d (k %d): %s, green expected %d..%d\n", col, k, $2, lo, hi; bad = 1; exit
                }
                n++
            }
            END { if (!bad) print (n == w ? "ok" : "only " n " columns") }'
}

# painted_all_over <title> <file.png>: the window's client area, shot into the file, has no black
# block. (Waited for: a window just shown may not have painted yet.)
painted_all_over() {
    local blocks
    client_shot "$1" "$2" || return 1
    blocks=$(black_blocks "$2")
    echo "$blocks pixels in black blocks"
    [ "$blocks" == 0 ]
}

# heading_gradient_ok <file.png>: a screenshot into the file shows the heading's gradient on its row 2.
heading_gradient_ok() {
    local report
    e2e_screenshot "$1" || return 1
    report=$(gradient_report "$1" "$lx" "$ly" "$lw" 2)
    echo "$report"
    [ "$report" == ok ]
}

work=$(e2e_workdir dpi)
cp "$E2E_DIST/set" "$work/set"
e2e_start_app "$E2E_DIST" "$work"
assert_ok "the main window appears" vd wait-window "$T" $((T_OUT * 2))
e2e_mouse_park

# ---- the main window
read -r _ _ ow oh <<<"$(vd window-rect "$T")"
assert_eq "$(scaled 544) $(scaled 486)" "$ow $oh" "the main window is 544 x 486 scaled"
assert_ok "the main window is painted all over" \
    wait_until "$T_OUT" painted_all_over "$T" "$E2E_OUT/vorlen-main-144dpi-client.png"
e2e_screenshot "$E2E_OUT/vorlen-main-144dpi.png" "$T"

label=$(vd control-rect "$T" "当前屏幕分辨率设置为")
read -r lx ly lw lh <<<"$label"
assert_eq "$(scaled 249) $(scaled 33)" "$lw $lh" "the heading label is 249 x 33 scaled"
assert_ok "the gradient runs across all $lw columns" \
    wait_until "$T_OUT" heading_gradient_ok "$E2E_OUT/vorlen-label-144dpi.png"
line=$(convert "$E2E_OUT/vorlen-label-144dpi.png" -crop "$((lw - 2))x1+$((lx + 1))+$((ly + lh - 1))" +repage \
    -unique-colors -depth 8 txt:- | awk '/^[0-9]/ {print $3}' | sort -u | tr '\n' ' ')
assert_eq "#000000 " "$line" "the bottom line is black along the label's last row"
# row_colours <file.png> <x> <y> <width>: the colours of one row, each once.
row_colours() {
    convert "$1" -crop "${4}x1+${2}+${3}" +repage -unique-colors -depth 8 txt:- | awk '/^[0-9]/ {print $3}' |
        sort -u | tr '\n' ' '
}
assert_eq "#000000 " "$(row_colours "$E2E_OUT/vorlen-label-144dpi.png" $((lx + 1)) $((ly + lh - 2)) $((lw - 2)))" \
    "the bottom line is $(scaled 1) pixels thick: the row above the last is black too"
assert_ok "and the row above the line is the gradient's" \
    not grep -qx "#000000 " <<<"$(row_colours "$E2E_OUT/vorlen-label-144dpi.png" $((lx + 1)) $((ly + lh - 3)) $((lw - 2)))"

# ---- the custom resolution dialog
assert_ok "click 自定义设置" vd click "$T" "$D"
assert_ok "the dialog appears" vd wait-window "$D" "$T_OUT"
e2e_mouse_park
assert_ok "the dialog is painted all over" \
    wait_until "$T_OUT" painted_all_over "$D" "$E2E_OUT/vorlen-dialog-144dpi-client.png"
e2e_screenshot "$E2E_OUT/vorlen-dialog-144dpi.png" "$D"
assert_ok "cancel the dialog" vd close "$D"
assert_ok "the dialog closes" vd wait-gone "$D" "$T_OUT"

# ---- the About box
assert_ok "Help > 关于" vd menu "$T" "帮助" "关于"
assert_ok "the About box appears" vd wait-window "$A" "$T_OUT"
e2e_mouse_park
assert_ok "the About box is painted all over" \
    wait_until "$T_OUT" painted_all_over "$A" "$E2E_OUT/vorlen-about-144dpi-client.png"
e2e_screenshot "$E2E_OUT/vorlen-about-144dpi.png" "$A"
# The dotted line under the About box's heading: dots of 3 pixels and gaps of 3 at 96 DPI, scaled
# (4 or 5 pixels at 144), on the label's last $(scaled 1) rows; not the pen's 3-pixel dots on one row.
# lime_runs <file.png> <x> <y> <width>: the lengths of the runs of lime pixels along one row.
lime_runs() {
    convert "$1" -crop "${4}x1+${2}+${3}" +repage -depth 8 txt:- | awk '/^[0-9]/ {print $3}' |
        awk '{ if ($1 == "#00FF00") n++; else if (n) { printf "%d ", n; n = 0 } } END { if (n) printf "%d", n }'
}
if heading=$(vd control-rect "$A" "Vorlen屏幕分辨率设置v2.1"); then
    read -r hx hy hw hh <<<"$heading"
    e2e_screenshot "$E2E_OUT/vorlen-about-heading-144dpi.png"
    last=$(lime_runs "$E2E_OUT/vorlen-about-heading-144dpi.png" "$hx" $((hy + hh - 1)) "$hw")
    above=$(lime_runs "$E2E_OUT/vorlen-about-heading-144dpi.png" "$hx" $((hy + hh - 2)) "$hw")
    higher=$(lime_runs "$E2E_OUT/vorlen-about-heading-144dpi.png" "$hx" $((hy + hh - 3)) "$hw")
    e2e_log "About heading $heading: lime runs on the last row [$last], above [$above], higher [$higher]"
    assert_ok "the About box's dotted line: at least 20 dots on the last row" test "$(wc -w <<<"$last")" -ge 20
    assert_ok "each dot is 4 or 5 pixels long (3 at 96 DPI scaled)" \
        test -z "$(tr ' ' '\n' <<<"${last% *}" | grep -vx '[45]')"
    assert_eq "$last" "$above" "the dots are $(scaled 1) rows high: the row above the last has them too"
    assert_eq "" "$higher" "and the row above those has none"
else
    e2e_fail "the About box's heading is found" "$heading"
fi
assert_ok "OK closes the About box" vd click "$A" "OK"
assert_ok "the About box is hidden" vd wait-gone "$A" "$T_OUT"

# ---- 800 x 600: the main window is larger than the screen now, its title bar and close button stay on it
read -r _ _ ow oh <<<"$(vd window-rect "$T")"
assert_ok "click 800 * 600" vd click "$T" "800 * 600"
assert_ok "the desktop becomes 800x600" vd wait-screen 800x600 "$T_OUT"
e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：800*600" "the switch is confirmed"
# at_corner: the main window's top-left corner is the screen's.
at_corner() {
    local rect
    rect=$(vd window-rect "$T") || return 1
    [ "${rect% * *}" == "0 0" ]
}
assert_ok "the main window goes to the screen's corner" wait_until "$T_OUT" at_corner
assert_eq "0 0 $ow $oh" "$(vd window-rect "$T")" "its size kept"
e2e_screenshot "$E2E_OUT/vorlen-main-144dpi-800x600.png"
if bar=$(vd title-bar "$T" 2>&1); then
    e2e_pass "the title bar and its close button are on the screen ($bar)"
    read -r _ _ _ _ _ cx cy <<<"$bar"
    assert_ok "a real click on the close button" e2e_click_at "$cx" "$cy"
else
    e2e_fail "the title bar and its close button are on the screen" "$bar"
    vd close "$T" >/dev/null
fi
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the program ends with exit code 0"
assert_ok "and puts $E2E_SCREEN back at its exit" vd wait-screen "$E2E_SCREEN" "$T_OUT"
e2e_done
