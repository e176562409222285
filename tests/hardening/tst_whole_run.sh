#!/usr/bin/env bash
# A whole run of the program (start, search without marking, type, open the info box, click both links
# with a stand-in opener, close) under strace, with HOME and every XDG
# directory in a fresh tree: the tree must be the same afterwards, and the
# program must start the opener itself, with the address as its one argument,
# and never a shell.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/common.sh"
program=$1

start_display
# A desktop session has its bus; without one, Qt's D-Bus autolaunch would run
# dbus-launch, which writes ~/.dbus and $XDG_RUNTIME_DIR/dbus-1 and leaves a daemon behind.
start_session_bus
command -v strace >/dev/null || fail "strace is missing; run scripts/install_deps.sh test"
tree="$scratch/tree"
mkdir -p "$tree/home" "$tree/config" "$tree/cache" "$tree/data" "$tree/state" "$tree/runtime"
chmod 0700 "$tree/runtime"
program_exited() {
    grep -Eq "^$program_pid +\+\+\+ (exited with|killed by)" "$scratch/exec.log"
}
listing() { (cd "$tree" && find . -printf '%p %y %s %m %T@\n' | sort); }
listing >"$scratch/before"

install_fake_opener
start_program env HOME="$tree/home" XDG_CONFIG_HOME="$tree/config" XDG_CACHE_HOME="$tree/cache" \
    XDG_DATA_HOME="$tree/data" XDG_STATE_HOME="$tree/state" XDG_RUNTIME_DIR="$tree/runtime" PATH="$scratch/bin:$PATH" \
    strace -f -q -s 4096 -e trace=execve,execveat -o "$scratch/exec.log" "$program"
# strace runs the program; its windows and its exit are the program's own, found by its process id.
program_pid=$(head -n 1 "$scratch/exec.log" | cut -d' ' -f1)

activate_window "$window"
# The search window shows whether each result is seen, so it reads the user's collection; a run that marks
# nothing must still write nothing (no folder, no lock).
xdotool key F3
search=$(wait_for_window Suche)
activate_window "$search"
xdotool key --delay 50 k s Down Up
wait_for_quiet
search_hidden() { ! xdotool search --onlyvisible --name '^Suche$' 2>/dev/null | grep -qxF "$search"; }
xdotool key Escape
wait_until "Escape did not hide the search window" search_hidden
activate_window "$window"
xdotool key --delay 50 h h Tab s t a
# Typing opens the place list, Escape closes it; only then does a click reach the info button (a click
# beside an open list only closes the list).
wait_until "typing opened no place list" list_open "$program_pid"
xdotool key Escape
wait_until "Escape did not close the place list" list_closed "$program_pid"
# shellcheck disable=SC2046 # x y
xdotool mousemove $(control_at "$window" BitBtn2) click 1
info=$(wait_for_window Info)
wait_for_quiet
click_both_links "$info"
[ "$(wc -l <"$scratch/opened" 2>/dev/null || echo 0)" = 2 ] || fail "the opener ran $(wc -l <"$scratch/opened" 2>/dev/null || echo 0) times, expected 2"
activate_window "$info"
xdotool key Return
# strace itself may linger over the opener's detached processes: the program's own exit is in its log.
close_with_alt_f4 "$window" "$program_pid" || true
wait_until "the program did not end after Alt+F4" program_exited
# strace pads the process id to five columns, so the blanks after it vary.
rc=$(sed -En "s/^$program_pid +\+\+\+ exited with ([0-9]+) \+\+\+$/\1/p" "$scratch/exec.log")
[ "$rc" = 0 ] || fail "the program did not end with 0 after Alt+F4 (${rc:-still running}): $(tail -n 20 "$scratch/program.log")"
kill "$app" 2>/dev/null || true

listing >"$scratch/after"
diff "$scratch/before" "$scratch/after" >"$scratch/tree.diff" ||
    fail "the run changed the fresh HOME and XDG tree:"$'\n'"$(cat "$scratch/tree.diff")"

# Every exec after the program's own is the opener, found on PATH, with one argument.
grep -Ev "^$program_pid +execve\\(\"$program\"" "$scratch/exec.log" | grep -E '^[0-9]+ +execve(at)?\(' >"$scratch/children" || true
while read -r line; do
    path=$(sed -E 's/^[0-9]+ +execve(at)?\("([^"]*)".*/\2/' <<<"$line")
    case "$(basename "$path")" in
        xdg-open) ;;
        *) fail "the program ran $path: $line" ;;
    esac
    grep -Eq '\["([^"]*/)?xdg-open", "[^"]*"\]' <<<"$line" || fail "the opener was not started with one argument: $line"
done <"$scratch/children"
# The stand-in comes first on PATH, so each click is one exec; it recorded both addresses above.
started=$(grep -c "execve(\"$scratch/bin/xdg-open\"" "$scratch/children" || true)
[ "$started" = 2 ] || fail "the opener was started $started times, expected 2:"$'\n'"$(cat "$scratch/exec.log")"
echo "PASSED: a whole run left the fresh HOME and XDG tree as it was, and started only xdg-open, twice, each with one argument"
