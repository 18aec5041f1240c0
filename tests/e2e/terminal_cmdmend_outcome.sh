#!/usr/bin/env bash
# CMDMEND through a real terminal (tmux, 80x25): the repair's outcome is the
# program's last word and stays readable after it ends, with the shell
# going on below the parked cursor's row 15.
# shellcheck source=tmux_terminal.bash
source "$(dirname "${BASH_SOURCE[0]}")/tmux_terminal.bash"
require_tmux
SIGWARD="$BUILD_DIR/cmdmend"  # the driver runs this program
[[ -x "$SIGWARD" ]] || fail "no program at $SIGWARD"

# A COMMAND.COM holding the directory search, its test byte 10h at offset 15.
printf 'MZ\x00\x00\x8b\xd4\xb9\x10\x00\xb4\x4e\xcd\x21\x72\x2c\xe8\x01\x02\x03\x10 the rest' \
  >"$WORK/c/COMMAND.COM"

start_sigward 80 25
wait_for "CmdMend V1.1009"
send_keys x
status=$(wait_for_exit)
[[ $status == 0 ]] || fail "exit code $status, not 0"
expect_terminal_restored
wait_for "EXIT=0"
# BEFORE stands on the first row, so the program's row N is the pane's N+2.
[[ $(screen_text | sed -n 10p) == '"COMMAND.COM" was fixed. Original is "COMMAND.BAK".  Usually two or more' ]] ||
  fail "the outcome is not on the screen after the end"
[[ $(screen_text | sed -n 14p) == 'computer.  See "CMDMEND.DOC" for details.' ]] ||
  fail "the outcome's last line is not on the screen after the end"
[[ $(screen_text | sed -n 18p) == "EXIT=0" ]] || fail "the shell does not go on below row 15"
[[ -f "$WORK/c/COMMAND.BAK" ]] || fail "no COMMAND.BAK"
cmp -s <(od -An -tx1 -j7 -N1 "$WORK/c/COMMAND.COM") <(echo " 16") || fail "the patch is missing"
echo "PASS"
