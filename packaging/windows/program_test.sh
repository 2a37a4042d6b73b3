#!/usr/bin/env bash
# The Windows program under Wine, in a private X display and a fresh Wine
# folder whose system code page (1252) cannot hold Korean:
# - hobong.exe, alone in a folder whose name has Korean characters and a
#   blank, opens its window, puts an exact copy of the seed store beside
#   itself, and ends with status 0 on a close request;
# - a store that is no database gives the start-up error box and a non-zero
#   status, and is left as it was;
# - a template written by the Windows build under a Korean name reads back on
#   Linux, and one written on Linux reads back on Windows: every part the
#   same but the creation time, and the same cells and table read from each;
# - the screenshot shows the seeded window.
# Windows are found by their titles, read byte for byte from both title
# properties (x11_find_window), as in tests/window_test.sh.
# Usage: program_test.sh ZIP SEED_STORE WINDOWS_EXCHANGE LINUX_EXCHANGE CLOSE_HELPER FIND_HELPER
#                        SCREENSHOT
set -euo pipefail
source "$(dirname "$0")/../../tests/xvfb.sh"
source "$(dirname "$0")/wine.sh"

zip="$(realpath "$1")"
seed="$(realpath "$2")"
windows_exchange="$(realpath "$3")"
linux_exchange="$(realpath "$4")"
closer="$(realpath "$5")"
finder="$(realpath "$6")"
screenshot="$(realpath "$7")"
title="호봉·기본급 조회 프로그램"

begin_check
trap 'wineserver -k 2>/dev/null || true; end_check' EXIT
pass() { echo "ok: $*"; }

start_xvfb "$work" || fail "Xvfb did not start"
new_wine_folder "$work/wine"

# hobong.exe alone (what the zip holds is exe_check.sh's).
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
folder="$work/급여 프로그램"
mkdir "$folder"
cp "$work/unpacked/$(basename "$zip" .zip)/hobong.exe" "$folder/"

# hobong.exe is started from another folder than its own.
start_program first wine "$folder/hobong.exe"
wait_for_window "$finder" "$title" 60 || fail "no window titled $title"
window="$window_id"
pass "the window titled $title opened"
cmp -s "$folder/pay_data.db" "$seed" || fail "pay_data.db beside the program is not the seed"
pass "pay_data.db beside hobong.exe in '$(basename "$folder")' is an exact copy of the seed"
sleep 2  # the first paint
import -window "$window" "$screenshot" || fail "no screenshot"
"$closer" "$window" || fail "the close request was not sent"
wait_for_exit 30 || fail "the program did not end after the close request"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
pass "a close request ended it with status 0"

mkdir "$work/broken"
cp "$folder/hobong.exe" "$work/broken/"
echo "not a database" >"$work/broken/pay_data.db"
# Wine shows the debugger output (OutputDebugString) as warnings of its
# "seh" channel: the report must reach it too.
start_program broken env WINEDEBUG=-all,warn+seh wine "$work/broken/hobong.exe"
wait_for_window "$finder" "오류" 60 || fail "no error box for a broken store"
"$closer" "$window_id" || fail "the close request was not sent"
wait_for_exit 30 || fail "the program did not end after its error box"
[ "$status" -ne 0 ] || fail "a failed start ended with status 0"
[ "$(cat "$work/broken/pay_data.db")" = "not a database" ] || fail "the broken store was changed"
grep -q "^hobong: hobong::StoreError" "$work/broken.log" ||
    fail "no report of the failure on standard error"
grep -q 'OutputDebugStringA "hobong: hobong::StoreError' "$work/broken.log" ||
    fail "no report of the failure in the debugger output"
grep -q "# hobong::Database::" "$work/broken.log" ||
    fail "the call trace names no function of the program"
pass "a store that is no database gave the error box and status $status, reported" \
    "on standard error and in the debugger output, with a named call trace"

# Templates exchanged between the two builds, under the program's Korean
# default name.
name="급여테이블_양식.xlsx"
mkdir "$work/linux"
wine "$windows_exchange" write "$folder/$name" >"$work/exchange.log" 2>&1 ||
    fail "the Windows build could not write $name"
"$linux_exchange" write "$work/linux/$name" >>"$work/exchange.log" 2>&1 ||
    fail "the Linux build could not write $name"
# read_back linux|windows FILE: what that build reads in FILE, in $work/read.txt.
read_back() {
    local tool=("$linux_exchange")
    [ "$1" = linux ] || tool=(wine "$windows_exchange")
    "${tool[@]}" read "$2" 2>>"$work/exchange.log" | tr -d '\r' >"$work/read.txt"
}
for file in "$folder/$name" "$work/linux/$name"; do
    for reader in linux windows; do
        read_back "$reader" "$file" || fail "the $reader build could not read $file"
        if [ ! -f "$work/first-read.txt" ]; then
            mv "$work/read.txt" "$work/first-read.txt"
        elif ! cmp -s "$work/read.txt" "$work/first-read.txt"; then
            diff "$work/first-read.txt" "$work/read.txt" || true
            fail "the $reader build reads $file differently"
        fi
    done
done
grep -q "^sheet 직종별 호봉표$" "$work/first-read.txt" || fail "the template has no table sheet"
for side in windows linux; do
    mkdir "$work/parts-$side"
done
(cd "$work/parts-windows" && cmake -E tar xf "$folder/$name")
(cd "$work/parts-linux" && cmake -E tar xf "$work/linux/$name")
diff -r --exclude=core.xml "$work/parts-windows" "$work/parts-linux" >"$work/parts.log" ||
    fail "the two templates' parts differ"
pass "templates written on Windows and on Linux read back on both, parts equal but core.xml"
