#!/usr/bin/env bash
# Runs widget tests whose outcome depends on fonts in a real X display, on
# Qt's X11 platform, with the fonts the machine has.
# Usage: ui_x11_test.sh TEST_PROGRAM GTEST_FILTER
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (scripts/setup installs it)"
    exit 77
fi
begin_check
start_xvfb "$work" || fail "Xvfb did not start"
QT_QPA_PLATFORM=xcb "$1" --gtest_filter="$2"
