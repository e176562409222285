# Sourced by the scripts and tests that need a private X server.
#
# xvfb_start DIR: starts Xvfb on a display that the server picks itself
# (-displayfd: it takes the first free number and writes it to the descriptor
# once it accepts clients), exports DISPLAY and sets xvfb_pid to the server's
# own pid. Its log goes to DIR/xvfb.log. Returns 1 if the server did not come up.
xvfb_start() {
    local dir=$1 number=""
    rm -f "$dir/displayfd"
    mkfifo "$dir/displayfd"
    # -noreset: the server would otherwise reset when its first client disconnects.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/displayfd" >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # A server that fails ends the read at once; the cap is for one that hangs, far above a busy start.
    read -r -t 180 number <"$dir/displayfd" || true
    rm -f "$dir/displayfd"
    [ -n "$number" ] || return 1
    export DISPLAY=":$number"
}
