#!/usr/bin/env bash
# SIGWARD's main menu through a real terminal (tmux, 80x25): the box glyphs
# and colours, key T, and key X ending the program with code 0, the terminal
# restored and the prompt below the last screen.
# shellcheck source=tmux_terminal.bash
source "$(dirname "${BASH_SOURCE[0]}")/tmux_terminal.bash"
require_tmux

start_sigward 80 25
wait_for "SIGNATUREWARDEN V2.3"
expect_title_box_at_row 0

# Attribute 1Eh, yellow on blue, on the title; 8Ch, blinking light red, on
# the alert's "Changed".
esc=$'\e'
yellow_on_blue="$esc\[(93m$esc\[44|44m$esc\[93|93;44|44;93)m"
screen_text -e | sed -n 2p | grep -qE "$yellow_on_blue │  SIGNATUREWARDEN V2.3  │" ||
  fail "the title is not yellow on blue"
screen_text -e | sed -n 24p | grep -qE "$esc\[(5m$esc\[91|91m$esc\[5|5;91|91;5)mChanged" ||
  fail "the alert's Changed does not blink in light red"

send_keys t
wait_for '("Validating All") YES'
[[ $(screen_row 16) == *'("Validating All") YES' ]] || fail "row 16 does not end in YES"

send_keys x
status=$(wait_for_exit)
[[ $status == 0 ]] || fail "exit code $status, not 0"
expect_terminal_restored
# The last screen is blank with the cursor on row 2: three empty rows stay
# below BEFORE, and the shell goes on right below them.
wait_for "EXIT=0"
[[ $(screen_text | sed -n 1,5p) == $'BEFORE\n\n\n\nEXIT=0' ]] ||
  fail "the prompt does not follow the last screen's cursor row"
echo "PASS"
