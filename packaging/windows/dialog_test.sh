#!/usr/bin/env bash
# The file dialog tests on Wine's own windows (Windows' native dialogs, as
# the clerk sees them): every test program in the folder that holds tests
# matching the filter runs them, and afterwards the Wine folder's registry
# has no key HKCU\Software\QtProject (where Qt's file dialog would keep its
# history).
# Usage: dialog_test.sh TEST_FOLDER GTEST_FILTER
set -euo pipefail
source "$(dirname "$0")/../../tests/xvfb.sh"
source "$(dirname "$0")/wine.sh"
folder="$(realpath "$1")"
filter="$2"

begin_check
trap 'wineserver -k 2>/dev/null || true; end_check' EXIT
unset QT_QPA_PLATFORM
start_xvfb "$work" || fail "Xvfb did not start"
new_wine_folder "$work/wine"

# no_qtproject_key: fails when the registry has the key.
no_qtproject_key() {
    if wine reg query 'HKCU\Software\QtProject' >"$work/reg.log" 2>&1; then
        fail "the registry has HKCU\\Software\\QtProject: $(tr -d '\r' <"$work/reg.log")"
    fi
}
# A key the check must find: else it could never fail.
wine reg add 'HKCU\Software\QtProject' /v probe /d 1 /f >>"$work/wineboot.log" 2>&1
if (no_qtproject_key) >/dev/null; then
    fail "reg query did not see a key that is there"
fi
wine reg delete 'HKCU\Software\QtProject' /f >>"$work/wineboot.log" 2>&1
no_qtproject_key

ran=0
for program in "$folder"/*.exe; do
    name="$(basename "$program" .exe)"
    listed="$(wine "$program" --gtest_list_tests --gtest_filter="$filter" 2>/dev/null | tr -d '\r' |
        grep -c '^  ' || true)"
    [ "$listed" -gt 0 ] || continue
    log="$work/$name.log"
    timeout 600 wine "$program" --gtest_filter="$filter" 2>&1 | tr -d '\r' >"$log" ||
        fail "$name failed on Wine's windows: $(grep -E '^\[  FAILED  \]' "$log" | sort -u)"
    no_qtproject_key
    passed="$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log")"
    echo "ok: $name: ${passed:-0} of its $listed file dialog tests passed, the others skipped" \
        "($(grep -o 'SKIPPED \].*' "$log" | head -n1 | sed 's/^SKIPPED \] //' || true));" \
        "no QtProject key in the registry"
    ran=$((ran + listed))
    rm "$log"
done
[ "$ran" -gt 0 ] || echo "SKIP: no test matches $filter in this tree"
