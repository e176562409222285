# Shared by the shell tests: a private Xvfb with openbox, a private session
# bus, the program, and helpers to find, drive and close its windows. A test
# sources this file, then calls start_display; everything it starts is ended
# on exit, pass or fail. Exit code 77 tells CTest the test was skipped.

set -euo pipefail
# The tests' Python helpers run from the source tree, which must not fill with byte code.
export PYTHONDONTWRITEBYTECODE=1

skip() {
    echo "SKIPPED: $*"
    exit 77
}

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Every process this test starts inherits the tag, also those that daemons
# start on its behalf (a bus activating a service), so the cleanup can find
# them by it when their parent has gone.
TAFELWEISER_TEST_TAG="tafelweiser-test-$$-$(date +%s%N)"
export TAFELWEISER_TEST_TAG

started_pids=()
# Commands the cleanup runs first, for what needs more than a signal to end
# (a Wine prefix's server and its services).
cleanup_first=()
scratch=$(mktemp -d)

# tagged_processes TAG: the processes that carry TAG in their environment,
# other than this shell. The grep that reads them lists itself too, but it
# has ended by the time anyone acts on the list.
tagged_processes() {
    local tag=$1 file pid
    for file in $(grep -l -z -x -F "TAFELWEISER_TEST_TAG=$tag" /proc/[0-9]*/environ 2>/dev/null || true); do
        pid=${file#/proc/}
        pid=${pid%/environ}
        [ "$pid" = "$$" ] || echo "$pid"
    done
}

cleanup() {
    local pid tries command
    for command in "${cleanup_first[@]}"; do
        $command || true
    done
    for pid in "${started_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for tries in $(seq 20); do
        [ -z "$(tagged_processes "$TAFELWEISER_TEST_TAG")" ] && break
        # shellcheck disable=SC2046 # one pid a word
        kill $(tagged_processes "$TAFELWEISER_TEST_TAG") 2>/dev/null || true
        sleep 0.1
    done
    # shellcheck disable=SC2046
    kill -KILL $(tagged_processes "$TAFELWEISER_TEST_TAG") 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$lib/../../scripts/xvfb.sh"

# How long a test waits for anything to happen before it calls it a fault: far above what any step needs, so
# that only a hang reaches it, also on a machine whose every core is busy with other builds, in a sanitizer
# build or under Wine. No test waits a fixed time for something to be done: it waits for the thing itself.
wait_cap=${TAFELWEISER_WAIT_CAP:-180}

# wait_until DESCRIPTION COMMAND [ARG ...]: runs COMMAND until it succeeds; fails with "DESCRIPTION within
# <cap> s" when it has not succeeded by the cap.
wait_until() {
    local what=$1 deadline=$((SECONDS + wait_cap))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$what within $wait_cap s"
        sleep 0.05
    done
}

start_display() {
    local tool
    for tool in openbox xdotool xwininfo xprop xdpyinfo import convert; do
        command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/install_deps.sh test"
    done
    command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/install_deps.sh test installs it)"
    xvfb_start "$scratch" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    started_pids+=("$xvfb_pid")
    openbox --sm-disable >/dev/null 2>&1 &
    started_pids+=($!)
    wait_until "openbox did not start" window_manager_running
}

window_manager_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts a private session bus for this test and exports its address.
start_session_bus() {
    command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing; run scripts/install_deps.sh test"
    local address pid
    read -r address pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd' ')
    [ -n "$pid" ] || fail "dbus-daemon did not start"
    started_pids+=("$pid")
    export DBUS_SESSION_BUS_ADDRESS=$address
}

# wait_for_window TITLE [any] [OLD_ID ...]: waits for a top-level window with exactly this title, other than the
# OLD_IDs, visible (with "any", also one that is not mapped, such as a minimised one); prints its id.
wait_for_window() {
    local title=$1 id deadline=$((SECONDS + wait_cap)) old=(-e none)
    local only=(--onlyvisible)
    shift
    if [ "${1:-}" = any ]; then
        only=()
        shift
    fi
    for id in "$@"; do
        old+=(-e "$id")
    done
    while :; do
        id=$(xdotool search "${only[@]}" --name "^${title}\$" 2>/dev/null | grep -vxF "${old[@]}" | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        [ "$SECONDS" -lt "$deadline" ] || fail "no window titled '$title' appeared within $wait_cap s"
        sleep 0.05
    done
}

# start_program [--log FILE] [--any] COMMAND [ARG ...]: starts the program (COMMAND; settings of its
# environment go through env) in the background, its output in FILE ($scratch/program.log by default),
# ended with the test; sets `app` to its process id and `window` to its main window once that appears
# (--any: also unmapped, for a program started minimised), a window other than any already titled so.
# Call it directly, not in $(...): only this shell can collect the program's exit code.
start_program() {
    local log="$scratch/program.log" visibility=() old
    while :; do
        case "$1" in
            --log) log=$2; shift 2 ;;
            --any) visibility=(any); shift ;;
            *) break ;;
        esac
    done
    old=$(xdotool search --name '^Tafelweiser$' 2>/dev/null || true)
    "$@" >"$log" 2>&1 &
    app=$!
    started_pids+=("$app")
    # shellcheck disable=SC2086 # one old id a word
    window=$(wait_for_window Tafelweiser "${visibility[@]}" $old) ||
        fail "the program showed no window; its output:"$'\n'"$(tail -n 20 "$log")"
}

# Whether a list (an override-redirect popup) of process PID is open on the screen.
list_open() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}

# Whether every process this test started (the X server, the window manager, the program), and each one's
# children, sleeps with every thread: none is running or waiting for a processor. Once an xdotool call has
# returned, the server has taken its input; when everyone is asleep after that, the program has handled it.
all_asleep() {
    local pid pids states
    pids=$(for pid in "${started_pids[@]}"; do echo "$pid"; pgrep -P "$pid" || true; done)
    for pid in $pids; do
        # The state is the field after the command's name, which ends with the last ")".
        states=$(cat /proc/"$pid"/task/*/stat 2>/dev/null | sed -E 's/^.*\) (.) .*$/\1/' | tr -d 'SIZ\n' || true)
        [ -z "$states" ] || return 1
    done
}

# Waits until the program has handled everything sent to it so far (all_asleep, twice in a row).
wait_for_quiet() {
    wait_until "the program did not settle" all_asleep_twice
}
all_asleep_twice() {
    all_asleep && sleep 0.05 && all_asleep
}

list_closed() {
    ! list_open "$1"
}

# Whether WINDOW is the active window with the keyboard focus.
is_active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# Whether the screen region "WxH+X+Y" differs from the same region of the screenshot BEFORE.
region_changed() {
    import -window root "$scratch/now.png" 2>/dev/null || return 1
    ! cmp -s <(convert "$2" -crop "$1" +repage rgb:-) <(convert "$scratch/now.png" -crop "$1" +repage rgb:-)
}

# Whether WINDOW's client area is WIDTH x HEIGHT.
has_size() {
    [ "$(geometry_of "$1" | cut -d' ' -f3-4)" = "$2 $3" ]
}

# Client-area geometry "x y width height" of a window, from xwininfo.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# control_at WINDOW NAME [centre|arrow|text]: the screen point "x y" of a control of
# the main window or the info box: the window's client area from the X server, the
# control's place in it from the window definitions (tests/lib/controls.py).
control_at() {
    local wx wy cx cy
    read -r wx wy _ _ < <(geometry_of "$1")
    read -r cx cy < <(/usr/bin/python3 "$lib/controls.py" "$2" "${3:-centre}")
    echo "$((wx + cx)) $((wy + cy))"
}

# control_region WINDOW NAME: "x y width height" of a control on the screen.
control_region() {
    local wx wy cx cy cw ch
    read -r wx wy _ _ < <(geometry_of "$1")
    read -r cx cy cw ch < <(/usr/bin/python3 "$lib/controls.py" "$2")
    echo "$((wx + cx)) $((wy + cy)) $cw $ch"
}

# click_field X Y [KEY ...]: Escape first (a click beside an open list only closes
# the list), two clicks into the field at X Y (a click just after xdotool remapped a
# key for a Unicode character can get lost), then the keys.
click_field() {
    local x=$1 y=$2
    shift 2
    xdotool key Escape mousemove "$x" "$y" click 1
    wait_for_quiet
    xdotool click 1
    wait_for_quiet
    [ $# -eq 0 ] || xdotool key "$@"
}

# Waits for a process started by this shell and sets exit_code to its exit
# code; fails if it does not end in time. Call it directly, not in $(...): only
# the shell that started the process can collect its exit code.
wait_for_exit() {
    local pid=$1 deadline=$((SECONDS + wait_cap))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "process $pid did not end within $wait_cap s"
        sleep 0.05
    done
    exit_code=0
    wait "$pid" || exit_code=$?
}

# A stand-in for the desktop's opener in $scratch/bin (put it first on the
# program's PATH) that records each call's arguments as one line "a|b|" in
# $scratch/opened.
# With more opener names (install_fake_opener xdg-open xdg-email), each line
# starts with the name of the opener called: "xdg-email|a|".
install_fake_opener() {
    local opener
    mkdir -p "$scratch/bin"
    if [ $# -eq 0 ]; then
        printf '#!/bin/sh\nprintf "%%s|" "$@" >>"%s"\necho >>"%s"\n' "$scratch/opened" "$scratch/opened" \
            >"$scratch/bin/xdg-open"
        chmod +x "$scratch/bin/xdg-open"
        return
    fi
    for opener in "$@"; do
        printf '#!/bin/sh\nprintf "%%s|" "%s" "$@" >>"%s"\necho >>"%s"\n' "$opener" "$scratch/opened" \
            "$scratch/opened" >"$scratch/bin/$opener"
        chmod +x "$scratch/bin/$opener"
    done
}

# Clicks the web link and the mail link of the info box, and waits until the
# opener has recorded two calls.
click_both_links() {
    local info=$1
    # shellcheck disable=SC2046 # x y
    xdotool mousemove $(control_at "$info" Label1 text) click 1
    # shellcheck disable=SC2046
    xdotool mousemove $(control_at "$info" Label2 text) click 1
    wait_until "the opener was not called twice" opener_calls_at_least 2
}

# Whether the stand-in opener has recorded at least N calls.
opener_calls_at_least() {
    [ "$(wc -l <"$scratch/opened" 2>/dev/null || echo 0)" -ge "$1" ]
}

# Activates a window through the window manager and waits until it is active: xdotool's own wait has no end
# when the manager never activates it, so it is asked again until the cap.
activate_window() {
    local deadline=$((SECONDS + wait_cap))
    until is_active "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "window $1 did not become active within $wait_cap s"
        timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
        is_active "$1" || sleep 0.1
    done
}

# Closes a window with Alt+F4 as a user does, and waits until process `pid`
# has ended. Activation by a window manager can lose a race with the key, so
# the window is activated again and the key pressed again, up to three times.
close_with_alt_f4() {
    local window=$1 pid=$2 attempt deadline
    for attempt in 1 2 3; do
        timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
        kill -0 "$pid" 2>/dev/null || return 0
        is_active "$window" && xdotool key alt+F4
        deadline=$((SECONDS + wait_cap / 3))
        while [ "$SECONDS" -lt "$deadline" ]; do
            kill -0 "$pid" 2>/dev/null || return 0
            sleep 0.05
        done
    done
    return 1
}

# Number of distinct colours in an image region, to tell a drawn window from a blank one.
colours_in() {
    convert "$1" -crop "$2" +repage -format '%k' info:
}

# Puts a file's text on the CLIPBOARD selection, served by xclip until someone else takes it.
put_clipboard() {
    xclip -quiet -selection clipboard -i "$1" >/dev/null 2>&1 &
    started_pids+=($!)
    wait_until "xclip did not take the clipboard" clipboard_starts_like "$1"
}

# Whether the CLIPBOARD begins as the file does.
clipboard_starts_like() {
    [ "$(xclip -selection clipboard -o 2>/dev/null | head -c 64)" = "$(head -c 64 "$1")" ]
}

# Writes the text of the field at screen point x y to a file: a click into it,
# Ctrl+A and Ctrl+C, then the CLIPBOARD as the program serves it. An empty
# field copies nothing, so a clipboard left as it was reads as empty.
read_field() {
    local x=$1 y=$2 file=$3
    # xclip stays behind to serve the selection until someone takes it; with its output on the caller's
    # pipe, `$(read_field ...)` would wait for it, for ever when the field copies nothing.
    printf 'not yet copied' | xclip -selection clipboard -i >/dev/null 2>&1
    wait_until "xclip did not take the clipboard" clipboard_is 'not yet copied'
    click_field "$x" "$y" ctrl+a ctrl+c
    # Once the program has handled the keys, the clipboard holds the field's text, or is as it was when the
    # field is empty; an empty field is told by every process having gone to sleep.
    wait_until "the program did not settle" copied_or_asleep
    xclip -selection clipboard -o >"$file" 2>/dev/null || true
    [ "$(cat "$file")" != 'not yet copied' ] || : >"$file"
}

copied_or_asleep() {
    ! clipboard_is 'not yet copied' || all_asleep_twice
}

# Whether the CLIPBOARD holds exactly TEXT.
clipboard_is() {
    [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]
}
