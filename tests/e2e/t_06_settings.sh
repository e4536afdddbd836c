#!/bin/bash
# The settings survive what users and the system do to them: a read-only `set` is left as it is and
# the exit says why; a hidden one stays hidden; a `set` that is a symbolic link stays one; start folders of 252 and 258 characters
# load and save like any other; a log-off saves the changed option and restores the display; a second
# start brings the running copy back from the tray instead of running beside it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT
SAVED=$'1280 720\r\n800 600\r\n1 1 1'

bytes() { od -An -c "$1"; }
others_beside_set() { find "$1" -mindepth 1 -maxdepth 1 ! -name set; }
# The folder `base`/... whose Windows path (Z: and the Unix path) is exactly `length` characters long.
folder_of_length() {
    local dir=$1 length=$2 left part
    while left=$((length - 2 - ${#dir})); ((left > 0)); do
        ((left >= 2)) || { e2e_log "cannot make $dir one character longer"; return 1; }
        part=$(head -c $((left > 201 ? 100 : left - 1)) /dev/zero | tr '\0' 'v')
        dir=$dir/$part
    done
    mkdir -p "$dir" && echo "$dir"
}
# Ends the program with a close request; a message box that holds it up is a failure, read and answered.
close_without_a_message() {
    assert_ok "close request" vd close "$T"
    if ! e2e_wait_exit "$T_OUT" >/dev/null; then
        e2e_fail "$1: the program ends without a message" "$(vd msgbox-wait 2)"
        vd msgbox-ok 5 >/dev/null
        e2e_wait_exit "$T_OUT" >/dev/null
    fi
    assert_eq 0 "$E2E_APP_EXIT" "$1: the program ends with exit code 0"
}

# ---- a read-only settings file
work=$(e2e_workdir read-only)
printf '%s' "$SAVED" >"$work/set"
chmod 444 "$work/set"
e2e_start_app "$E2E_DIST" "$work"
assert_ok "the main window appears" vd wait-window "$T" $((T_OUT * 2))
assert_ok "untick 更改后出现确认框, a change the save would write" vd menu "$T" "选项" "更改后出现确认框"
assert_ok "close request" vd close "$T"
assert_eq "$T"$'\t'"无法保存设置文件 $(e2e_winpath "$work")\\set：文件是只读的。原文件保持不变。" \
    "$(vd msgbox-wait "$T_OUT")" "the exit reports the read-only file, with one full stop"
e2e_screenshot "$E2E_OUT/vorlen-read-only-set.png"
assert_ok "the report is answered" vd msgbox-ok "$T_OUT"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the shut-down goes on: exit code 0"
assert_eq "$(printf '%s' "$SAVED" | od -An -c)" "$(bytes "$work/set")" "the read-only file keeps its bytes"
assert_eq 444 "$(stat -c %a "$work/set")" "and stays read-only"
assert_eq "" "$(others_beside_set "$work")" "nothing is left beside set"

# ---- a hidden settings file
attributes() { wine attrib "$(e2e_winpath "$1")" 2>/dev/null | tr -d '\r' | awk '{NF--; print}' | tr -d ' '; }
work=$(e2e_workdir hidden)
printf '%s' "$SAVED" >"$work/set"
assert_ok "attrib +h set" wine attrib +h "$(e2e_winpath "$work/set")"
assert_eq "AH" "$(attributes "$work/set")" "set is hidden before the run"
e2e_start_app "$E2E_DIST" "$work"
assert_ok "the main window appears" vd wait-window "$T" $((T_OUT * 2))
assert_ok "untick 更改后出现确认框" vd menu "$T" "选项" "更改后出现确认框"
close_without_a_message "hidden set"
assert_eq "$(printf '1280 720\r\n800 600\r\n1 1 0' | od -An -c)" "$(bytes "$work/set")" "the hidden file holds the save"
assert_eq "AH" "$(attributes "$work/set")" "and is still hidden"
assert_eq "" "$(others_beside_set "$work")" "nothing is left beside set"

# ---- a settings file that is a symbolic link
work=$(e2e_workdir link)
mkdir -p "$work/real"
printf '%s' "$SAVED" >"$work/real/set"
ln -s real/set "$work/set"
e2e_start_app "$E2E_DIST" "$work"
assert_ok "the main window appears" vd wait-window "$T" $((T_OUT * 2))
assert_ok "the linked file is read" output_has "自定义 1280 * 720" vd controls "$T"
assert_ok "untick 更改后出现确认框" vd menu "$T" "选项" "更改后出现确认框"
close_without_a_message "linked set"
assert_ok "set is still a symbolic link" test -L "$work/set"
assert_eq "real/set" "$(readlink "$work/set")" "pointing where it did"
assert_eq "$(printf '1280 720\r\n800 600\r\n1 1 0' | od -An -c)" "$(bytes "$work/real/set")" \
    "the file it points to holds the save"
assert_eq "" "$(others_beside_set "$work/real")" "nothing is left beside the file"

# ---- long start folders
for length in 252 258; do
    work=$(folder_of_length "$(e2e_workdir "long-$length")" "$length")
    if [ -z "$work" ]; then
        e2e_fail "a start folder of $length characters is made"
        continue
    fi
    printf '%s' "$SAVED" >"$work/set"
    e2e_start_app "$E2E_DIST" "$work"
    # A message at start would come before the window: the load reports before the window shows.
    assert_ok "$length: the main window appears, no message before it" vd wait-window "$T" $((T_OUT * 2))
    assert_ok "$length: the file is read" output_has "自定义 1280 * 720" vd controls "$T"
    assert_ok "$length: untick 更改后出现确认框" vd menu "$T" "选项" "更改后出现确认框"
    close_without_a_message "$length characters"
    assert_eq "$(printf '1280 720\r\n800 600\r\n1 1 0' | od -An -c)" "$(bytes "$work/set")" \
        "$length: the save wrote the change"
    assert_eq "" "$(others_beside_set "$work")" "$length: nothing is left beside set"
done

# ---- a settings file held open by another program without sharing, in a short and a long folder
HOLDER="Vorlen测试夹具：占用文件"
holder_running() { e2e_alive "$holder"; }
for length in short 258; do
    if [ "$length" = short ]; then
        work=$(e2e_workdir held)
    else
        work=$(folder_of_length "$(e2e_workdir "held-$length")" "$length")
        [ -n "$work" ] || { e2e_fail "a start folder of $length characters is made"; continue; }
    fi
    parent=$(dirname "$work")
    printf '%s' "$SAVED" >"$work/set"
    parent_before=$(ls -A "$parent")
    e2e_start_app "$E2E_DIST" "$work"
    assert_ok "held $length: the main window appears" vd wait-window "$T" $((T_OUT * 2))
    assert_ok "held $length: untick 更改后出现确认框, a change the save would write" \
        vd menu "$T" "选项" "更改后出现确认框"
    (cd "$work" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" \
        wine "$E2E_BIN/fixture.exe" hold "$(e2e_winpath "$work/set")") >>"$E2E_OUT/$E2E_TEST_NAME.holder.log" 2>&1 &
    holder=$!
    assert_ok "held $length: another program holds set open without sharing" vd wait-window "$HOLDER" "$T_OUT"
    assert_ok "held $length: close request" vd close "$T"
    assert_eq "$T"$'\t'"无法保存设置文件 $(e2e_winpath "$work")\\set：文件正被另一个程序使用。原文件保持不变。" \
        "$(vd msgbox-wait "$T_OUT")" "held $length: the exit says that another program uses the file"
    assert_ok "held $length: the report is answered" vd msgbox-ok "$T_OUT"
    e2e_wait_exit "$T_OUT" >/dev/null
    assert_eq 0 "$E2E_APP_EXIT" "held $length: the shut-down goes on: exit code 0"
    assert_ok "held $length: the other program lets the file go" vd close "$HOLDER"
    assert_ok "held $length: and ends" wait_until "$T_OUT" not holder_running
    holder_running && e2e_stop_pid "$holder" # only when it did not end by itself (a failure above)
    assert_eq "$(printf '%s' "$SAVED" | od -An -c)" "$(bytes "$work/set")" "held $length: set keeps its bytes"
    assert_eq "" "$(others_beside_set "$work")" "held $length: nothing is left beside set"
    assert_eq "$parent_before" "$(ls -A "$parent")" "held $length: nothing new in the folder above"
done

# ---- log-off
work=$(e2e_workdir log-off)
cp "$E2E_DIST/set" "$work/set"
e2e_start_app "$E2E_DIST" "$work"
assert_ok "the main window appears" vd wait-window "$T" $((T_OUT * 2))
assert_ok "untick 退出时自动恢复系统原来的颜色质量" vd menu "$T" "选项" "退出时自动恢复系统原来的颜色质量"
assert_ok "click 1024 * 768" vd click "$T" "1024 * 768"
assert_ok "the desktop becomes 1024x768" vd wait-screen 1024x768 "$T_OUT"
e2e_answer_box "$T"$'\t'"当前屏幕分辨率设置为：1024*768" "the switch is confirmed"
assert_contains "$(vd end-session "$T")" "ended" "the log-off is agreed to and the process ended"
e2e_wait_exit "$T_OUT" >/dev/null
assert_ok "the program is gone" not e2e_app_running
assert_eq "$E2E_SCREEN" "$(vd screen-size)" "the log-off restored the resolution"
assert_eq "$(printf '1024 600\r\n800 480\r\n1 0 1' | od -An -c)" "$(bytes "$work/set")" \
    "the log-off saved the changed option"
assert_eq "" "$(others_beside_set "$work")" "nothing is left beside set"

# ---- log-off with a read-only settings file: the save fails, and nothing is shown
work=$(e2e_workdir log-off-read-only)
printf '%s' "$SAVED" >"$work/set"
chmod 444 "$work/set"
e2e_start_app "$E2E_DIST" "$work"
assert_ok "the main window appears" vd wait-window "$T" $((T_OUT * 2))
assert_ok "untick 更改后出现确认框" vd menu "$T" "选项" "更改后出现确认框"
assert_contains "$(vd end-session "$T")" "ended" "the log-off ends the program without a message box"
e2e_wait_exit "$T_OUT" >/dev/null
assert_ok "the program is gone" not e2e_app_running
assert_eq "$(printf '%s' "$SAVED" | od -An -c)" "$(bytes "$work/set")" "the read-only file keeps its bytes"
assert_eq "" "$(others_beside_set "$work")" "nothing is left beside set"

# ---- a second start
shown_windows() { vd windows | awk -F'\t' -v t="$T" '$4 == "visible" && $6 == t' | wc -l; }
none_shown() { [ "$(shown_windows)" -eq 0 ]; }
tray_icons() { vd tray-icons | awk -F'\t' -v t="$T" '$2 == t' | wc -l; }
work=$(e2e_workdir first-copy)
printf '%s' "$SAVED" >"$work/set"
e2e_start_app "$E2E_DIST" "$work"
assert_ok "the main window appears" vd wait-window "$T" $((T_OUT * 2))
assert_ok "the icon is in the notification area" wait_until "$T_OUT" output_has $'\t'"$T" vd tray-icons
assert_ok "left click on the icon" e2e_tray_click "$T" left
assert_ok "the program is in the tray" wait_until "$T_OUT" none_shown
second=$(e2e_workdir second-copy)
(cd "$second" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" timeout $((T_OUT * 2)) \
    wine "$E2E_DIST/Vorlen.exe") >>"$E2E_OUT/$E2E_TEST_NAME.second.log" 2>&1
assert_eq 0 "$?" "the second start ends with exit code 0"
assert_ok "the first copy's window is back" wait_until "$T_OUT" output_is visible vd is-visible "$T"
assert_ok "its taskbar button is back" wait_until "$T_OUT" test "$(shown_windows)" -ge 2
assert_ok "it is in front" wait_until "$T_OUT" vd is-foreground "$T"
assert_eq 1 "$(tray_icons)" "one tray icon"
assert_eq 1 "$(vd windows | awk -F'\t' -v t="$T" '$4 == "visible" && $6 == t && $5 !~ / 0 0$/' | wc -l)" \
    "one main window"
assert_eq "$E2E_SCREEN" "$(vd screen-size)" "the display is untouched"
assert_eq "" "$(find "$second" -mindepth 1)" "the second start wrote nothing where it started"
e2e_screenshot "$E2E_OUT/vorlen-second-start.png"
close_without_a_message "first copy"
assert_eq "$(printf '%s' "$SAVED" | od -An -c)" "$(bytes "$work/set")" "the first copy saved its own settings"
e2e_done
