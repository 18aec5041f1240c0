# Shared by the terminal end-to-end checks: runs build/sigward in a tmux pane
# of a chosen size, in a fresh folder that is its drive C:, and reads the
# pane back. A driver shell around the program records the terminal modes
# before and after, prints BEFORE ahead of it and EXIT=<status> after it, so
# the checks see what stays in the terminal when the program has ended.
#
# Environment: BUILD_DIR, the build folder holding sigward.

set -euo pipefail

: "${BUILD_DIR:?BUILD_DIR must name the build folder holding sigward}"
SIGWARD="$BUILD_DIR/sigward"
[[ -x "$SIGWARD" ]] || { echo "FAIL: no program at $SIGWARD"; exit 1; }
export LC_ALL=C.UTF-8

WORK=$(mktemp -d)
SOCKET="$WORK/tmux.socket"  # a tmux server of our own, gone with the folder
mkdir "$WORK/c"
trap 'tmux -S "$SOCKET" kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT

# Exits 0 with a message where tmux is missing.
require_tmux() {
  if ! command -v tmux >/dev/null; then
    echo "SKIP: tmux is not installed"
    exit 0
  fi
}

# start_sigward WIDTH HEIGHT
start_sigward() {
  cat >"$WORK/drive.sh" <<'DRIVER'
trap : INT  # Ctrl+C is for the program, not for this shell
exec 2>shell.txt  # and the shell's own notes ("Terminated") stay off the screen
stty -g >before.stty
printf 'BEFORE\n'
(cd c && sh -c 'echo $$ >../sigward.pid; exec "$0"' "$SIGWARD") 2>stderr.txt
status=$?
echo "EXIT=$status"
stty -g >after.stty
echo "$status" >exit.txt
exec sleep 600
DRIVER
  tmux -u -S "$SOCKET" -f /dev/null new-session -d -s e2e -x "$1" -y "$2" -c "$WORK" \
    "env TERM=xterm-256color LC_ALL=C.UTF-8 SIGWARD='$SIGWARD' sh drive.sh"
}

# The pane as text; extra arguments go to capture-pane (-e for colours,
# -S - for the scrolled-off lines too).
screen_text() { tmux -S "$SOCKET" capture-pane -p -t e2e "$@"; }

# Row N (from 0) of the pane.
screen_row() { screen_text | sed -n "$(($1 + 1))p"; }

send_keys() { tmux -S "$SOCKET" send-keys -t e2e "$@"; }

resize_terminal() { tmux -S "$SOCKET" resize-window -t e2e -x "$1" -y "$2"; }

sigward_pid() { cat "$WORK/sigward.pid"; }

fail() {
  echo "FAIL: $*"
  echo "--- the terminal:"
  screen_text -S - || true
  echo "--- the program's standard error:"
  cat "$WORK/stderr.txt" 2>/dev/null || true
  exit 1
}

# wait_for TEXT: polls the pane until TEXT shows, for 15 seconds at most.
wait_for() {
  for _ in $(seq 150); do
    screen_text | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "timed out waiting for: $1"
}

# wait_for_exit: polls until the program has ended and prints its status.
wait_for_exit() {
  for _ in $(seq 150); do
    if [[ -s "$WORK/exit.txt" ]]; then
      cat "$WORK/exit.txt"
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"
}

# The terminal modes after the program are the ones it found.
expect_terminal_restored() {
  cmp -s "$WORK/before.stty" "$WORK/after.stty" ||
    fail "terminal modes changed: $(cat "$WORK/before.stty") -> $(cat "$WORK/after.stty")"
  [[ $(tmux -S "$SOCKET" display -p -t e2e '#{cursor_flag}') == 1 ]] ||
    fail "the cursor stays hidden after the program"
}

# The title box of the main menu: rows 0 to 2 from column 25.
BOX_INDENT="                         "
BOX_LINE="────────────────────────"
MENU_ROW_0="$BOX_INDENT ┌$BOX_LINE┐"
MENU_ROW_1="$BOX_INDENT │  SIGNATUREWARDEN V2.3  │"
MENU_ROW_2="$BOX_INDENT └$BOX_LINE┘"

expect_title_box_at_row() {
  local top=$1
  [[ $(screen_row "$top") == "$MENU_ROW_0" ]] || fail "row $top is not the box's top"
  [[ $(screen_row $((top + 1))) == "$MENU_ROW_1" ]] || fail "row $((top + 1)) is not the title"
  [[ $(screen_row $((top + 2))) == "$MENU_ROW_2" ]] || fail "row $((top + 2)) is not the box's bottom"
}
