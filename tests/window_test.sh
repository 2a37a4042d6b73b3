#!/usr/bin/env bash
# The packaged program in a real X display: on its first start it puts the
# seed store beside itself and opens its window; a close request from the
# window system ends it with status 0. A store that is no database stops the
# start with an error box and a non-zero status, and is left as it was.
# Windows are found by their titles, read byte for byte from both title
# properties (x11_find_window), so neither the program's locale nor ours
# decides whether the Korean title is found.
# Usage: window_test.sh PACKAGED_PROGRAM CLOSE_HELPER FIND_HELPER SEED_STORE
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

program="$1"
closer="$2"
finder="$3"
seed="$4"
title="호봉·기본급 조회 프로그램"
# How long to wait for a window or an exit before calling the program hung:
# far beyond any start, so that only a program that never gets there fails.
hang_seconds=120

for tool in Xvfb xprop sqlite3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup installs it)"
        exit 77
    fi
done

begin_check

start_xvfb "$work" || fail "Xvfb did not start"

# Starts a copy of the program in folder $1, its output in $work/$2.log; sets pid.
start_copy() {
    mkdir -p "$1"
    cp "$program" "$1/hobong"
    start_program "$2" env QT_QPA_PLATFORM=xcb "$1/hobong"
}

# First start: the seed becomes the store, the window opens.
start_copy "$work/first" first
wait_for_window "$finder" "$title" "$hang_seconds" || fail "no window titled $title"
store="$work/first/pay_data.db"
[ -s "$store" ] || fail "no store beside the program"
[ "$(sqlite3 "$store" .dump)" = "$(sqlite3 "$seed" .dump)" ] || fail "the store is not the seed"
[ "$(sqlite3 "$store" 'SELECT COUNT(*) FROM salary')" -gt 0 ] || fail "the store has no salaries"
xprop -id "$window_id" WM_NORMAL_HINTS | grep -q "minimum size: 900 by 640" ||
    fail "the window system is not told the minimum size"

"$closer" "$window_id" || fail "the close request was not sent"
wait_for_exit "$hang_seconds" || fail "the program did not end after the close request"
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# A store that is no database: an error box, then a non-zero status.
mkdir -p "$work/broken"
echo "not a database" >"$work/broken/pay_data.db"
start_copy "$work/broken" broken
wait_for_window "$finder" "오류" "$hang_seconds" || fail "no error box for a broken store"
"$closer" "$window_id" || fail "the close request was not sent"
wait_for_exit "$hang_seconds" || fail "the program did not end after its error box"
[ "$status" -ne 0 ] || fail "a failed start ended with status 0"
[ "$(cat "$work/broken/pay_data.db")" = "not a database" ] || fail "the broken store was changed"
grep -q "StoreError" "$work/broken.log" || fail "no report of the failure on standard error"

echo "PASS"
