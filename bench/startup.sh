#!/usr/bin/env bash
# Start-up of the packaged program over a store of 1,000 employees and the
# full salary table, under an X server of its own: the time from the
# program's start to its main window being shown, and its peak memory
# (VmHWM) once the window is up. One warm-up run, then RUNS measured runs;
# prints each run and the medians.
# Usage: startup.sh PACKAGED_PROGRAM CLOSE_HELPER PROBE MAKE_STORE [RUNS]
# (cmake --build DIR --target bench_startup passes the four programs.)
set -euo pipefail
source "$(dirname "$0")/../tests/xvfb.sh"

program="$1"
closer="$2"
probe="$3"
make_store="$4"
runs="${5:-15}"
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
mkdir "$work/app"
cp "$program" "$work/app/hobong"

# One start: prints "MILLISECONDS PEAK_KIB".
measure_once() {
    cp "$work/store.db" "$work/app/pay_data.db"
    : >"$work/probe.out"
    "$probe" "$title" "$work/app/hobong" >"$work/probe.out" 2>"$work/program.log" &
    local probe_pid=$!
    for _ in $(seq 400); do
        [ -s "$work/probe.out" ] && break
        kill -0 "$probe_pid" 2>/dev/null || break
        sleep 0.05
    done
    local pid window ms
    read -r pid window ms <"$work/probe.out" || fail "the window was not shown"
    sleep "$settle_seconds"
    local peak
    peak="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")"
    "$closer" "$window" || fail "the close request was not sent"
    local status=0
    wait "$probe_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    echo "$ms $peak"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

measure_once >/dev/null  # warm-up: fonts and libraries into the page cache
: >"$work/results"
for run in $(seq "$runs"); do
    result="$(measure_once)"
    echo "run $run: ${result% *} ms, VmHWM ${result#* } KiB"
    echo "$result" >>"$work/results"
done

echo "start-up to the shown window, $employees employees, $runs runs, $(nproc) CPUs:"
echo "  median $(cut -d' ' -f1 "$work/results" | median) ms" \
    "(min $(cut -d' ' -f1 "$work/results" | sort -n | head -n1)," \
    "max $(cut -d' ' -f1 "$work/results" | sort -n | tail -n1))"
echo "  peak memory (VmHWM) median $(cut -d' ' -f2 "$work/results" | median) KiB"
