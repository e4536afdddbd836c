#!/bin/bash
# The command line, as scripts and shortcuts use it: Vorlen.com (its output, its exit codes, Wine's
# display modes listed, set, tested, kept or reverted, a program run in a mode and the mode restored
# after it) and Vorlen.exe started with arguments (no tray; an error in a message box; the countdown
# dialog of --keep).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_program_test
[ -f "$E2E_DIST/Vorlen.com" ] || e2e_skip "no Vorlen.com in the distribution folder [$E2E_DIST]"

T=$E2E_TITLE
T_OUT=$E2E_TIMEOUT
work=$(e2e_workdir cli)

# cli <args...>: runs Vorlen.com in the work folder with no input and waits for it; sets CLI_EXIT,
# CLI_OUT and CLI_ERR (without the CRs of the line ends).
cli() {
    (cd "$work" && LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$E2E_DIST/Vorlen.com" "$@") \
        </dev/null >"$work/out" 2>"$work/err"
    CLI_EXIT=$?
    CLI_OUT=$(tr -d '\r' <"$work/out")
    CLI_ERR=$(tr -d '\r' <"$work/err")
}

# cli_start <input-file> <Vorlen.com|Vorlen.exe> <args...>: starts it in the background as the
# program under test (e2e_wait_exit gives its exit code); its output goes to $work/out and $work/err.
cli_start() {
    local input=$1 exe=$2
    shift 2
    E2E_APP_EXIT=
    (cd "$work" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$E2E_DIST/$exe" "$@") \
        <"$input" >"$work/out" 2>"$work/err" &
    E2E_APP_PID=$!
}
cli_output() {
    CLI_OUT=$(tr -d '\r' <"$work/out")
    CLI_ERR=$(tr -d '\r' <"$work/err")
}

# screen_is <WxH> <what>: the desktop has that size now (after a command that was to change nothing).
screen_is() { assert_eq "$1" "$(vd screen-size)" "$2"; }
# screen_becomes <WxH> <what>: the desktop gets that size (after a command that changed it).
screen_becomes() { assert_ok "$2" vd wait-screen "$1" "$T_OUT"; }

# ---- help
cli --help
assert_eq 0 "$CLI_EXIT" "--help exits 0"
for part in "Vorlen list [--display N] [--json]" "Vorlen run 宽x高[@刷新率][:色深] [--display N] -- 程序 [参数…]" \
    "  0  成功" "  1  显示器拒绝了该模式" "BADMODE、FAILED、RESTART、NOTUPDATED、" "BADFLAGS、BADPARAM、BADDUALVIEW" \
    "  2  用法错误" "  3  没有这个显示器" "  4  程序无法启动"; do
    assert_contains "$CLI_OUT" "$part" "--help shows [$part]"
done

# ---- list, as text and as JSON
cli list
assert_eq 0 "$CLI_EXIT" "list exits 0"
assert_eq '显示器 1：\\.\DISPLAY1，主显示器，位置 (0, 0)，当前 1280x800@60:32' "$(head -n1 <<<"$CLI_OUT")" \
    "list names the primary display, its position and its mode"
assert_eq "  * 1280x800@60:32（当前）" "$(grep '（当前）' <<<"$CLI_OUT")" "one mode, the current one, is marked"
for mode in 320x200@60:8 800x600@60:16 1024x768@60:32 1280x800@60:16; do
    assert_ok "list shows $mode" grep -qx "    $mode" <<<"$CLI_OUT"
done
assert_ok "1024x600 is not among Wine's modes" not grep -q "1024x600" <<<"$CLI_OUT"
text_count=$(sed -n 's/^驱动程序提供的模式（\([0-9]*\) 个.*/\1/p' <<<"$CLI_OUT")
assert_eq "$text_count" "$(grep -c '^  [ *] [0-9]' <<<"$CLI_OUT")" "the count shown is the number of modes listed"

cli list --json
assert_eq 0 "$CLI_EXIT" "list --json exits 0"
json_check=$(python3 - "$work/out" <<'PY' 2>&1
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
d = doc["displays"]
assert len(d) == 1, d
p = d[0]
assert (p["number"], p["device"], p["primary"], p["x"], p["y"]) == (1, "\\\\.\\DISPLAY1", True, 0, 0), p
c = p["current"]
assert (c["width"], c["height"], c["bitsPerPixel"]) == (1280, 800, 32), c
marked = [m for m in p["modes"] if m["current"]]
assert len(marked) == 1 and all(marked[0][k] == c[k] for k in c), marked
keys = [(m["width"], m["height"], m["bitsPerPixel"], m["frequency"]) for m in p["modes"]]
assert keys == sorted(set(keys)), "sorted, each once"
sizes = {k[:3] for k in keys}
assert {(320, 200, 8), (800, 600, 32), (1024, 768, 32), (1280, 800, 16)} <= sizes, sizes
assert (1024, 600, 32) not in sizes
print(len(keys))
PY
)
assert_eq "$text_count" "$json_check" "the JSON parses, marks the current mode and lists the same modes"
assert_ok "python3 -m json.tool reads it" python3 -m json.tool "$work/out"

cli list --display 2
assert_eq 3 "$CLI_EXIT" "list --display 2 (Wine has one display) exits 3"
assert_contains "$CLI_ERR" "没有显示器 2（共有 1 个显示器" "and says so"

# ---- set, set --test, restore
cli set 1024x600
assert_eq 1 "$CLI_EXIT" "set 1024x600 exits 1"
assert_eq "显示器 1 拒绝了显示模式 1024x600@60:32（BADMODE：不支持该显示模式）。" "$CLI_ERR" "and names BADMODE"
screen_is "$E2E_SCREEN" "the refused mode leaves the screen"

cli set --test 800x600
assert_eq 0 "$CLI_EXIT" "set --test 800x600 exits 0"
assert_eq "显示器 1 接受显示模式 800x600@60:32（未更改）。" "$CLI_OUT" "it says the display takes the mode"
screen_is "$E2E_SCREEN" "--test leaves the screen"

cli set 1024x768
assert_eq 0 "$CLI_EXIT" "set 1024x768 exits 0"
assert_eq "显示器 1 已设置为 1024x768@60:32。" "$CLI_OUT" "it says so"
assert_ok "the desktop becomes 1024x768" vd wait-screen 1024x768 "$T_OUT"

cli restore
assert_eq 0 "$CLI_EXIT" "restore exits 0"
assert_eq "显示器 1 已恢复为系统设置中的显示模式。" "$CLI_OUT" "it says so"
assert_ok "the desktop is back at $E2E_SCREEN" vd wait-screen "$E2E_SCREEN" "$T_OUT"

# ---- bad input: a usage message, exit code 2 or 3, nothing changed
bad=(
    "2|set 1024x" "2|set x768" "2|set 0x0" "2|set -800x600" "2|set 99999999999x1" "2|set 1024x768 --bogus"
    "2|run 800x600 cmd /c exit 0" "2|run 800x600 --" "2|lst" "3|set 1024x768 --display 2"
    "3|run 800x600 --display 2 -- cmd /c exit 0" "3|restore --display 9"
)
for row in "${bad[@]}"; do
    code=${row%%|*}
    read -ra args <<<"${row#*|}"
    cli "${args[@]}"
    assert_eq "$code" "$CLI_EXIT" "[${args[*]}] exits $code"
    if [ "$code" == 2 ]; then
        assert_contains "$CLI_ERR" "用法错误：" "[${args[*]}] gets the usage message"
        assert_contains "$CLI_ERR" "  Vorlen set 宽x高[@刷新率][:色深]" "[${args[*]}]: the message shows the usage"
    fi
    assert_eq "" "$CLI_OUT" "[${args[*]}] writes nothing to standard output"
    screen_is "$E2E_SCREEN" "[${args[*]}] changes nothing"
done

# A program after run's mode without "--": the message says what is missing.
cli run 800x600 notepad
assert_eq 2 "$CLI_EXIT" "[run 800x600 notepad] exits 2"
assert_contains "$CLI_ERR" "用法错误：run 命令在程序之前需要 --。" "[run 800x600 notepad] asks for --"
screen_is "$E2E_SCREEN" "[run 800x600 notepad] changes nothing"

# ---- run: the program's exit code, the mode while it runs, the mode restored after
cli run 800x600 -- cmd /c exit 7
assert_eq 7 "$CLI_EXIT" "run 800x600 -- cmd /c exit 7 exits 7"
screen_becomes "$E2E_SCREEN" "and the desktop is back at $E2E_SCREEN"

cli run 800x600 -- "$(e2e_winpath "$E2E_BIN/vdriver.exe")" screen-size
assert_eq 0 "$CLI_EXIT" "run -- vdriver screen-size exits with its exit code"
assert_eq 800x600 "$CLI_OUT" "the program sees the desktop at 800x600 while it runs"
screen_becomes "$E2E_SCREEN" "and the desktop is back at $E2E_SCREEN after it"

# A launcher: cmd starts the real program and ends at once; run waits for the program it started.
cp "$E2E_BIN/vdriver.exe" "$work/launched.exe"
# prefix_process <regex>: the PID of a Wine process of our prefix whose command line matches.
prefix_process() {
    local pid
    for pid in $(e2e_prefix_pids); do
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qE "$1" && echo "$pid" && return 0
    done
    return 1
}
launched_pid() { prefix_process '^[^ ]*launched\.exe keep'; }
launcher_pid() { prefix_process '^[^ ]*(cmd|start)(\.exe)? .*launched\.exe'; }
cli_start /dev/null Vorlen.com run 800x600 -- cmd /c start "" /b "$(e2e_winpath "$work/launched.exe")" keep
assert_ok "the launched program runs" wait_until "$T_OUT" launched_pid
assert_ok "the desktop is at 800x600 meanwhile" vd wait-screen 800x600 "$T_OUT"
assert_ok "the launcher ended" wait_until "$T_OUT" not launcher_pid
assert_ok "Vorlen.com still waits for the launched program" e2e_app_running
screen_is 800x600 "and the desktop stays at 800x600"
pid=$(launched_pid) && e2e_stop_pid "$pid"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "once it ends, run exits with the launcher's exit code"
screen_becomes "$E2E_SCREEN" "and the desktop is back at $E2E_SCREEN"

cli run 800x600 -- no-such-program.exe
assert_eq 4 "$CLI_EXIT" "a program that cannot start: exit code 4"
assert_contains "$CLI_ERR" "无法启动程序 no-such-program.exe：" "it says so"
screen_becomes "$E2E_SCREEN" "and the desktop is back at $E2E_SCREEN"

# ---- set --keep: not answered, answered no, answered yes
# (The question comes only after the change; two seconds are too short to watch the desktop from here on
# a busy machine: the dialog case below watches it.)
cli_start /dev/null Vorlen.com set 1024x768 --keep 2
e2e_wait_exit "$T_OUT" >/dev/null
cli_output
assert_eq 1 "$E2E_APP_EXIT" "--keep 2 with no answer exits 1"
assert_contains "$CLI_ERR" "保留新的显示模式吗？按 Y 保留，按 N 恢复；2 秒后自动恢复。" \
    "it asks after the change, counting the seconds, on standard error"
assert_contains "$CLI_ERR" "1 秒后自动恢复。" "down to the last second"
assert_ok "the redirected standard output gets no question" not grep -q "自动恢复" "$work/out"
assert_eq "未在 2 秒内确认，显示器 1 已恢复为 1280x800@60:32。" "$(tail -n1 <<<"$CLI_ERR")" "and says that it went back"
assert_ok "the desktop is back at $E2E_SCREEN" vd wait-screen "$E2E_SCREEN" "$T_OUT"

printf 'n\n' >"$work/no"
cli_start "$work/no" Vorlen.com set 1024x768 --keep 60
e2e_wait_exit "$T_OUT" >/dev/null
cli_output
assert_eq 1 "$E2E_APP_EXIT" "--keep answered N exits 1 before its time"
assert_eq "未保留，显示器 1 已恢复为 1280x800@60:32。" "$(tail -n1 <<<"$CLI_ERR")" "and says that it went back"
screen_becomes "$E2E_SCREEN" "the desktop is back at $E2E_SCREEN"

printf 'y\n' >"$work/yes"
cli_start "$work/yes" Vorlen.com set 1024x768 --keep 60
e2e_wait_exit "$T_OUT" >/dev/null
cli_output
assert_eq 0 "$E2E_APP_EXIT" "--keep answered Y exits 0"
assert_contains "$CLI_OUT" "显示器 1 保留显示模式 1024x768@60:32。" "and keeps the mode"
screen_becomes 1024x768 "the desktop stays at 1024x768"
cli restore
assert_ok "restore brings $E2E_SCREEN back" vd wait-screen "$E2E_SCREEN" "$T_OUT"

# ---- set --keep answered through a pipe: only a line's first character that is not a blank answers
# keep_through_pipe <input> <keep|revert|none> <what>: pipes the input (printf format) into
# `set 1024x768 --keep 3`; checks the exit code, the last line on standard error and the mode left.
keep_through_pipe() {
    local input=$1 expect=$2 what=$3
    E2E_APP_EXIT=
    # shellcheck disable=SC2059 # the input is a printf format on purpose (\r, \n)
    printf "$input" | (cd "$work" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" \
        wine "$E2E_DIST/Vorlen.com" set 1024x768 --keep 3) >"$work/out" 2>"$work/err" &
    E2E_APP_PID=$!
    e2e_wait_exit "$T_OUT" >/dev/null
    cli_output
    case $expect in
    keep)
        assert_eq 0 "$E2E_APP_EXIT" "$what: exit 0"
        assert_contains "$CLI_OUT" "显示器 1 保留显示模式 1024x768@60:32。" "$what: the mode is kept"
        screen_becomes 1024x768 "$what: the desktop stays at 1024x768"
        cli restore
        screen_becomes "$E2E_SCREEN" "$what: restore brings $E2E_SCREEN back"
        ;;
    revert)
        assert_eq 1 "$E2E_APP_EXIT" "$what: exit 1"
        assert_eq "未保留，显示器 1 已恢复为 1280x800@60:32。" "$(tail -n1 <<<"$CLI_ERR")" "$what: it goes back at once"
        screen_becomes "$E2E_SCREEN" "$what: the desktop is back at $E2E_SCREEN"
        ;;
    none)
        assert_eq 1 "$E2E_APP_EXIT" "$what: exit 1"
        assert_eq "未在 3 秒内确认，显示器 1 已恢复为 1280x800@60:32。" "$(tail -n1 <<<"$CLI_ERR")" \
            "$what: no answer, so it goes back when the time is over"
        screen_becomes "$E2E_SCREEN" "$what: the desktop is back at $E2E_SCREEN"
        ;;
    esac
    assert_ok "$what: no question on the redirected standard output" not grep -q "自动恢复" "$work/out"
}
keep_through_pipe 'okay\n' none "piped [okay]"
keep_through_pipe 'any\n' none "piped [any]"
keep_through_pipe ' Y\n' keep "piped [ Y]"
keep_through_pipe 'n\n' revert "piped [n]"
keep_through_pipe '' none "piped nothing"
keep_through_pipe 'okay\r\nY\r\n' keep "piped [okay] then [Y] with CR LF line ends"

# ---- Vorlen.exe with arguments: no tray; errors in a message box; the countdown dialog
cli_start /dev/null Vorlen.exe list
e2e_wait_exit "$T_OUT" >/dev/null
cli_output
assert_eq 0 "$E2E_APP_EXIT" "Vorlen.exe list exits 0"
assert_contains "$CLI_OUT" "  * 1280x800@60:32（当前）" "and writes the list to the standard output it was given"

cli_start /dev/null Vorlen.exe run 800x600 -- "$(e2e_winpath "$E2E_BIN/vdriver.exe")" screen-size
e2e_wait_exit "$T_OUT" >/dev/null
cli_output
assert_eq 0 "$E2E_APP_EXIT" "Vorlen.exe run exits with the program's exit code"
assert_eq 800x600 "$CLI_OUT" "the program ran at 800x600"
screen_becomes "$E2E_SCREEN" "and the desktop is back at $E2E_SCREEN after it"

cli_start /dev/null Vorlen.exe set 1024x600
e2e_answer_box "$T"$'\t'"显示器 1 拒绝了显示模式 1024x600@60:32（BADMODE：不支持该显示模式）。" \
    "Vorlen.exe set 1024x600 shows the refusal in a message box"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 1 "$E2E_APP_EXIT" "and exits 1"
assert_ok "without a tray icon" not output_has "$T" vd tray-icons
screen_is "$E2E_SCREEN" "the refused mode leaves the screen"

cli_start /dev/null Vorlen.exe set 1024x768 --keep 60
assert_ok "Vorlen.exe --keep: the countdown dialog appears" vd wait-window "$T" "$T_OUT"
assert_ok "the desktop is at 1024x768 meanwhile" vd wait-screen 1024x768 "$T_OUT"
# counted_down: the dialog's text shows fewer than the 60 seconds it started with.
counted_down() {
    local text
    text=$(vd get-text "$T" Static 0) || return 1
    [[ "$text" =~ ^保留新的显示模式吗？按\ Y\ 保留，按\ N\ 恢复；([1-5]?[0-9])\ 秒后自动恢复。$ ]]
}
assert_ok "the dialog counts the seconds down" wait_until "$T_OUT" counted_down
e2e_screenshot "$E2E_OUT/keep-dialog.png" "$T"
# A real click: the dialog goes away with it, and the process ends.
if rect=$(vd control-rect "$T" "保留(&Y)"); then
    read -r x y w h <<<"$rect"
    assert_ok "click 保留(&Y) with the mouse" e2e_click_at $((x + w / 2)) $((y + h / 2))
else
    e2e_fail "the dialog has a button 保留(&Y)" "$rect"
fi
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 0 "$E2E_APP_EXIT" "confirmed in the dialog: exit 0"
screen_becomes 1024x768 "the desktop stays at 1024x768"

cli_start /dev/null Vorlen.exe set 800x600 --keep 2
e2e_answer_box "$T"$'\t'"未在 2 秒内确认，显示器 1 已恢复为 1024x768@60:32。" \
    "not answered, it goes back and says so in a message box"
e2e_wait_exit "$T_OUT" >/dev/null
assert_eq 1 "$E2E_APP_EXIT" "and exits 1"
screen_becomes 1024x768 "the desktop is back at the mode before"

# 恢复(N) clicked: the mode goes back and the command ends with 1, without a box about what the
# user chose (a box would keep the process from ending).
cli_start /dev/null Vorlen.exe set 800x600 --keep 60
assert_ok "Vorlen.exe --keep again: the countdown dialog appears" vd wait-window "$T" "$T_OUT"
assert_ok "the desktop is at 800x600 meanwhile" vd wait-screen 800x600 "$T_OUT"
if rect=$(vd control-rect "$T" "恢复(&N)"); then
    read -r x y w h <<<"$rect"
    assert_ok "click 恢复(&N) with the mouse" e2e_click_at $((x + w / 2)) $((y + h / 2))
else
    e2e_fail "the dialog has a button 恢复(&N)" "$rect"
fi
e2e_wait_exit "$T_OUT" >/dev/null
cli_output
assert_eq 1 "$E2E_APP_EXIT" "went back as asked: exit 1, and no box held the process"
assert_eq "未保留，显示器 1 已恢复为 1024x768@60:32。" "$CLI_ERR" "standard error says that it went back"
screen_becomes 1024x768 "the desktop is back at the mode before"

cli restore
assert_eq 0 "$CLI_EXIT" "restore exits 0"
assert_ok "and brings $E2E_SCREEN back" vd wait-screen "$E2E_SCREEN" "$T_OUT"
# ---- no arguments: Vorlen.com starts the tray program beside it and ends at once
# The folder it is started in has a Vorlen.exe of its own (the harness's fixture): the one beside
# Vorlen.com must start, not that one.
home=$(e2e_workdir no-arguments)
cp "$E2E_DIST/set" "$home/set"
cp "$E2E_BIN/fixture.exe" "$home/Vorlen.exe"
tray_pid() { prefix_process '(^|[\\/ "])Vorlen\.exe'; }
no_tray_window() { ! vd windows | awk -F'\t' -v t="$T" '$6 == t' | grep -q .; }
(cd "$home" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" timeout "$T_OUT" wine "$E2E_DIST/Vorlen.com") \
    </dev/null >"$home/out" 2>"$home/err"
assert_eq 0 "$?" "Vorlen.com with no arguments exits 0 at once (not waiting for the tray program)"
assert_eq "" "$(tr -d '\r' <"$home/out")$(tr -d '\r' <"$home/err")" "and writes nothing"
assert_ok "the tray program's main window appears" vd wait-window "$T" $((T_OUT * 2))
assert_ok "the tray program still runs after Vorlen.com ended" tray_pid
assert_ok "it is the one beside Vorlen.com" output_has "$(e2e_winpath "$E2E_DIST")\\Vorlen.exe" \
    cat "/proc/$(tray_pid)/cmdline"
assert_ok "not the current folder's Vorlen.exe" not output_has $'\t'"Vorlen测试夹具" vd windows
assert_ok "close the main window" vd close "$T"
assert_ok "the tray program ends" wait_until "$T_OUT" not tray_pid
assert_ok "its windows are gone" wait_until "$T_OUT" no_tray_window
if pid=$(tray_pid); then
    e2e_stop_pid "$pid" # only when it did not end: the next test files start without it
fi
e2e_done
