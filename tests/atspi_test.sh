#!/usr/bin/env bash
# The packaged program read over the accessibility bus (AT-SPI) as a screen
# reader reads it, in a real X display and a session bus of its own: what the
# drop-downs tell and which Tab stops there are (atspi_check.py).
# Qt joins the accessibility bus when the session bus says that assistive
# technology is on, as a screen reader sets it; AT_SPI_BUS_ADDRESS is not set
# for the program (Qt 6.4 then never joins).
# Usage: atspi_test.sh PACKAGED_PROGRAM SEED_STORE
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

program="$1"
seed="$2"
check="$(cd "$(dirname "$0")" && pwd)/atspi_check.py"
title="호봉·기본급 조회 프로그램"
# An employee whose stored job is no choice of the job drop-down.
name="간호사직원"
job="간호사"

for tool in Xvfb dbus-run-session dbus-send sqlite3 /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup installs it)"
        exit 77
    fi
done
# The system's Python: the one that has the Debian packages' modules.
if ! /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
    echo "SKIP: python3-pyatspi is not installed (scripts/setup installs it)"
    exit 77
fi

# The rest runs inside a session bus that ends with it.
if [ -z "${ATSPI_TEST_SESSION:-}" ]; then
    ATSPI_TEST_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi

begin_check
start_xvfb "$work" || fail "Xvfb did not start"

dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >"$work/bus.log" 2>&1 || fail "the accessibility bus did not start"

mkdir "$work/app"
cp "$program" "$work/app/hobong"
cp "$seed" "$work/app/pay_data.db"
sqlite3 "$work/app/pay_data.db" "INSERT INTO employee (name, job, raise_month, base_year,
    base_month, base_step) VALUES ('$name', '$job', 3, 2020, 3, 1)"
start_program program env QT_QPA_PLATFORM=xcb "$work/app/hobong"

status=0
/usr/bin/python3 "$check" "$name" "$job" || status=$?
[ "$status" -eq 0 ] || fail "the screen reader's reading differs (above)"
