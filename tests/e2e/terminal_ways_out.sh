#!/usr/bin/env bash
# Every way out of SIGWARD restores the terminal and leaves its last screen
# in the terminal: Ctrl+C, SIGTERM and SIGHUP end it with the signal's own
# status, and so does a fault of its own (SIGABRT, as abort() raises it).
# Without a terminal it refuses to start, with code 2.
# shellcheck source=tmux_terminal.bash
source "$(dirname "${BASH_SOURCE[0]}")/tmux_terminal.bash"

set +e
"$SIGWARD" </dev/null >/dev/null 2>"$WORK/no_terminal.txt"
status=$?
set -e
[[ $status == 2 ]] || fail "without a terminal: exit code $status, not 2"
grep -q "must be a terminal" "$WORK/no_terminal.txt" ||
  fail "without a terminal: no clear message, only: $(cat "$WORK/no_terminal.txt")"

require_tmux

# end_by HOW STATUS: HOW is "ctrl-c" or a signal name.
end_by() {
  local how=$1 expected=$2
  rm -f "$WORK/exit.txt"
  SOCKET="$WORK/tmux.$how.socket"  # a fresh server for each run
  start_sigward 80 25
  wait_for "SIGNATUREWARDEN V2.3"
  if [[ $how == ctrl-c ]]; then
    send_keys C-c
  else
    kill "-$how" "$(sigward_pid)"
  fi
  status=$(wait_for_exit)
  [[ $status == "$expected" ]] || fail "$how: exit status $status, not $expected"
  expect_terminal_restored
  wait_for "EXIT=$expected"
  # BEFORE, the menu's rows 0 to 23 (its cursor is hidden) and the prompt.
  local lines
  mapfile -t lines < <(screen_text -S - | sed -n '/^BEFORE$/,$p')
  [[ ${lines[1]} == "$MENU_ROW_0" && ${lines[2]} == "$MENU_ROW_1" ]] ||
    fail "$how: the menu does not stay in the terminal"
  [[ ${lines[24]} == *'file alert  "Changed"' && ${lines[25]} == "EXIT=$expected" ]] ||
    fail "$how: the prompt does not follow the menu's last row"
  tmux -S "$SOCKET" kill-server
}

end_by ctrl-c 130
end_by TERM 143
end_by HUP 129
end_by ABRT 134
echo "PASS"
