#!/bin/bash
# Programs with a mode of their own: Vorlen.ini's [Programs] lists two copies of the suite's own
# program (the fixture waiting under another name) at 800x600 and 1024x768. Starting one switches the
# desktop within 2 s, ending it brings the mode back within 2 s; a launcher that starts it and exits
# does not bring the mode back early; of two, the one started last wins and the mode comes back after
# both; a switch by another program meanwhile is left alone; 暂停程序专用分辨率 stops the switching; the
# tray program killed while a listed program's mode is in force: its next start puts the mode back.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT
PAUSE=暂停程序专用分辨率
# The limits the watching must keep: a switch and a restore within 2 s of the program's process starting
# or ending.
LIMIT=2
# How long a mode must stay where nothing is to change it: three looks at the process list.
STAYS=3

work=$(e2e_workdir programs)
cp "$E2E_DIST/set" "$work/"
for name in vgame vgame2 vlaunch; do
    cp "$E2E_BIN/fixture.exe" "$work/$name.exe"
done
printf '[Programs]\r\n; the suite'"'"'s own programs\r\nvgame.exe=800x600\r\nVGAME2.EXE=1024x768\r\n' >"$work/Vorlen.ini"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
declare -A GAME_PID
# game_running <title>: a Wine process of the fixture waiting under that title runs (ours or a
# launcher's): one with the title as an argument (grep, which has it too, is no Wine process).
game_running() {
    local f pid
    for f in $(grep -lzxF -- "$1" /proc/[0-9]*/cmdline 2>/dev/null); do
        pid=${f#/proc/}
        pid=${pid%/cmdline}
        case $(readlink "/proc/$pid/exe" 2>/dev/null) in
        */wine64 | */wine64-preloader | */wine | */wine-preloader) e2e_alive "$pid" && return 0 ;;
        esac
    done
    return 1
}
# start_game <exe> <title>: starts the fixture copy <exe> waiting in a window titled <title>; returns
# once its process runs, the moment from which its mode must come.
start_game() {
    (cd "$work" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$work/$1" wait "$2") \
        >>"$E2E_OUT/$E2E_TEST_NAME.games.log" 2>&1 &
    GAME_PID[$2]=$!
    assert_ok "$1's process runs" wait_until "$T_OUT" game_running "$2"
}
# end_game <title>: closes its window as a user does; returns once its process has ended, the moment
# from which the mode must come back.
end_game() {
    assert_ok "$1 is closed" vd close "$1"
    assert_ok "$1's window is gone" vd wait-gone "$1" "$T_OUT"
    assert_ok "$1's process has ended" wait_until "$T_OUT" not game_running "$1"
}
# becomes <WxH> <what>: the desktop reaches that mode within the limit, counted from now.
becomes() {
    local t0 took
    t0=$(now_ms)
    assert_ok "$2 within ${LIMIT} s" vd wait-screen "$1" "$LIMIT"
    took=$(($(now_ms) - t0))
    e2e_log "$2: ${took} ms"
}
# stays <WxH> <what>: the desktop is at that mode and does not leave it for $STAYS s.
stays() {
    assert_eq "$1" "$(vd screen-size)" "$2"
    assert_ok "$2, also ${STAYS} s later" not wait_until "$STAYS" not output_is "$1" vd screen-size
}
tray_items() {
    e2e_tray_click "$T" right || return 1
    vd popup-dump "$T_OUT" || return 1
    vd tray-menu "恢复系统原来的设置" "$T_OUT" >/dev/null # changes nothing while the mode is the start's
}
choose_in_tray() {
    assert_ok "the tray menu opens" e2e_tray_click "$T" right
    assert_ok "$1 chosen" vd tray-menu "$1" "$T_OUT"
    e2e_mouse_park
}

e2e_start_app "$E2E_DIST" "$work"
vd wait-window "$T" $((T_OUT * 2)) >/dev/null || e2e_abort "the main window appears"
# Out of the way of the tray icon, which the desktop at 800x600 would bring under the window.
assert_ok "the main window goes to the tray" vd syscommand "$T" minimize
assert_ok "the main window is hidden" wait_until "$T_OUT" output_is hidden vd is-visible "$T"

items=$(tray_items)
assert_contains "$items" "$PAUSE"$'\tid=' "the tray menu has $PAUSE"
assert_ok "unchecked while watching" not grep -q "^$PAUSE.* checked" <<<"$items"
assert_eq "$PAUSE|-|退出" "$(cut -f1 <<<"$items" | tail -n 3 | tr '\n' '|' | sed 's/|$//')" \
    "above 退出, after a line of its own"

# ---- one program: switched while it runs, the mode back when it ends
start_game vgame.exe E2E-game-A
becomes 800x600 "starting vgame.exe switches the desktop to 800x600"
assert_ok "vgame.exe has its window" vd wait-window E2E-game-A "$T_OUT"
end_game E2E-game-A
becomes "$E2E_SCREEN" "ending it brings $E2E_SCREEN back"
assert_ok "no message box said anything" not vd msgbox-wait 1

# ---- started by a launcher that exits at once
(cd "$work" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$work/vlaunch.exe" \
    launch "$(e2e_winpath "$work/vgame.exe")" wait E2E-game-A) >>"$E2E_OUT/$E2E_TEST_NAME.games.log" 2>&1 &
launcher=$!
assert_ok "the launcher starts vgame.exe" wait_until "$T_OUT" game_running E2E-game-A
becomes 800x600 "the launched vgame.exe switches the desktop"
wait "$launcher"
assert_eq 0 "$?" "the launcher has ended (exit code 0)"
assert_ok "vgame.exe still runs" vd wait-window E2E-game-A "$T_OUT"
stays 800x600 "the launcher's end brings nothing back"
end_game E2E-game-A
becomes "$E2E_SCREEN" "the end of the launched program brings $E2E_SCREEN back"

# ---- two programs, A then B: B's mode wins; the mode comes back only after both
start_game vgame.exe E2E-game-A
becomes 800x600 "A switches to 800x600"
assert_ok "A has its window" vd wait-window E2E-game-A "$T_OUT"
start_game vgame2.exe E2E-game-B
becomes 1024x768 "B, started later, switches to 1024x768"
end_game E2E-game-A
stays 1024x768 "A's end leaves B's mode"
end_game E2E-game-B
becomes "$E2E_SCREEN" "the end of both brings $E2E_SCREEN back"

# ---- another program's switch while A runs is left alone
start_game vgame.exe E2E-game-A
becomes 800x600 "A switches again"
assert_ok "A has its window" vd wait-window E2E-game-A "$T_OUT"
assert_ok "another program switches to 1024x768" vd change-mode 1024 768
assert_ok "the desktop is at 1024x768" vd wait-screen 1024x768 "$T_OUT"
end_game E2E-game-A
stays 1024x768 "A's end does not undo the other program's switch"
assert_ok "back to $E2E_SCREEN by hand" vd change-mode 1280 800
assert_ok "the desktop is at $E2E_SCREEN" vd wait-screen "$E2E_SCREEN" "$T_OUT"

# ---- paused: nothing is switched; resumed: the program running gets its mode
choose_in_tray "$PAUSE"
items=$(tray_items)
assert_ok "$PAUSE is checked" grep -q "^$PAUSE"$'\t'".* checked" <<<"$items"
start_game vgame.exe E2E-game-A
assert_ok "A has its window" vd wait-window E2E-game-A "$T_OUT"
stays "$E2E_SCREEN" "while paused, A's start switches nothing"
choose_in_tray "$PAUSE"
becomes 800x600 "resumed, the running A gets its mode"
items=$(tray_items)
assert_ok "$PAUSE is unchecked" not grep -q "^$PAUSE.* checked" <<<"$items"
choose_in_tray "$PAUSE"
becomes "$E2E_SCREEN" "paused while A's mode is in force: the mode in force before comes back"
end_game E2E-game-A
stays "$E2E_SCREEN" "A's end while paused changes nothing"
choose_in_tray "$PAUSE"

# ---- exit while a program's mode is in force puts the mode back
start_game vgame.exe E2E-game-A
becomes 800x600 "A switches once more"
assert_ok "A has its window" vd wait-window E2E-game-A "$T_OUT"
choose_in_tray 退出
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "the tray program ends with exit code 0"
assert_ok "its exit brings $E2E_SCREEN back" vd wait-screen "$E2E_SCREEN" "$T_OUT"
end_game E2E-game-A

# ---- the tray program killed while A's mode is in force: the next start puts the mode back
records() {
    wine reg query 'HKCU\Software\Vorlen\RestoreRecords' 2>/dev/null | tr -d '\r' |
        awk '$2 ~ /^REG_/ {print $1, $2}' | grep -c .
}
BALLOON="已恢复上次未能恢复的显示模式…"
balloon_shown() { vd tooltip-texts 2>/dev/null | tr -d '\r' | grep -qxF "$BALLOON"; }
e2e_start_app "$E2E_DIST" "$work"
vd wait-window "$T" $((T_OUT * 2)) >/dev/null || e2e_abort "the main window appears again"
start_game vgame.exe E2E-game-A
becomes 800x600 "A switches, its restore record written first"
assert_eq 1 "$(records)" "the switch left a restore record"
kill -KILL "$E2E_APP_PID"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 137 "$E2E_APP_EXIT" "the tray program was killed"
end_game E2E-game-A
stays 800x600 "with the tray program gone, A's end brings nothing back"
assert_eq 1 "$(records)" "the record outlives the tray program"
e2e_start_app "$E2E_DIST" "$work"
vd wait-window "$T" $((T_OUT * 2)) >/dev/null || e2e_abort "the main window appears after the kill"
assert_ok "the next start puts $E2E_SCREEN back" vd wait-screen "$E2E_SCREEN" "$T_OUT"
assert_ok "and says so in a balloon of its tray icon" wait_until "$T_OUT" balloon_shown
assert_eq 0 "$(records)" "the record is gone"
assert_ok "close it" vd close "$T"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "it exits 0"
for title in "${!GAME_PID[@]}"; do
    assert_ok "$title's process has ended" wait_until "$T_OUT" not e2e_alive "${GAME_PID[$title]}"
done
e2e_done
