#!/usr/bin/env bash
# Start-up of the packaged program over a store of 1,000 employees and the
# full salary table, paired with a bare Qt window (bare_window: the same
# title and size, one Korean label in it) under one X server: for each, the time from
# the start to its window being shown (mapped), and its peak memory (VmHWM)
# once the window is up. One warm-up start of each, then RUNS pairs, the two
# started in turns (which goes first alternates); prints each pair, the
# medians and the program's median as a multiple of the bare window's.
# Usage: startup.sh PACKAGED_PROGRAM BARE_WINDOW CLOSE_HELPER PROBE MAKE_STORE [RUNS]
# (cmake --build DIR --target bench_startup passes the five programs.)
set -euo pipefail
source "$(dirname "$0")/../tests/xvfb.sh"

program="$1"
bare="$2"
closer="$3"
probe="$4"
make_store="$5"
runs="${6:-15}"
title="호봉·기본급 조회 프로그램"
employees=1000
# How long the window is left to paint and settle before its peak memory is read.
settle_seconds=0.5

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (scripts/setup installs it)"
    exit 77
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

start_xvfb "$work" || fail "Xvfb did not start"
xvfb_pid=$XVFB_PID
export QT_QPA_PLATFORM=xcb

"$make_store" "$work/store.db" "$employees" || fail "cannot make the store"
mkdir "$work/app" "$work/bare"
cp "$program" "$work/app/hobong"
cp "$bare" "$work/bare/bare_window"

# One start of the program in FOLDER (the store copied beside it when there
# is one): prints "MILLISECONDS PEAK_KIB".
measure_once() {
    local folder="$1"
    local executable="$2"
    [ "$folder" = "$work/app" ] && cp "$work/store.db" "$folder/pay_data.db"
    : >"$work/probe.out"
    "$probe" "$title" "$folder/$executable" >"$work/probe.out" 2>"$work/program.log" &
    local probe_pid=$!
    for _ in $(seq 400); do
        [ -s "$work/probe.out" ] && break
        kill -0 "$probe_pid" 2>/dev/null || break
        sleep 0.05
    done
    local pid window ms
    read -r pid window ms <"$work/probe.out" || fail "the window of $executable was not shown"
    sleep "$settle_seconds"
    local peak
    peak="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")"
    "$closer" "$window" || fail "the close request was not sent"
    local status=0
    wait "$probe_pid" || status=$?
    [ "$status" -eq 0 ] || fail "$executable ended with status $status"
    echo "$ms $peak"
}

program_once() { measure_once "$work/app" hobong; }
bare_once() { measure_once "$work/bare" bare_window; }

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Warm-up: fonts and libraries into the page cache.
program_once >/dev/null
bare_once >/dev/null
: >"$work/program.results"
: >"$work/bare.results"
for run in $(seq "$runs"); do
    if [ $((run % 2)) -eq 1 ]; then
        program_result="$(program_once)"
        bare_result="$(bare_once)"
    else
        bare_result="$(bare_once)"
        program_result="$(program_once)"
    fi
    echo "pair $run: program ${program_result% *} ms (VmHWM ${program_result#* } KiB)," \
        "bare window ${bare_result% *} ms (VmHWM ${bare_result#* } KiB)"
    echo "$program_result" >>"$work/program.results"
    echo "$bare_result" >>"$work/bare.results"
done

program_ms="$(cut -d' ' -f1 "$work/program.results" | median)"
bare_ms="$(cut -d' ' -f1 "$work/bare.results" | median)"
echo "start-up to the shown window, $employees employees, $runs pairs, $(nproc) CPUs:"
echo "  program      median $program_ms ms," \
    "peak memory (VmHWM) median $(cut -d' ' -f2 "$work/program.results" | median) KiB"
echo "  bare window  median $bare_ms ms," \
    "peak memory (VmHWM) median $(cut -d' ' -f2 "$work/bare.results" | median) KiB"
echo "  program / bare window: $(awk -v p="$program_ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", p / b }')"
