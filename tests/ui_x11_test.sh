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
work="$(mktemp -d)"
cleanup() {
    kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work" || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
QT_QPA_PLATFORM=xcb "$1" --gtest_filter="$2"
