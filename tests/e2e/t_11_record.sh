#!/bin/bash
# The restore record: a run or a set --keep killed before it could restore, or the tray program killed
# after a switch with its exit restore ticked, leaves its record in the registry
# (HKCU\Software\Vorlen\RestoreRecords); the next command, or the next start of the tray program (with
# a balloon at its icon), puts the mode back once the owner, and the program run keeps, are gone,
# leaves a mode someone changed since, and removes the record. Ctrl+C during run and during --keep,
# and a log-off during Vorlen.exe's --keep question, restore on the normal path.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test
[ -f "$E2E_DIST/Vorlen.com" ] || e2e_skip "no Vorlen.com in the distribution folder [$E2E_DIST]"

T_OUT=$E2E_TIMEOUT
work=$(e2e_workdir record)
cp "$E2E_BIN/vdriver.exe" "$work/held.exe" # the program run starts: runs until it is ended
held=$(e2e_winpath "$work/held.exe")

# cli <args...>: runs Vorlen.com and waits for it; sets CLI_EXIT, CLI_OUT and CLI_ERR (without CRs).
cli() {
    (cd "$work" && LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$E2E_DIST/Vorlen.com" "$@") \
        </dev/null >"$work/out" 2>"$work/err"
    CLI_EXIT=$?
    CLI_OUT=$(tr -d '\r' <"$work/out")
    CLI_ERR=$(tr -d '\r' <"$work/err")
}
# cli_start [Vorlen.exe] <args...>: starts Vorlen.com (or Vorlen.exe) in the background as the
# program under test, with no input.
cli_start() {
    local exe=Vorlen.com
    [ "$1" == Vorlen.exe ] && exe=$1 && shift
    E2E_APP_EXIT=
    (cd "$work" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$E2E_DIST/$exe" "$@") \
        </dev/null >"$work/out" 2>"$work/err" &
    E2E_APP_PID=$!
}
cli_output() {
    CLI_OUT=$(tr -d '\r' <"$work/out")
    CLI_ERR=$(tr -d '\r' <"$work/err")
}
# kill_app <signal>: sends the signal to the Vorlen.com process (KILL: it ends as TerminateProcess
# ends it, with nothing run on its way out; INT: Wine hands it to the console's handler as Ctrl+C)
# and waits for its end.
kill_app() {
    kill "-$1" "$E2E_APP_PID"
    e2e_wait_exit "$T_OUT" >/dev/null
}

# The records in the registry, one line each: "<name> <type>".
records() {
    wine reg query 'HKCU\Software\Vorlen\RestoreRecords' 2>/dev/null | tr -d '\r' |
        awk '$2 ~ /^REG_/ {print $1, $2}'
}
record_count() { records | grep -c .; }

# True once run's program runs on the Windows side: its window is there (the session's keeper has
# the other one). run names it in its record before it lets it run. (Asked only once the mode is in
# force: Wine processes started while another one changes the mode can bring the old one back.)
held_runs() {
    [ "$(vd windows 2>/dev/null | tr -d '\r' | awk -F'\t' '$3 == "VorlenE2EKeeper"' | grep -c .)" == 2 ]
}
# True once set --keep asks its question (on standard error, the input being no console): the change,
# and the record before it, are done.
keep_asks() { grep -q "秒后自动恢复。" "$work/err"; }

held_pid() {
    local pid
    for pid in $(e2e_prefix_pids); do
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qE '^[^ ]*held\.exe keep' && echo "$pid" && return 0
    done
    return 1
}
stop_held() {
    local pid
    pid=$(held_pid) && e2e_stop_pid "$pid"
    assert_ok "$1" wait_until "$T_OUT" not held_pid
}

screen_is() { assert_eq "$1" "$(vd screen-size)" "$2"; }
screen_becomes() { assert_ok "$2" vd wait-screen "$1" "$T_OUT"; }

RESTORED='已恢复上次未能恢复的显示模式：\\.\DISPLAY1 恢复为 1280x800@60:32。'

assert_eq 0 "$(record_count)" "no record before the first command"

# ---- run killed while its program runs, then the program ends ------------------------------------
cli_start run 800x600 -- "$held" keep
assert_ok "run's program started" wait_until "$T_OUT" held_pid
screen_becomes 800x600 "the desktop is at 800x600 while it runs"
assert_ok "run's program runs" wait_until "$T_OUT" held_runs
assert_eq 1 "$(record_count)" "run holds one record meanwhile"
assert_ok "named by its owner's id and creation time, a binary value" \
    grep -qxE '[0-9]+-[0-9]+ REG_BINARY' <<<"$(records)"
kill_app KILL
assert_eq 137 "$E2E_APP_EXIT" "Vorlen.com was killed"
screen_is 800x600 "the desktop stays at 800x600 (nobody restored it)"
assert_eq 1 "$(record_count)" "the record outlives its owner"

cli restore --recorded
assert_eq 0 "$CLI_EXIT" "restore --recorded with the program still running exits 0"
assert_contains "$CLI_OUT" "另有 1 个记录的程序仍在运行，其显示模式保持不变。" "it says the program still runs"
screen_is 800x600 "and the program keeps its mode"
assert_eq 1 "$(record_count)" "and the record stays"

stop_held "run's program ended"
cli restore --recorded
assert_eq 0 "$CLI_EXIT" "restore --recorded after the program ended exits 0"
assert_eq "$RESTORED" "$CLI_OUT" "it says which display it put back to which mode"
screen_becomes "$E2E_SCREEN" "the desktop is back at $E2E_SCREEN"
assert_eq 0 "$(record_count)" "the record is gone"

cli restore --recorded
assert_eq 0 "$CLI_EXIT" "restore --recorded without a record exits 0"
assert_eq "没有需要恢复的显示模式记录。" "$CLI_OUT" "and says there was nothing to do"

# ---- the same, with the mode changed in between: left alone -------------------------------------
cli_start run 800x600 -- "$held" keep
assert_ok "run's program started again" wait_until "$T_OUT" held_pid
screen_becomes 800x600 "the desktop is at 800x600"
assert_ok "run's program runs again" wait_until "$T_OUT" held_runs
kill_app KILL
stop_held "and its program ended"
assert_eq 0 "$(vd change-mode 1024 768)" "someone sets 1024x768 meanwhile"
screen_becomes 1024x768 "the desktop is at 1024x768"
cli list
assert_eq 0 "$CLI_EXIT" "the next command (list) exits 0"
assert_contains "$CLI_ERR" '\\.\DISPLAY1 已被他人更改，保持不变，未恢复为 1280x800@60:32。' \
    "it says on standard error that the display was changed since and is left alone"
assert_contains "$CLI_OUT" "显示器 1：" "and lists as usual"
screen_is 1024x768 "the mode someone set stays"
assert_eq 0 "$(record_count)" "the record is gone"
assert_eq 0 "$(vd change-mode 1280 800)" "back to 1280x800"
screen_becomes "$E2E_SCREEN" "the desktop is back at $E2E_SCREEN"

# ---- set --keep killed during its question: the next command restores and says so ----------------
cli_start set 800x600 --keep 300
assert_ok "set --keep asks whether to keep the mode" wait_until "$T_OUT" keep_asks
screen_is 800x600 "it shows 800x600 while it asks"
assert_eq 1 "$(record_count)" "set --keep holds a record meanwhile"
kill_app KILL
screen_is 800x600 "killed, it restored nothing"
cli list
assert_eq 0 "$CLI_EXIT" "the next command (list) exits 0"
assert_eq "$RESTORED" "$CLI_ERR" "it says on standard error what it put back"
screen_becomes "$E2E_SCREEN" "the desktop is back at $E2E_SCREEN"
assert_eq 0 "$(record_count)" "the record is gone"

# ---- a plain set leaves no record -----------------------------------------------------------------
cli set 800x600
assert_eq 0 "$CLI_EXIT" "set 800x600 exits 0"
screen_becomes 800x600 "the desktop is at 800x600"
assert_eq 0 "$(record_count)" "a plain set leaves no record"
cli restore --recorded
screen_is 800x600 "and restore --recorded leaves its mode"
cli restore
assert_eq 0 "$CLI_EXIT" "restore exits 0"
screen_becomes "$E2E_SCREEN" "restore puts the stored mode back"

# ---- Ctrl+C during run and during --keep: the normal restore ---------------------------------------
cli_start run 800x600 -- "$held" keep
assert_ok "run's program started" wait_until "$T_OUT" held_pid
screen_becomes 800x600 "the desktop is at 800x600 while it runs"
assert_ok "run's program runs" wait_until "$T_OUT" held_runs
kill_app INT
assert_eq $((0xC000013A & 255)) "$E2E_APP_EXIT" "run ends with 0xC000013A after Ctrl+C"
cli_output
assert_eq "已中断；显示器 1 已恢复为 1280x800@60:32。" "$CLI_ERR" "it says so"
screen_becomes "$E2E_SCREEN" "the desktop is back at $E2E_SCREEN at once"
assert_eq 0 "$(record_count)" "and the record is gone"
stop_held "the program ended (the Ctrl+C went to Vorlen.com alone)"

cli_start set 800x600 --keep 300
assert_ok "set --keep asks again" wait_until "$T_OUT" keep_asks
screen_is 800x600 "it shows 800x600 while it asks"
assert_eq 1 "$(record_count)" "a record meanwhile"
kill_app INT
assert_eq 1 "$E2E_APP_EXIT" "Ctrl+C answers N: exit 1"
cli_output
assert_contains "$CLI_ERR" "未保留，显示器 1 已恢复为 1280x800@60:32。" "it says the mode went back"
screen_becomes "$E2E_SCREEN" "the desktop is back at $E2E_SCREEN"
assert_eq 0 "$(record_count)" "and the record is gone"

# ---- Vorlen.exe set --keep at log-off: the mode goes back before the session ends the process -----
cli_start Vorlen.exe set 800x600 --keep 300
assert_ok "Vorlen.exe --keep: the countdown dialog appears" vd wait-window "$E2E_TITLE" "$T_OUT"
screen_becomes 800x600 "the desktop is at 800x600 while it asks"
assert_eq 1 "$(record_count)" "a record meanwhile"
assert_ok "a log-off ends it" vd end-session "$E2E_TITLE"
e2e_wait_exit "$T_OUT" >/dev/null
screen_becomes "$E2E_SCREEN" "the desktop is back at $E2E_SCREEN"
assert_eq 0 "$(record_count)" "and the record is gone"

# ---- the tray program killed after a switch with the exit restore ticked ---------------------------
T=$E2E_TITLE
tray=$(e2e_workdir tray)
printf '1024 600\r\n800 480\r\n1 1 0' >"$tray/set" # both exit restores ticked, no confirmation box
BALLOON="已恢复上次未能恢复的显示模式…"
balloon_shown() { vd tooltip-texts 2>/dev/null | tr -d '\r' | grep -qxF "$BALLOON"; }

e2e_start_app "$E2E_DIST" "$tray"
assert_ok "the tray program's window appears" vd wait-window "$T" "$T_OUT"
assert_ok "click 800 * 600" vd click "$T" "800 * 600"
screen_becomes 800x600 "the desktop is at 800x600"
# Killed once its switch is over (the click handled to its end), not inside the system's change.
assert_ok "the program has handled the click" vd drain "$T" "$T_OUT"
assert_eq 1 "$(record_count)" "the switch left a record"
kill_app KILL
screen_is 800x600 "killed, the program restored nothing"
assert_eq 1 "$(record_count)" "the record outlives the program"

e2e_start_app "$E2E_DIST" "$tray"
assert_ok "started again, its window appears" vd wait-window "$T" "$T_OUT"
screen_becomes "$E2E_SCREEN" "the next start put the mode found before back"
assert_ok "and says so in a balloon of its tray icon" wait_until "$T_OUT" balloon_shown
e2e_screenshot "$E2E_OUT/record-balloon.png"
assert_ok "without a message box" not vd msgbox-wait 1
assert_eq 0 "$(record_count)" "the record is gone"
assert_ok "close it" vd close "$T"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "it exits 0"

# The same, with the mode changed in between: the next start leaves it alone.
e2e_start_app "$E2E_DIST" "$tray"
assert_ok "the window appears" vd wait-window "$T" "$T_OUT"
assert_ok "click 800 * 600" vd click "$T" "800 * 600"
screen_becomes 800x600 "the desktop is at 800x600"
assert_ok "the program has handled the click" vd drain "$T" "$T_OUT"
kill_app KILL
assert_eq 0 "$(vd change-mode 1024 768)" "someone sets 1024x768 meanwhile"
screen_becomes 1024x768 "the desktop is at 1024x768"
e2e_start_app "$E2E_DIST" "$tray"
assert_ok "started again, its window appears" vd wait-window "$T" "$T_OUT"
assert_eq 0 "$(record_count)" "the record is gone"
screen_is 1024x768 "the mode someone set stays"
# The balloon would follow the icon's addition at once, in the same queue of the notification area.
assert_ok "its tray icon is there" wait_until "$T_OUT" output_has "$T" vd tray-icons
assert_ok "and no balloon" not balloon_shown
assert_ok "close it" vd close "$T"
e2e_wait_exit "$T_OUT" >/dev/null
screen_is 1024x768 "its exit leaves the mode it did not set"

e2e_done
