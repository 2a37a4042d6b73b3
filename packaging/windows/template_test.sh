#!/usr/bin/env bash
# The template tests of the core suite where a Western Windows makes saving
# hardest: TEMP and TMP name a folder with Korean characters, which the ANSI
# code page (1252) cannot hold, so that the C library's temporary file
# cannot go there; the current folder takes no file (Z:\proc), where
# libxlsxwriter falls back to; the tests' own read-only targets. The TEMP
# folder must be empty afterwards: no temporary file is left behind.
# Usage: template_test.sh GTEST_FILTER PROGRAM.exe...
set -euo pipefail
source "$(dirname "$0")/../../tests/xvfb.sh"
source "$(dirname "$0")/wine.sh"
filter="$1"
shift

begin_check
trap 'wineserver -k 2>/dev/null || true; end_check' EXIT
new_wine_folder "$work/wine"
acp="$(wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP | tr -d '\r' |
    awk '$1 == "ACP" {print $3}')"
[ "$acp" = 1252 ] || fail "the Wine folder's ANSI code page is $acp, not 1252"
temp="$WINEPREFIX/drive_c/users/Public/임시 폴더"
mkdir -p "$temp"
for variable in TEMP TMP; do
    wine_setting 'HKCU\Environment' "$variable" REG_EXPAND_SZ 'C:\users\Public\임시 폴더'
done
# /proc takes no new file, even from root.
if (cd /proc && : >"hobong-probe") 2>/dev/null; then
    fail "/proc takes files here"
fi

# Each test in a process of its own, as ctest runs them.
passed=0 skipped=0
for program in "$@"; do
    program="$(realpath "$program")"
    names="$(wine "$program" --gtest_list_tests --gtest_filter="$filter" | tr -d '\r' |
        awk '/^[^ ]/ {suite = $1} /^  / {print suite $1}')"
    for name in $names; do
        log="$work/test.log"
        (cd /proc && wine "$program" --gtest_filter="$name") 2>&1 | tr -d '\r' >"$log" ||
            fail "$name failed: $(grep -A8 -E '^\[ RUN' "$log")"
        if grep -q '^\[  SKIPPED \] 1 test' "$log"; then
            skipped=$((skipped + 1))
        else
            passed=$((passed + 1))
        fi
        rm "$log"
    done
done
[ "$passed" -gt 0 ] || fail "no template test ran"
left="$(find "$temp" -mindepth 1)"
[ -z "$left" ] || fail "left in TEMP: $left"
echo "ok: $passed template tests passed ($skipped skipped, for the reasons the suite gives) with TEMP at C:\\users\\Public\\임시 폴더, code page 1252," \
    "the current folder Z:\\proc; nothing left in TEMP"
