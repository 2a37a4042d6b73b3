#!/usr/bin/env bash
# The window test program (ui_scale_test) on Wine's own windows (Qt's
# windows platform, as on Windows, not the offscreen one) at the scales of a
# clerk's laptop: it runs once for each screen size and LogPixels below, in an
# X display of that size, and Qt must see that DPI. On the screens that hold
# the window, every test; on the small ones, those of the small screen
# (ScreenTest): Windows keeps a window within the screen, so the tests that
# set the window's size larger do not apply there.
# Usage: scale_test.sh PROGRAM.exe
set -euo pipefail
source "$(dirname "$0")/../../tests/xvfb.sh"
source "$(dirname "$0")/wine.sh"
program="$(realpath "$1")"
name="$(basename "$program" .exe)"

#       screen     LogPixels (96 is 100 %)   tests
screens=(
    "1920x1080 96 *"
    "1920x1080 120 *"
    "1920x1080 144 *"
    "1920x1080 192 *"
    "1366x768 120 ScreenTest.*"
    "1920x1080 144 ScreenTest.*"
    "1280x720 96 ScreenTest.*"
)

begin_check
trap 'wineserver -k 2>/dev/null || true; end_check' EXIT
unset QT_QPA_PLATFORM
new_wine_folder "$work/wine"
# Qt's screen log names the DPI it takes from Windows.
wine_setting 'HKCU\Environment' QT_LOGGING_RULES REG_SZ 'qt.qpa.screen=true'
wine_setting 'HKCU\Environment' QT_FORCE_STDERR_LOGGING REG_SZ 1

row=0
for screen in "${screens[@]}"; do
    read -r size dpi filter <<<"$screen"
    row=$((row + 1))
    mkdir "$work/display$row"
    start_xvfb "$work/display$row" "$size" || fail "Xvfb did not start"
    wine_dpi "$dpi"
    percent=$((dpi * 100 / 96))
    log="$work/$name-$row.log"
    wine "$program" --gtest_filter="$filter" 2>&1 | tr -d '\r' >"$log" ||
        fail "$name failed at $percent % on a $size screen: $(grep -E '^\[  FAILED  \]' "$log" | sort -u)"
    # Qt's scale is the screen's DPI over 96.
    grep -q "^qt.qpa.screen: New Monitor: .* DPI: ${dpi}x${dpi} " "$log" ||
        fail "$name did not see $dpi dpi: $(grep -m1 -o 'DPI: [0-9x]*' "$log" || echo 'no screen in the log')"
    passed="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log")"
    [ -n "$passed" ] && [ "$passed" -gt 0 ] || fail "$name ran no test at $percent %"
    echo "ok: $name ($filter): $passed tests passed at $percent % ($dpi dpi) on a $size screen"
    rm "$log"
    wineserver -k 2>/dev/null || true
    kill "$XVFB_PID"
done
