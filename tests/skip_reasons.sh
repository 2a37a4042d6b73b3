#!/usr/bin/env bash
# Run by ctest after the tests (CTestCustom.cmake): prints beside ctest's
# summary why each skipped test was skipped. The reason is the test's own:
# the message of a GoogleTest skip, or a script's "SKIP: ..." line, read from
# ctest's log of the run.
# Usage: skip_reasons.sh LAST_TEST_LOG
# While ctest runs, it writes the log of this run to LAST_TEST_LOG.tmp and
# puts it in place only when it ends, after this script: until then
# LAST_TEST_LOG is the previous run's.
log="$1.tmp"
[ -f "$log" ] || log="$1"
[ -f "$log" ] || exit 0
awk '
    /^[0-9]+\/[0-9]+ Test: / {
        test = $0
        sub(/^[0-9]+\//, "", test)
        number = $1
        sub(/\/.*/, "", number)
        sub(/^[0-9]+ Test: /, "", test)
        reason = ""
        message_next = 0
        next
    }
    message_next { reason = $0; message_next = 0; next }
    /: Skipped$/ && reason == "" { message_next = 1; next }
    /^SKIP: / && reason == "" { reason = substr($0, 7); next }
    /^Skip regular expression found in output/ {
        if (!shown++) print "\nWhy the tests above did not run:"
        printf "\t%3d - %s: %s\n", number, test, reason == "" ? "(no reason given)" : reason
    }
' "$log"
