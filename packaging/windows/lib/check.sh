# The checks of `scripts/windows --test`, under Wine. Sourced by
# scripts/windows after the zip is built ($zip, and what package.sh needs).
# Screenshots and logs go into the build folders, never into the work tree.

test_build="$root/build/windows-test"
windows_checks="$root/packaging/windows"

# The template tests, again in a Wine folder whose TEMP has a Korean name
# that code page 1252 cannot hold, from a current folder that takes no file.
template_filter='Template*.*:*/Template*.*'
# The tests that open the file dialogs, again on Wine's own windows; the
# Wine folder must have no QtProject key afterwards.
dialog_filter='*FileDialog*'

build_tests() {
    say "building the tests in $test_build"
    configure_hobong "$test_build" -DHOBONG_PACKAGED=OFF -DHOBONG_BUILD_TESTS=ON
    build_target "$test_build" all
    grep -h "^-- Not built on Windows" "$test_build.configure.log" | sed 's/^-- /windows: /' || true
}

# Every test of the test build, with ctest, in a fresh Wine folder and an X
# display of its own.
run_suite() {
    local wine_env=(env WINEPREFIX="$test_build/wineprefix" WINEDEBUG=-all
        WINEDLLOVERRIDES="mscoree,mshtml=")
    rm -rf "$test_build/wineprefix"
    "${wine_env[@]}" wineboot -i >/dev/null 2>&1
    # The tests' Wine session starts afresh, in their display: one started
    # without a display keeps its desktop window-less.
    "${wine_env[@]}" wineserver -k 2>/dev/null || true
    say "running the tests under Wine"
    "${wine_env[@]}" bash "$windows_checks/with_display.sh" \
        ctest --test-dir "$test_build" --output-on-failure -j "$jobs" >"$test_build.ctest.log" 2>&1 ||
        { cat "$test_build.ctest.log"; fail "tests failed under Wine"; }
    grep -E "tests passed|Total Test time" "$test_build.ctest.log" | sed 's/^/windows: /'
    # What was skipped, and why: the suite's own summary of the reasons
    # (tests/skip_reasons.sh, which ctest runs after the tests).
    sed -n '/^Why the tests above did not run:/,/^$/ s/^\t *\(.\)/windows: skipped \1/p' \
        "$test_build.ctest.log"
    # The widget tests' file dialogs (Qt's own, on the offscreen platform)
    # would keep their history there.
    if "${wine_env[@]}" wine reg query 'HKCU\Software\QtProject' >/dev/null 2>&1; then
        fail "the tests left the key HKCU\\Software\\QtProject in the registry"
    fi
    say "no QtProject key in the registry after the tests"
    "${wine_env[@]}" wineserver -k 2>/dev/null || true
}

# The Linux side of the template exchange, and the helpers that find and
# close windows.
build_linux_tools() {
    "$root/scripts/setup"
    native="$root/build/windows-linux-tools"
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DHOBONG_BUILD_BENCH=OFF \
        >"$native.configure.log" 2>&1 ||
        { cat "$native.configure.log" >&2; fail "configuring $native failed"; }
    build_target "$native" template_exchange x11_close_window x11_find_window
}

# check NAME COMMAND...: one check script, its lines prefixed.
check() {
    local name="$1"
    shift
    say "$name"
    "$@" 2>&1 | sed -u 's/^/windows:   /'
}

run_checks() {
    check "checking the zip and hobong.exe" \
        bash "$windows_checks/exe_check.sh" "$zip" "$root/build/windows/hobong.manifest"
    build_tests
    run_suite
    check "running the window tests on Wine's windows at 100, 125, 150 and 200 % and on small screens" \
        bash "$windows_checks/scale_test.sh" "$test_build/tests/ui_scale_test.exe"
    check "running the file dialog tests on Wine's windows; no QtProject key may be left" \
        bash "$windows_checks/dialog_test.sh" "$test_build/tests" "$dialog_filter"
    build_linux_tools
    check "running hobong.exe under Wine" \
        bash "$windows_checks/program_test.sh" "$zip" "$root/build/windows/hobong_seed/seed_data.db" \
        "$test_build/tools/template_exchange.exe" "$native/tools/template_exchange" \
        "$native/tests/x11_close_window" "$native/tests/x11_find_window" \
        "$root/build/windows/screenshot-windows.png"
    check "running the template tests with a Korean TEMP, code page 1252 and a current folder that takes no file" \
        bash "$windows_checks/template_test.sh" "$template_filter" \
        "$test_build/tests/salary_table_test.exe" "$test_build/tests/template_save_test.exe"
    say "wrote build/windows/screenshot-windows.png; all Windows checks passed"
}
