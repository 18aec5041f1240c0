#!/usr/bin/env bash
# SIGWARD on a terminal smaller than 80x25 says so instead of drawing a
# garbled screen, and draws the screen once the terminal is resized.
# shellcheck source=tmux_terminal.bash
source "$(dirname "${BASH_SOURCE[0]}")/tmux_terminal.bash"
require_tmux

start_sigward 60 20
wait_for "sigward needs a terminal of at least 80x25;"
wait_for "this one is 60x20"

resize_terminal 80 25
wait_for "SIGNATUREWARDEN V2.3"
expect_title_box_at_row 0

resize_terminal 79 25
wait_for "this one is 79x25"

resize_terminal 100 30
wait_for "SIGNATUREWARDEN V2.3"
expect_title_box_at_row 0
[[ -z $(screen_row 25) ]] || fail "rows below the screen are not blank"

send_keys x
status=$(wait_for_exit)
[[ $status == 0 ]] || fail "exit code $status, not 0"
echo "PASS"
