#!/usr/bin/env bash
# The program as a user runs it: a real X server, a window manager, real key
# events, a screenshot, and Alt+F4 to end it.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/common.sh"
# usage: tst_real_window.sh PROGRAM WEB_HOST MAIL [SCREENSHOT_DIR]
# WEB_HOST and MAIL are the maker settings the program was built with.
program=$1 web_host=$2 mail=$3
screenshots=${4:-}

start_display
install_fake_opener
start_program env PATH="$scratch/bin:$PATH" "$program"
read -r x y width height < <(geometry_of "$window")
[ "$width" = 440 ] && [ "$height" = 65 ] || fail "main window is ${width}x${height}, expected 440x65"
xprop -id "$window" WM_NAME | grep -q '"Tafelweiser"' || fail "title is not Tafelweiser: $(xprop -id "$window" WM_NAME)"
xprop -id "$window" WM_NORMAL_HINTS | grep -q 'program specified minimum size: 440 by 65' || fail "window is resizable"
xprop -id "$window" WM_NORMAL_HINTS | grep -q 'program specified maximum size: 440 by 65' || fail "window is resizable"

# Real key events: the code box has the focus with its start word highlighted.
activate_window "$window"
wait_for_quiet
import -window root "$scratch/before.png"
xdotool key --delay 50 a b
read -r px py pw ph < <(control_region "$window" OrtCB)
region="${pw}x${ph}+$px+$py"
wait_until "typing AB into the code box left the place box unchanged" region_changed "$region" "$scratch/before.png"
wait_for_quiet
import -window root "$scratch/after.png"
[ "$(colours_in "$scratch/after.png" "440x65+$x+$y")" -gt 8 ] || fail "the main window looks blank"
if [ -n "$screenshots" ]; then
    convert "$scratch/after.png" -crop "$((width + 20))x$((height + 50))+$((x - 10))+$((y - 40))" +repage \
        "$screenshots/main-window.png"
fi

# The info button opens the info box centred on the screen, frame included.
# shellcheck disable=SC2046 # x y
xdotool mousemove $(control_at "$window" BitBtn2) click 1
info=$(wait_for_window Info)
wait_for_quiet
read -r ix iy iwidth iheight < <(geometry_of "$info")
[ "$iwidth" = 298 ] && [ "$iheight" = 164 ] || fail "info box is ${iwidth}x${iheight}, expected 298x164"
read -r left right top bottom < <(xprop -id "$info" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
outer_x=$((ix - left)) outer_y=$((iy - top))
outer_width=$((iwidth + left + right)) outer_height=$((iheight + top + bottom))
[ "$outer_x" = $(((1024 - outer_width) / 2)) ] && [ "$outer_y" = $(((768 - outer_height) / 2)) ] ||
    fail "info box frame at $outer_x,$outer_y (${outer_width}x${outer_height}) is not centred on 1024x768"
if [ -n "$screenshots" ]; then
    import -window root "$scratch/info.png"
    convert "$scratch/info.png" -crop "${outer_width}x${outer_height}+${outer_x}+${outer_y}" +repage "$screenshots/info-box.png"
fi

# Both links hand their address to the opener, as its one argument.
click_both_links "$info"
expected="http://$web_host|"$'\n'"mailto:$mail?subject=Wendelgrat|"
[ "$(cat "$scratch/opened" 2>/dev/null)" = "$expected" ] ||
    fail "the opener was handed: $(cat "$scratch/opened" 2>/dev/null || echo nothing)"

# Closing the main window while the info box is open ends the program with 0.
close_with_alt_f4 "$window" "$app" || fail "Alt+F4 did not end the program"
wait_for_exit "$app"
[ "$exit_code" = 0 ] || fail "the program ended with $exit_code after Alt+F4"
echo "PASSED: main window 440x65 titled Tafelweiser, typing moved the pair, info box centred, links handed over, Alt+F4 ended it with 0"
