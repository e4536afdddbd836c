# Shared functions of the end-to-end tests under Wine. Source it; do not run it.
#
# A "session" is one X server (Xvfb), one private Wine prefix and one Wine virtual desktop named
# "vorlen" (1280x800) kept open by a keeper process of ours. run-e2e.sh starts a session and every test
# file reuses it; a test file run on its own starts its own session and ends it at exit.
#
# Settings (environment):
#   E2E_BIN      folder with vdriver.exe, vhook.dll and fixture.exe (the cross build's <build>/e2e)
#   E2E_DIST     the program's distribution folder (Vorlen.exe, set, 帮助/)
#   E2E_OUT      screenshots, logs and results               (default /tmp/vorlen-e2e)
#   E2E_CACHE    the prepared Wine prefix kept between runs  (default ~/.cache/vorlen-e2e)
#   E2E_TIMEOUT  seconds a wait may take before it fails     (default 30)
#   E2E_APP_LANG locale the program runs under               (default C.UTF-8)
#   E2E_DPI      the prefix's system DPI (96 = 100 %, 144 = 150 %); each DPI has its own cached prefix
#   E2E_KEEP_RUN set to 1 to keep the session folder (prefix copy, logs) after the run

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${E2E_OUT:=/tmp/vorlen-e2e}"
: "${E2E_CACHE:=$HOME/.cache/vorlen-e2e}"
: "${E2E_TIMEOUT:=30}"
: "${E2E_APP_LANG:=C.UTF-8}"
: "${E2E_DPI:=96}"
export E2E_OUT E2E_CACHE E2E_TIMEOUT E2E_APP_LANG E2E_DPI

E2E_DESKTOP=vorlen
E2E_SCREEN=1280x800
E2E_TITLE="Vorlen屏幕分辨率设置v2.1"

export WINEDEBUG=-all
# No Mono/Gecko download prompts; no menu entries or file associations written into $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

E2E_PASSED=0
E2E_FAILED=0
E2E_TEST_NAME=${E2E_TEST_NAME:-$(basename "${0%.sh}")}

# ---------------------------------------------------------------- messages and assertions

e2e_log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }

e2e_pass() {
    E2E_PASSED=$((E2E_PASSED + 1))
    printf 'PASS: %s\n' "$1"
}

e2e_fail() {
    E2E_FAILED=$((E2E_FAILED + 1))
    printf 'FAIL: %s\n' "$1"
    [ -n "${2:-}" ] && printf '      %s\n' "$2"
    return 0
}

# assert_eq <expected> <actual> <what>
assert_eq() {
    if [ "$1" == "$2" ]; then
        e2e_pass "$3"
    else
        e2e_fail "$3" "expected [$1], got [$2]"
    fi
}

# assert_contains <haystack> <needle> <what>
assert_contains() {
    if [[ "$1" == *"$2"* ]]; then
        e2e_pass "$3"
    else
        e2e_fail "$3" "[$1] does not contain [$2]"
    fi
}

# assert_ok <what> <command...>: the command succeeds (its output is shown on failure).
assert_ok() {
    local what=$1 out
    shift
    if out=$("$@" 2>&1); then
        e2e_pass "$what"
    else
        e2e_fail "$what" "$(printf '%s' "$out" | tr '\n' ' ')"
    fi
}

# not <command...>: succeeds when the command fails.
not() { ! "$@"; }

# output_is <expected> <command...>: the command prints exactly <expected> (its exit code aside).
output_is() {
    local expected=$1 out
    shift
    out=$("$@" 2>/dev/null)
    [ "$out" == "$expected" ]
}

# output_has <needle> <command...>: the command's output contains <needle> (its exit code aside).
output_has() {
    local needle=$1 out
    shift
    out=$("$@" 2>/dev/null)
    [[ "$out" == *"$needle"* ]]
}

# wait_until <timeout-s> <command...>: runs the command every 0.2 s until it succeeds. On time-out it
# returns 1 and shows the last attempt's output on stderr.
wait_until() {
    local timeout=$1 out deadline
    shift
    deadline=$(($(date +%s%N) / 1000000 + timeout * 1000))
    while :; do
        if out=$("$@" 2>&1); then
            return 0
        fi
        if (($(date +%s%N) / 1000000 >= deadline)); then
            printf 'wait_until: gave up after %ss on: %s\n  last output: %s\n' "$timeout" "$*" "$out" >&2
            return 1
        fi
        sleep 0.2
    done
}

# ---------------------------------------------------------------- processes

# True while process $1 exists and is not a zombie (PID 1 here does not reap orphans).
e2e_alive() {
    local state
    [ -n "${1:-}" ] || return 1
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# e2e_stop_pid <pid>: ends one process we started: TERM, then KILL after 5 s.
e2e_stop_pid() {
    local pid=$1 i
    e2e_alive "$pid" || return 0
    kill -TERM "$pid" 2>/dev/null
    for i in $(seq 50); do
        e2e_alive "$pid" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    for i in $(seq 50); do
        e2e_alive "$pid" || return 0
        sleep 0.1
    done
}

# PIDs of the Wine processes (loader or wineserver) that run in our prefix: they carry our WINEPREFIX
# in their environment. Shells with the same variable are not Wine processes and are left out.
e2e_prefix_pids() {
    local f pid exe
    [ -n "${WINEPREFIX:-}" ] || return 0
    for f in $(grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${f#/proc/}
        pid=${pid%/environ}
        exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
        case $exe in
        */wine64 | */wine64-preloader | */wine | */wine-preloader | */wineserver | */wineserver64)
            e2e_alive "$pid" && echo "$pid"
            ;;
        esac
    done
}

# ---------------------------------------------------------------- the driver

# vd <command> [args...]: runs the test driver on the session's desktop (texts in UTF-8).
# An exit code other than the driver's own (0 ok, 1 failed, 2 usage) means the driver did not run to its
# end (Wine could not start or lost it): that is said on standard error, so a failed check shows it.
vd() {
    local rc=0 mark attempt
    # The driver marks its start (VDRIVER_STARTED). Now and then Wine ends a process it was asked to
    # start before the driver's code runs, silently: such a start, and only such, is made once more
    # and logged. A driver that ran answers as it did, whatever it answered.
    mark=${E2E_SESSION_DIR:-${TMPDIR:-/tmp}}/vd-started.$BASHPID
    for attempt in 1 2; do
        rm -f "$mark"
        rc=0
        VDRIVER_STARTED=$(e2e_winpath "$mark") LC_ALL=C.UTF-8 LANG=C.UTF-8 \
            wine "$E2E_BIN/vdriver.exe" "$@" || rc=$?
        if [ -e "$mark" ] || ((rc == 0)); then
            break
        fi
        echo "vd $1: the driver's process ended with code $rc before the driver ran (start $attempt)" >&2
    done
    rm -f "$mark"
    ((rc <= 2)) || echo "vd $1: the driver ended with code $rc" >&2
    return $rc
}

# Windows path of a Unix path (through Wine's Z: drive).
e2e_winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }

# Every program started from here traces the Win32 calls that fail (platform/win32/Trace.h) into the
# logs, one file per test file, begun afresh.
export VORLEN_WIN32_TRACE
VORLEN_WIN32_TRACE=$(e2e_winpath "$E2E_OUT/logs/$E2E_TEST_NAME.win32.log")
rm -f "$E2E_OUT/logs/$E2E_TEST_NAME.win32.log"

# ---------------------------------------------------------------- session: X server and Wine prefix

e2e_check_tools() {
    local missing=() t
    for t in wine wineserver wineboot Xvfb xdotool import convert iconv flock od tar; do
        command -v "$t" >/dev/null || missing+=("$t")
    done
    if ((${#missing[@]})); then
        echo "e2e: missing tools: ${missing[*]} (Debian: wine wine64 xvfb xdotool imagemagick)" >&2
        return 1
    fi
    local f
    for f in vdriver.exe vhook.dll fixture.exe; do
        if [ ! -f "${E2E_BIN:-}/$f" ]; then
            echo "e2e: E2E_BIN (${E2E_BIN:-unset}) holds no $f; build it: bash scripts/build.sh win (it lands in build/win/e2e)" >&2
            return 1
        fi
    done
}

# Registry settings of the prefix, as the text of a .reg file.
# The Song faces (宋体 and its kin) are a Song-style font, "AR PL SungtiL GB"; the Hei faces the
# sans-serif WenQuanYi Zen Hei. The small UI fonts take their Chinese glyphs from the Song font too, as
# on a Chinese Windows (where they are linked to 宋体): its hinting keeps them crisp at 11 and 12
# pixels, where WenQuanYi Zen Hei breaks its strokes or blurs. WenQuanYi Zen Hei Sharp comes second,
# for the few characters the Song font lacks (it has bitmap strikes from 12 pixels up).
e2e_registry_text() {
    local song='"AR PL SungtiL GB"' hei='"WenQuanYi Zen Hei"' link f
    link=$(printf '%s\0%s\0\0' "gbsn00lp.ttf,AR PL SungtiL GB" "wqy-zenhei.ttc,WenQuanYi Zen Hei Sharp" |
        iconv -f UTF-8 -t UTF-16LE |
        od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//; s/ /,/g')
    cat <<EOF
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"宋体"=$song
"SimSun"=$song
"新宋体"=$song
"NSimSun"=$song
"黑体"=$hei
"SimHei"=$hei
"微软雅黑"=$hei
"Microsoft YaHei"=$hei

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
EOF
    # Title bars use bold Tahoma, Wine's own tahomabd.ttf, which Wine links under its full name only.
    for f in "Tahoma" "Tahoma Bold" "MS Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI"; do
        printf '"%s"=hex(7):%s\n' "$f" "$link"
    done
    echo
    # The two-monitor desktop (E2E_NO_DESKTOP=1) has no virtual desktop: Wine's XRandR driver.
    if [ -z "${E2E_NO_DESKTOP:-}" ]; then
        cat <<EOF
[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="$E2E_DESKTOP"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"$E2E_DESKTOP"="$E2E_SCREEN"

EOF
    fi
    cat <<EOF
[HKEY_CLASSES_ROOT\\.txt]
@="txtfile"

EOF
    # Another scaling: the system DPI a per-monitor-aware program then draws at.
    if [ "$E2E_DPI" != 96 ]; then
        cat <<EOF
[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf '%08x' "$E2E_DPI")

[HKEY_CURRENT_CONFIG\\Software\\Fonts]
"LogPixels"=dword:$(printf '%08x' "$E2E_DPI")

EOF
    fi
}

# The prepared prefix in the cache for the DPI of the session.
e2e_template_dir() {
    local name=prefix
    [ -n "${E2E_NO_DESKTOP:-}" ] && name=prefix-xorg
    if [ "$E2E_DPI" == 96 ]; then echo "$E2E_CACHE/$name"; else echo "$E2E_CACHE/$name-dpi$E2E_DPI"; fi
}

# Builds the prepared prefix in the cache once (and again when Wine or these settings change). Several
# runs may share the cache: a lock serialises the building.
e2e_prepare_template() {
    local tpl stamp reg lockfd f
    tpl=$(e2e_template_dir)
    mkdir -p "$E2E_CACHE"
    stamp="vorlen-e2e prefix 3; $(wine --version); $(e2e_registry_text | cksum)"
    exec {lockfd}>"$E2E_CACHE/prefix.lock"
    flock -w 900 "$lockfd" || { echo "e2e: cannot lock $E2E_CACHE/prefix.lock" >&2; return 1; }
    if [ "$(cat "$tpl/.vorlen-e2e-stamp" 2>/dev/null)" != "$stamp" ]; then
        e2e_log "preparing the Wine prefix $tpl (once; about 20 s)"
        rm -rf "$tpl"
        WINEPREFIX=$tpl wineboot -i >"$E2E_CACHE/wineboot.log" 2>&1
        reg=$E2E_CACHE/settings.reg
        { printf '\xff\xfe'; e2e_registry_text | iconv -f UTF-8 -t UTF-16LE; } >"$reg"
        WINEPREFIX=$tpl wine regedit /S "$(e2e_winpath "$reg")" >>"$E2E_CACHE/wineboot.log" 2>&1
        # Debian's Wine does not find its own fonts until they are in C:\windows\Fonts. Only the
        # TrueType ones: Wine does not link Chinese glyphs into its bitmap fonts (.fon), and with them
        # present "MS Sans Serif" is the bitmap font and shows Chinese as bars.
        mkdir -p "$tpl/drive_c/windows/Fonts"
        for f in /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc \
            /usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf; do
            [ -f "$f" ] && [ ! -e "$tpl/drive_c/windows/Fonts/$(basename "$f")" ] &&
                ln -s "$f" "$tpl/drive_c/windows/Fonts/$(basename "$f")"
        done
        WINEPREFIX=$tpl wineserver -w
        if ! grep -q "SungtiL GB" "$tpl/user.reg"; then
            echo "e2e: the registry settings did not reach $tpl (see $E2E_CACHE/wineboot.log)" >&2
            flock -u "$lockfd"
            return 1
        fi
        echo "$stamp" >"$tpl/.vorlen-e2e-stamp"
    fi
    flock -u "$lockfd"
    exec {lockfd}>&-
}

# The session's own copy of the prepared prefix: the system folders hard-linked (read only in use),
# everything else copied, so that a run never changes the cache and runs do not meet.
e2e_copy_prefix() {
    local src=$1 dst=$2 d
    mkdir -p "$dst"
    (cd "$src" && tar --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/winsxs -cf - .) |
        (cd "$dst" && tar -xf -)
    for d in system32 winsxs; do
        [ -d "$src/drive_c/windows/$d" ] || continue
        cp -al "$src/drive_c/windows/$d" "$dst/drive_c/windows/$d" 2>/dev/null ||
            cp -a "$src/drive_c/windows/$d" "$dst/drive_c/windows/$d"
    done
}

e2e_start_xvfb() {
    local i
    (exec Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN}x24" -nolisten tcp -noreset \
        3>"$E2E_SESSION_DIR/display" >"$E2E_SESSION_DIR/xvfb.log" 2>&1) &
    E2E_XVFB_PID=$!
    for i in $(seq 100); do
        [ -s "$E2E_SESSION_DIR/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$E2E_SESSION_DIR/display" ]; then
        echo "e2e: Xvfb did not start (see $E2E_SESSION_DIR/xvfb.log)" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$E2E_SESSION_DIR/display")"
    export E2E_XVFB_PID
}

# e2e_setup: checks the tools, and unless a session is already up: starts Xvfb on a free display,
# prepares the prefix and makes the session's copy of it. Installs the end-of-test clean-up.
e2e_setup() {
    mkdir -p "$E2E_OUT"
    e2e_check_tools || exit 1
    trap e2e_end_test EXIT
    if [ -n "${E2E_SESSION_DIR:-}" ] && e2e_alive "${E2E_XVFB_PID:-}"; then
        return 0
    fi
    E2E_SESSION_OWNER=$$
    E2E_SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vorlen-e2e-session.XXXXXX")
    export E2E_SESSION_DIR
    # The session works on its own copy of the driver: Wine maps vhook.dll into explorer and into the
    # program under test, and a rebuild of the original while they run would pull it from under them.
    mkdir -p "$E2E_SESSION_DIR/bin"
    cp "$E2E_BIN/vdriver.exe" "$E2E_BIN/vhook.dll" "$E2E_BIN/fixture.exe" "$E2E_SESSION_DIR/bin/"
    export E2E_BIN=$E2E_SESSION_DIR/bin
    e2e_start_xvfb || exit 1
    e2e_prepare_template || exit 1
    e2e_copy_prefix "$(e2e_template_dir)" "$E2E_SESSION_DIR/prefix"
    export WINEPREFIX=$E2E_SESSION_DIR/prefix
    e2e_log "session: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
}

# ---------------------------------------------------------------- the virtual desktop

# e2e_start_desktop: opens the virtual desktop "vorlen" at 1280x800 with our keeper program on it, so
# that the desktop (and the display mode a program leaves behind) outlives the program under test.
e2e_start_desktop() {
    local i pid
    if e2e_alive "${E2E_KEEPER_PID:-}"; then
        e2e_desktop_window && return 0
        e2e_log "the desktop is gone while the keeper runs; starting it again"
        e2e_stop_pid "$E2E_KEEPER_PID"
    fi
    (exec wine explorer "/desktop=$E2E_DESKTOP,$E2E_SCREEN" "$(e2e_winpath "$E2E_BIN/vdriver.exe")" keep \
        >"$E2E_SESSION_DIR/desktop.log" 2>&1) &
    E2E_DESKTOP_PID=$!
    export E2E_DESKTOP_PID
    E2E_KEEPER_PID=
    for i in $(seq 300); do
        for pid in $(e2e_prefix_pids); do
            if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q '^[^ ]*vdriver\.exe keep'; then
                E2E_KEEPER_PID=$pid
                break 2
            fi
        done
        sleep 0.1
    done
    export E2E_KEEPER_PID
    if [ -z "$E2E_KEEPER_PID" ]; then
        echo "e2e: the keeper did not start on the desktop (see $E2E_SESSION_DIR/desktop.log)" >&2
        return 1
    fi
    if ! wait_until "$E2E_TIMEOUT" e2e_desktop_window; then
        echo "e2e: the Wine desktop window did not appear" >&2
        return 1
    fi
    e2e_log "desktop $E2E_DESKTOP up (keeper PID $E2E_KEEPER_PID)"
}

e2e_desktop_window() { xdotool search --name "^$E2E_DESKTOP - Wine desktop\$" >/dev/null 2>&1; }

# ---------------------------------------------------------------- the program under test

# e2e_start_app <dist-dir> <cwd> [exe]: starts the program (default Vorlen.exe) with plain wine, with
# <cwd> as its current directory, in the background. Sets E2E_APP_PID; e2e_wait_exit gives the exit code.
e2e_start_app() {
    local dist=$1 cwd=$2 exe=${3:-Vorlen.exe}
    E2E_APP_EXIT=
    E2E_APP_LOG=$E2E_OUT/$E2E_TEST_NAME.app.log
    (cd "$cwd" && exec env LC_ALL="$E2E_APP_LANG" LANG="$E2E_APP_LANG" wine "$dist/$exe") \
        >>"$E2E_APP_LOG" 2>&1 &
    E2E_APP_PID=$!
    e2e_log "started $exe (PID $E2E_APP_PID) in $cwd"
}

e2e_app_running() { e2e_alive "${E2E_APP_PID:-}"; }

# e2e_wait_exit <timeout-s>: waits for the program to end; sets and prints E2E_APP_EXIT. Returns 1 on
# time-out. (Do not call it inside $(...): only this shell can collect its child's exit code.)
e2e_wait_exit() {
    local timeout=${1:-$E2E_TIMEOUT} deadline
    deadline=$(($(date +%s) + timeout))
    while e2e_app_running; do
        if (($(date +%s) >= deadline)); then
            E2E_APP_EXIT=timeout
            echo "$E2E_APP_EXIT"
            return 1
        fi
        sleep 0.1
    done
    wait "$E2E_APP_PID" 2>/dev/null
    E2E_APP_EXIT=$?
    E2E_APP_PID=
    echo "$E2E_APP_EXIT"
}

e2e_kill_app() {
    [ -n "${E2E_APP_PID:-}" ] || return 0
    e2e_stop_pid "$E2E_APP_PID"
    wait "$E2E_APP_PID" 2>/dev/null
    E2E_APP_PID=
}

# e2e_workdir <name>: a fresh folder under the session for the program's current directory.
e2e_workdir() {
    local dir=$E2E_SESSION_DIR/work/$E2E_TEST_NAME-$1
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "$dir"
}

# ---------------------------------------------------------------- screen, mouse

# e2e_screenshot <file.png> [window-title]: the whole X screen, or only that window.
e2e_screenshot() {
    local file=$1 title=${2:-} rect x y w h
    mkdir -p "$(dirname "$file")"
    if [ -n "$title" ] && rect=$(vd window-rect "$title"); then
        read -r x y w h <<<"$rect"
        import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$file"
    else
        import -display "$DISPLAY" -window root "$file"
    fi
}

# e2e_click_at <x> <y> [button]: a real mouse click (1 left, 3 right) at screen coordinates.
e2e_click_at() { xdotool mousemove --sync "$1" "$2" click "${3:-1}"; }

# e2e_tray_icon_center <tip>: prints "x y", the centre of the notification icon with that tip.
e2e_tray_icon_center() {
    local line x y w h
    line=$(vd tray-icons 2>/dev/null | awk -F'\t' -v tip="$1" '$2 == tip {print $1; exit}')
    [ -n "$line" ] || return 1
    read -r x y w h <<<"$line"
    echo "$((x + w / 2)) $((y + h / 2))"
}

# e2e_tray_click <tip> [left|right]: clicks the notification icon with the mouse; the pointer stays there.
e2e_tray_click() {
    local at button=1
    [ "${2:-left}" == right ] && button=3
    if ! at=$(e2e_tray_icon_center "$1"); then
        echo "e2e: no notification icon with the tip [$1]" >&2
        return 1
    fi
    # shellcheck disable=SC2086
    e2e_click_at $at "$button"
}

# e2e_mouse_park: moves the pointer to an empty corner of the desktop (away from windows and tray).
e2e_mouse_park() { xdotool mousemove --sync 2 2; }

# ---------------------------------------------------------------- end of a test, end of a session

# Leaves the desktop as the next test expects it: no program of ours running, resolution 1280x800.
e2e_clean_desktop() {
    if e2e_app_running; then
        e2e_fail "the program ended by the end of the test" "still running; killed"
        e2e_kill_app
    fi
    if e2e_alive "${E2E_KEEPER_PID:-}" && [ "$(vd screen-size 2>/dev/null)" != "$E2E_SCREEN" ]; then
        e2e_log "putting the desktop back to $E2E_SCREEN"
        vd change-mode "${E2E_SCREEN%x*}" "${E2E_SCREEN#*x}" >/dev/null
        vd wait-screen "$E2E_SCREEN" "$E2E_TIMEOUT" >/dev/null
    fi
}

# e2e_skip <reason>: the test file cannot run; run-e2e.sh counts it as failed.
e2e_skip() {
    echo "SKIP: $E2E_TEST_NAME: $1"
    E2E_SKIPPED=1
    exit 0
}

# e2e_program_test: the start of a test file that drives the real program: the session, the desktop,
# and a skip (which fails the run) when the distribution folder has no Vorlen.exe.
e2e_program_test() {
    e2e_setup
    e2e_start_desktop || exit 1
    [ -f "${E2E_DIST:-}/Vorlen.exe" ] || e2e_skip "no Vorlen.exe in the distribution folder [${E2E_DIST:-unset}]"
}

# e2e_answer_box <caption<TAB>text> <what>: the next message box reads so, and OK answers it.
e2e_answer_box() {
    assert_eq "$1" "$(vd msgbox-wait "$E2E_TIMEOUT")" "$2"
    assert_ok "$2: answered" vd msgbox-ok "$E2E_TIMEOUT"
}

# e2e_abort <what> [detail]: a failure after which the rest of the file makes no sense: counts it and
# ends the file (clean-up runs as usual).
e2e_abort() {
    e2e_fail "$1" "${2:-}"
    echo "ABORT: $E2E_TEST_NAME stops here"
    E2E_DONE=1
    exit 1
}

# e2e_done: the last line of every test file.
e2e_done() {
    E2E_DONE=1
    exit 0
}

# Runs at the exit of every test file: clean-up, the file's result line, the results file.
e2e_end_test() {
    local status=$?
    trap - EXIT
    e2e_clean_desktop
    if [ -z "${E2E_DONE:-}" ] && [ -z "${E2E_SKIPPED:-}" ]; then
        e2e_fail "$E2E_TEST_NAME ran to its end" "the script stopped early with status $status"
    fi
    echo "$E2E_TEST_NAME: $E2E_PASSED passed, $E2E_FAILED failed${E2E_SKIPPED:+, skipped}"
    if [ -n "${E2E_RESULTS_FILE:-}" ]; then
        echo "$E2E_PASSED $E2E_FAILED ${E2E_SKIPPED:-0}" >"$E2E_RESULTS_FILE"
    fi
    if [ "${E2E_SESSION_OWNER:-}" == "$$" ]; then
        e2e_teardown
    fi
    [ "$E2E_FAILED" == 0 ] && [ -z "${E2E_SKIPPED:-}" ]
    exit $?
}

# e2e_teardown: ends everything the session started, by process id: the program, the keeper, the
# desktop's explorer, the other Wine processes of our prefix (wineserver -k for our prefix only), Xvfb.
e2e_teardown() {
    local pid
    e2e_kill_app
    e2e_stop_pid "${E2E_KEEPER_PID:-}"
    if [ -n "${WINEPREFIX:-}" ] && [ "$WINEPREFIX" == "${E2E_SESSION_DIR:-}/prefix" ]; then
        wineserver -k 2>/dev/null
        for pid in $(e2e_prefix_pids); do
            e2e_stop_pid "$pid"
        done
    fi
    [ -n "${E2E_DESKTOP_PID:-}" ] && { e2e_stop_pid "$E2E_DESKTOP_PID"; wait "$E2E_DESKTOP_PID" 2>/dev/null; }
    [ -n "${E2E_XVFB_PID:-}" ] && { e2e_stop_pid "$E2E_XVFB_PID"; wait "$E2E_XVFB_PID" 2>/dev/null; }
    if [ -n "${E2E_SESSION_DIR:-}" ] && [ "${E2E_KEEP_RUN:-0}" != 1 ]; then
        rm -rf "$E2E_SESSION_DIR"
    fi
    E2E_KEEPER_PID= E2E_DESKTOP_PID= E2E_XVFB_PID= E2E_SESSION_DIR=
}
