# Sourced by the scripts that need a real X display of their own.
# start_xvfb DIR [SIZE]: starts Xvfb on a free display number (written by Xvfb
# to DIR/display) with one screen of SIZE (1280x1024 unless given), exports
# DISPLAY, sets XVFB_PID and adds it to the array pids (see begin_check), even
# when it does not come up; returns 1 when Xvfb did not come up within 10
# seconds. Its log is DIR/xvfb.log.
start_xvfb() {
    local dir="$1" size="${2:-1280x1024}"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    XVFB_PID=$!
    pids+=("$XVFB_PID")
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        sleep 0.1
    done
    [ -s "$dir/display" ] || return 1
    export DISPLAY=":$(head -n1 "$dir/display")"
}

# begin_check: the scratch folder of a check script, $work; the processes
# listed in the array pids are killed and the folder removed on exit.
# fail MESSAGE: prints FAIL, the message and every non-empty log in $work,
# and exits 1.
begin_check() {
    work="$(mktemp -d)"
    pids=()
    trap end_check EXIT
}

end_check() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $log"; cat "$log"; }
    done
    exit 1
}

# start_program NAME COMMAND...: starts COMMAND in the background from $work,
# its output in $work/NAME.log; sets pid and adds it to pids.
start_program() {
    local name="$1"
    shift
    (cd "$work" && exec "$@") >"$work/$name.log" 2>&1 &
    pid=$!
    pids+=("$pid")
}

# wait_for_window FINDER TITLE SECONDS: waits that long at most for a shown
# window titled TITLE, found by FINDER (x11_find_window: by both title
# properties, byte for byte, whatever the locale), and sets window_id to it.
# Returns 1 when the process $pid ends first or no window comes in time;
# fails when a window has TITLE in one of its two title properties only.
# What FINDER saw at its last look is in $work/find.log.
wait_for_window() {
    local finder="$1" title="$2" deadline=$((SECONDS + $3)) found
    while [ "$SECONDS" -lt "$deadline" ]; do
        found=0
        window_id="$("$finder" "$title" 2>"$work/find.log")" || found=$?
        case "$found" in
            0) return 0 ;;
            3) fail "the window is titled $title in one of its two title properties only" ;;
        esac
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# wait_for_exit SECONDS: waits that long at most for the process $pid to end
# and sets status to its exit status; returns 1 when it is still running.
wait_for_exit() {
    local deadline=$((SECONDS + $1))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            status=0
            wait "$pid" || status=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}
