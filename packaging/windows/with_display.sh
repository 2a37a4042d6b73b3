#!/usr/bin/env bash
# Runs COMMAND with an X display of its own (Xvfb), as a Windows program
# always has a desktop: under Wine, Windows' own dialogs need one even where
# Qt draws offscreen.
# Usage: with_display.sh COMMAND...
set -euo pipefail
source "$(dirname "$0")/../../tests/xvfb.sh"
begin_check
start_xvfb "$work" || fail "Xvfb did not start"
status=0
"$@" || status=$?
exit "$status"
