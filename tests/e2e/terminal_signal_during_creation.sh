#!/usr/bin/env bash
# SIGTERM in the middle of a long creation run: the program ends with
# SIGTERM's status, the terminal's modes are the ones it found, and the
# listing and the older reference file are there unchanged (the new
# reference file, which the run was writing, may remain).
# shellcheck source=signal_tree.bash
source "$(dirname "${BASH_SOURCE[0]}")/signal_tree.bash"

start_sigward 80 25
wait_for "SIGNATUREWARDEN V2.3"
send_keys c
wait_for "Begin creating"
send_keys b
wait_for "for the reference file >"
send_keys 2 Enter
wait_for "Please standby"
sleep 1
screen_text | grep -qF "Results of creating" && fail "the run ended before the signal"
kill -TERM "$(sigward_pid)"
status=$(wait_for_exit)
[[ $status == 143 ]] || fail "exit status $status, not 143 (SIGTERM)"
expect_terminal_restored
expect_nothing_lost ./VALID2.REF
echo "PASS"
