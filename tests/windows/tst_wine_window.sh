#!/usr/bin/env bash
# The Windows program folder, as it is zipped, under Wine on a private X server with a window manager: the
# main window, typing into it, the info box's links handed to the shell, and the show commands a shortcut
# starts it with. Everything started here ends with the test, on every way out.
#
# Usage: tst_wine_window.sh <Wine prefix> <program folder> <show_launcher.exe>
#
# Where Wine is not Windows, and what the checks accept because of it:
# - ShellExecuteW hands an http: or mailto: address to Wine's winebrowser, which passes it on to the Linux
#   desktop: http: to xdg-open, mailto: to xdg-email. Stand-ins for both, first on PATH, record what they get.
#   winebrowser puts the http: address into its canonical form first, with a slash after the host name, so
#   the opener gets http://tafelweiser.example/ where the program handed over http://tafelweiser.example.
# - Wine's `start /min` starts a program with show command 2 (minimised and activated), not 7 (minimised,
#   not activated) as a shortcut set to "Minimized" does; `start /max` gives 3. The show commands are
#   therefore given by show_launcher, which sets them in the start-up information as the shell does.
# - There is no task bar: a minimised window is an iconified X window (WM_STATE Iconic), and restoring it is
#   activating it through the window manager.
# - The X window manager, not Windows, decides the size of a maximised window, and openbox does not maximise a
#   window that offers no "maximise" function, as the main window does not (see the show command 3 check).
# - Wine draws no frame of its own around a window the window manager frames, so the X window is the
#   client area and the controls lie where the window definitions put them.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/common.sh"
source "$here/wine_common.sh"
prefix=$(realpath -m "$1") folder=$(realpath "$2") launcher=$(realpath "$3")
program="$folder/tafelweiser.exe"

[ -f "$program" ] || fail "$program is missing; build the windows_package target first"
# Qt's German texts travel in the folder, the very file Debian's Qt uses (the test programs load it the same way).
cmp -s "$folder/translations/qtbase_de.qm" /usr/share/qt6/translations/qtbase_de.qm ||
    fail "the folder lacks Qt's German texts as translations/qtbase_de.qm"
for tool in xclip wine wineserver; do
    command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/install_deps.sh windows"
done

# A failure shows what Wine and the program printed.
fail() {
    echo "FAILED: $*" >&2
    local log
    for log in "$scratch"/program.log "$scratch"/launcher.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log"):" >&2; tail -n 20 "$log" >&2; }
    done
    exit 1
}

cleanup_first+=(wine_session_end)
wine_session_begin "$prefix"
start_display
# A German keyboard, set before Wine reads the layout: xdotool then types "ö" with a key the layout has.
# On the default layout it maps a spare key code to it for the moment of the key press, and under load
# Wine at times saw the press before the new mapping, so the letter was lost.
setxkbmap de
install_fake_opener xdg-open xdg-email
export PATH="$scratch/bin:$PATH"
windows_program=$(windows_path "$program")

# The text of a field as the program serves it, after a click into it, Ctrl+A and Ctrl+C.
field_text() {
    # shellcheck disable=SC2046 # x y
    read_field $(control_at "$1" "$2" text) "$scratch/field"
    cat "$scratch/field"
}

# wait_for_field WINDOW CONTROL TEXT WHAT: reads the field until it holds TEXT; fails naming what it last read.
wait_for_field() {
    local deadline=$((SECONDS + wait_cap)) text
    while :; do
        text=$(field_text "$1" "$2")
        [ "$text" != "$3" ] || return 0
        [ "$SECONDS" -lt "$deadline" ] || fail "$4 the field reads '$text', expected '$3'"
    done
}

# wait_for_size WINDOW WIDTH HEIGHT WHAT: Wine may size a window after it maps it.
wait_for_size() {
    local deadline=$((SECONDS + wait_cap))
    until has_size "$1" "$2" "$3"; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "$4 is $(geometry_of "$1" | cut -d' ' -f3-4 | tr ' ' x), expected ${2}x$3"
        sleep 0.05
    done
}

# Whether WINDOW's WM_STATE is STATE (Iconic, Normal).
in_state() {
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q "window state: $2"
}

# --- Show command 7, a shortcut set to "Minimized": iconified and not active; restored, it is the main
# window at its size. This runs first, on a display where no window has been active yet: a new Wine
# process gets the X window ids the last one had, and openbox leaves _NET_ACTIVE_WINDOW naming a window
# that has gone, so after an earlier run the check could not tell the new window from the old one.
start_program --log "$scratch/launcher.log" --any wine "$launcher" 7 "$windows_program"
wait_until "started with show command 7, the window was not minimised" in_state "$window" Iconic
# No active window yet reads "not found".
active=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
active=${active:-0}
[ "$((active))" != "$((window))" ] || fail "started with show command 7, the window was activated"
activate_window "$window"
wait_until "the minimised window did not restore" in_state "$window" Normal
wait_for_size "$window" 440 65 "the restored main window"
close_with_alt_f4 "$window" "$app" || fail "Alt+F4 did not end the restored program"
wait_for_exit "$app"
[ "$exit_code" = 0 ] || fail "the program ended with $exit_code after Alt+F4 (minimised, restored)"

# --- Started as from a command prompt: no show command.
start_program wine "$windows_program"
wait_for_size "$window" 440 65 "the main window's client area"
xprop -id "$window" WM_NAME | grep -q '= "Tafelweiser"$' || fail "title is not Tafelweiser: $(xprop -id "$window" WM_NAME)"
xprop -id "$window" WM_NORMAL_HINTS | grep -q 'program specified maximum size: 440 by 65' ||
    fail "the main window can be resized: $(xprop -id "$window" WM_NORMAL_HINTS)"

# Typing a code into the code box, which has the focus, moves the place box to its row.
activate_window "$window"
wait_for_quiet
xdotool key --delay 100 a b
wait_for_field "$window" OrtCB "Aschaffenburg " "after typing AB into the code box the place box does not follow:"
# And back: a place typed into the place box moves the code box to its row.
# shellcheck disable=SC2046 # x y
click_field $(control_at "$window" OrtCB text) ctrl+a BackSpace
xdotool type --delay 100 'Göttingen'
wait_for_field "$window" kennzeichenCB "GÖ" "after typing Göttingen into the place box the code box does not follow:"

# The info button opens the info box; its two links go through ShellExecuteW to the desktop.
# shellcheck disable=SC2046 # x y
xdotool mousemove $(control_at "$window" BitBtn2) click 1
info=$(wait_for_window Info)
wait_for_size "$info" 298 164 "the info box"
click_both_links "$info"
expected=$'xdg-open|http://tafelweiser.example/|\nxdg-email|mailto:post@tafelweiser.example?subject=Wendelgrat|'
[ "$(sort "$scratch/opened" 2>/dev/null)" = "$(sort <<<"$expected")" ] ||
    fail "the desktop was handed: $(cat "$scratch/opened" 2>/dev/null || echo nothing)"

close_with_alt_f4 "$window" "$app" || fail "Alt+F4 did not end the program"
wait_for_exit "$app"
[ "$exit_code" = 0 ] || fail "the program ended with $exit_code after Alt+F4"

# --- Show command 3, a shortcut set to "Maximized": Windows maximises the window although its title bar has
# no maximise button. Under Wine two hands are at work. Windows' side of it is the program's: Qt's own log
# (qt.qpa.events) shows the geometry Windows gave the window, which must fill the screen; had the fixed size
# not been lifted, Windows would have kept it at 440x65. The X window manager then has the last word on the
# X window: Wine offers openbox no "maximise" function for a window without a maximise button
# (_MOTIF_WM_HINTS), so openbox leaves it at its normal size and Wine takes that size back.
start_program --log "$scratch/launcher.log" env WINEQT_LOGGING_RULES="qt.qpa.events=true" \
    WINEQT_FORCE_STDERR_LOGGING=1 wine "$launcher" 3 "$windows_program"
maximised() {
    local state
    state=$(xprop -id "$window" _NET_WM_STATE)
    [[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
wait_until "started with show command 3, the window was not maximised" maximised
# The size Windows gave the window, from Qt's log, once it has filled the screen (the log is written as it
# happens).
windows_size() {
    read -r windows_width windows_height < <(sed -nE \
        's/.*handleGeometryChange.*name="Form1Window".* QRect\([-0-9]+,[-0-9]+ ([0-9]+)x([0-9]+)\).*/\1 \2/p' \
        "$scratch/launcher.log" | sort -n | tail -n 1) || true
    [ "${windows_width:-0}" -ge 1000 ] && [ "${windows_height:-0}" -ge 600 ]
}
windows_size || wait_until "started with show command 3, Windows did not give the window the screen" windows_size
[ "${windows_width:-0}" -ge 1000 ] && [ "${windows_height:-0}" -ge 600 ] ||
    fail "started with show command 3, Windows gave the window ${windows_width:-no size}x${windows_height:-}"
read -r _ _ width height < <(geometry_of "$window")
if [ "$width" -lt 1000 ] || [ "$height" -lt 600 ]; then
    functions=$(xprop -id "$window" _MOTIF_WM_HINTS | sed -nE 's/.* = 0x[0-9a-f]+, (0x[0-9a-f]+),.*/\1/p')
    [ -n "$functions" ] && [ $((functions & 0x10)) = 0 ] ||
        fail "the window manager may maximise the window (functions ${functions:-unknown}), yet it is ${width}x${height}"
fi
close_with_alt_f4 "$window" "$app" || fail "Alt+F4 did not end the maximised program"
wait_for_exit "$app"
[ "$exit_code" = 0 ] || fail "the program ended with $exit_code after Alt+F4 (maximised)"

echo "PASSED: under Wine show command 7 minimised the main window without activating it; started plainly it" \
    "is 440x65 titled Tafelweiser, AB showed Aschaffenburg and Göttingen GÖ, both links reached the desktop;" \
    "show command 3 maximised it (Windows filled the screen, openbox kept the size); Alt+F4 ended it with 0"
