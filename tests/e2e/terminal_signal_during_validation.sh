#!/usr/bin/env bash
# Ctrl+C in the middle of a long whole-drive validation with a report file:
# the program ends with SIGINT's status, the terminal's modes are the ones
# it found, and the reference file and the old report of the same name are
# there unchanged (only the report's probe file may remain).
# shellcheck source=signal_tree.bash
source "$(dirname "${BASH_SOURCE[0]}")/signal_tree.bash"

start_sigward 80 25
wait_for "SIGNATUREWARDEN V2.3"
send_keys v
wait_for "Select a reference file"
send_keys Enter
wait_for 'Select reference file, now "VALID1.REF"'
send_keys 5
wait_for "(no pausing) YES"
send_keys 1
wait_for "Path\\Filename >"
send_keys -l '\REPORT.TXT'
send_keys Enter
wait_for "Begin validating files"
send_keys b
wait_for '"F101.DAT" Changed \BIG'
screen_text | grep -qF "Results of the Validation" && fail "the run ended before the signal"
send_keys C-c
status=$(wait_for_exit)
[[ $status == 130 ]] || fail "exit status $status, not 130 (SIGINT)"
expect_terminal_restored
expect_nothing_lost ./Z1Y2X3W4.TTT
echo "PASS"
