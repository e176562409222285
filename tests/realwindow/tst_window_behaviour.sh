#!/usr/bin/env bash
# What a user meets with real mouse and window manager: the wheel over a box
# without the focus, a hint after the pointer left the window and came
# straight back, and the info box going and coming with the main window.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/common.sh"
program=$1
# A command that fails outside `fail` names itself.
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND" >&2' ERR

start_display
start_program "$program"
activate_window "$window"
wait_for_quiet

# map_state WINDOW: IsViewable, IsUnMapped (hidden or iconified) or IsUnviewable.
map_state() {
    xwininfo -id "$1" | awk '/Map State:/ {print $NF}'
}

# wait_for_state WINDOW STATE: true once the window is in that map state, false if it is not by the cap.
wait_for_state() {
    local deadline=$((SECONDS + wait_cap))
    until [ "$(map_state "$1")" = "$2" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

snapshot() {
    local region
    read -r rx ry rw rh < <(control_region "$window" "$1")
    import -window root -crop "${rw}x${rh}+$rx+$ry" +repage "$2"
}

# The wheel works in the focused box only: over the place box, while the code
# box has the focus, it neither takes the focus nor moves the row.
snapshot OrtCB "$scratch/place-before.png"
# shellcheck disable=SC2046 # x y
xdotool mousemove $(control_at "$window" OrtCB) click 5
wait_for_quiet
snapshot OrtCB "$scratch/place-after.png"
compare -metric AE "$scratch/place-before.png" "$scratch/place-after.png" null: 2>/dev/null ||
    fail "the wheel over the unfocused place box changed it"
# shellcheck disable=SC2046
xdotool mousemove $(control_at "$window" kennzeichenCB) click 5
wait_for_quiet
snapshot OrtCB "$scratch/place-moved.png"
compare -metric AE "$scratch/place-before.png" "$scratch/place-moved.png" null: 2>/dev/null &&
    fail "the wheel over the focused code box did not move the pair"

# A hint that has timed out comes back when the pointer leaves the window and
# returns straight to the button, to the very pixel it left.
read -r bx by < <(control_at "$window" BitBtn2)
xdotool mousemove "$bx" "$by"
/usr/bin/python3 "$here/tooltip_shown.py" "$wait_cap" || fail "no hint over the info button"
/usr/bin/python3 "$here/tooltip_shown.py" "$wait_cap" gone || fail "the hint did not time out"
xdotool mousemove 1000 700 sleep 0.1 mousemove "$bx" "$by"
/usr/bin/python3 "$here/tooltip_shown.py" "$wait_cap" || fail "the hint did not come back after a fast leave"
# And when the pointer leaves while the hint is still up.
xdotool mousemove 1000 700 sleep 0.1 mousemove "$bx" "$by"
wait_for_quiet
/usr/bin/python3 "$here/tooltip_shown.py" "$wait_cap" || fail "the hint did not come back after leaving it while shown"
xdotool mousemove 1000 700

# The info box is a dialog: no maximising, and it goes and comes with the main window.
xdotool mousemove "$bx" "$by" click 1 mousemove 1000 700
info=$(wait_for_window Info)
wait_for_quiet
xprop -id "$info" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG' ||
    fail "the info box is not a dialog: $(xprop -id "$info" _NET_WM_WINDOW_TYPE)"
xprop -id "$info" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the info box can be maximised"
# Openbox draws every window's icon in its title bar, the application's for a window without one;
# the box's is blank: width, height, then pixels that are all transparent.
/usr/bin/python3 -c '
import sys
from Xlib import X, display
d = display.Display()
icon = d.create_resource_object("window", int(sys.argv[1])).get_full_property(
    d.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
sys.exit(icon is None or any(pixel >> 24 for pixel in icon.value[2:]))' "$info" ||
    fail "the info box shows an icon in its title bar"
read -r ix iy _ _ < <(geometry_of "$info")
# The box comes back without taking the focus: the main window, active before it was minimised, is
# active once it is restored and the program and the window manager have settled.
activate_window "$window"
wait_until "the main window did not become active" is_active "$window"
xdotool windowminimize "$window"
wait_for_state "$window" IsUnMapped || fail "the main window was not minimised"
wait_for_state "$info" IsUnMapped || fail "minimising the main window left the info box on the screen"
# One request, as a task bar makes it: activate_window asks again until the window is active, which
# would take the focus back from a box that took it.
xdotool windowactivate "$window"
wait_for_state "$window" IsViewable || fail "the main window was not restored"
wait_for_state "$info" IsViewable || fail "restoring the main window did not bring the info box back"
[ "$(geometry_of "$info" | cut -d' ' -f1-2)" = "$ix $iy" ] ||
    fail "the info box came back at $(geometry_of "$info"), not at $ix,$iy"
wait_for_quiet
is_active "$window" || fail "after restoring, window $(xdotool getactivewindow) has the focus, not the main window"

# Where the window manager iconifies the box by itself, the info button brings it back.
xdotool windowminimize "$info"
wait_for_state "$info" IsUnMapped || fail "the window manager did not iconify the info box"
activate_window "$window"
xdotool mousemove "$bx" "$by" click 1
wait_for_state "$info" IsViewable || fail "the info button did not bring the iconified info box back"

close_with_alt_f4 "$window" "$app" || fail "Alt+F4 did not end the program"
wait_for_exit "$app"
[ "$exit_code" = 0 ] || fail "the program ended with $exit_code"
echo "PASSED: wheel only in the focused box, hint back after a fast leave, info box follows the main window"
