# Sourced by the scripts that need a real X display of their own.
# start_xvfb DIR: starts Xvfb on a free display number (written by Xvfb to
# DIR/display), exports DISPLAY and sets XVFB_PID; returns 1 when Xvfb did not
# come up within 10 seconds. Its log is DIR/xvfb.log.
start_xvfb() {
    local dir="$1"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        sleep 0.1
    done
    [ -s "$dir/display" ] || return 1
    export DISPLAY=":$(head -n1 "$dir/display")"
}
